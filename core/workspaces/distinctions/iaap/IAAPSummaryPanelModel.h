#pragma once

// The IAAP summary panel's figures and texts: the honour header, the career points and the way to
// the next honour, the points and events per IAAP event type, the ladder and the award tiles.

#include <QList>
#include <QString>
#include <optional>

#include "engines/IAAPEngine.h"
#include "models/Vocabulary.h"
#include "workspaces/distinctions/iaap/IAAPCareerLadderModel.h"

class EntryModel;

struct IAAPEventSummary {
    QString title;
    qint64 points = 0;
    qint64 events = 0;

    // "1 event", "0 events".
    QString eventsText() const;
    bool operator==(const IAAPEventSummary &) const = default;
};

// The values of one award tile.
struct IAAPAwardStatisticValue {
    QString title;
    qint64 value = 0;
    QString systemImage;

    bool operator==(const IAAPAwardStatisticValue &) const = default;
};

class IAAPSummaryPanelModel
{
public:
    // The status of all entries and the qualifying IAAP entries.
    IAAPSummaryPanelModel(const IAAPStatus &status, QList<EntryModel *> entries);

    const IAAPStatus &status() const { return m_status; }

    // The entries at salons whose scope is exactly the event type's raw value: their points and
    // their distinct salons.
    IAAPEventSummary eventSummary(const QString &title, IAAPEventType eventType) const;
    // International, National, Interclub, Club.
    const QList<IAAPEventSummary> &eventSummaries() const { return m_eventSummaries; }
    // "Overall" with the total points and the overall events, then the four event summaries.
    QList<IAAPEventSummary> eventTiles() const;
    // Distinct salons among the entries.
    qint64 overallEventCount() const { return m_overallEventCount; }
    // Entries whose stored result is exactly "Diploma".
    qint64 diplomaCount() const { return m_diplomaCount; }

    QString badgeImageName() const;
    // The current honour's title ("No Honour", "Pioneer (P IAAP)").
    QString honourTitle() const;
    // "Working towards " and the next honour, or "Maximum configured level achieved".
    QString workingTowardsText() const;
    // The total as plain digits.
    QString pointsText() const;
    // Whether the bar and the progress text are shown: only with a next honour.
    bool hasNextRequirement() const { return m_status.nextRequirement.has_value(); }
    // Points ÷ the next honour's points, at most 1; 1 when it asks for less than 1 point.
    double honourFraction() const;
    QString progressText() const { return m_status.progressText(); }

    // Awards, Medals, Gold medals, Diplomas.
    QList<IAAPAwardStatisticValue> awardStatistics() const;

    const IAAPCareerLadderModel &ladder() const { return m_ladder; }

private:
    IAAPStatus m_status;
    QList<EntryModel *> m_entries;
    QList<IAAPEventSummary> m_eventSummaries;
    qint64 m_overallEventCount = 0;
    qint64 m_diplomaCount = 0;
    IAAPCareerLadderModel m_ladder;
};
