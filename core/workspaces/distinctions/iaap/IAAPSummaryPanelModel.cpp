/*
 * Derives the IAAP summary panel's figures from a status and a list of entries. The constructor
 * walks the entries once for distinct salons and exact "Diploma" results. It also builds one event
 * summary per IAAP event type, in allCases order, through eventSummary. The status supplies the
 * totals, the current and next honour and the ladder. The other accessors only format values fixed
 * at construction.
 */
#include "workspaces/distinctions/iaap/IAAPSummaryPanelModel.h"

#include <QSet>
#include <algorithm>

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "workspaces/distinctions/shared/EntryFigures.h"
#include "workspaces/distinctions/iaap/IAAPLevelNames.h"

QString IAAPEventSummary::eventsText() const
{
    return countedText(events, QStringLiteral(" event"));
}

// The ladder is built from the status parameter and gets nullopt when there is no next
// requirement.
IAAPSummaryPanelModel::IAAPSummaryPanelModel(const IAAPStatus &status, QList<EntryModel *> entries)
    : m_status(status), m_entries(std::move(entries)),
      m_ladder(status.currentLevel, status.nextRequirement ? std::optional<IAAPLevel>(status.nextRequirement->level)
                                                           : std::nullopt)
{
    for (IAAPEventType type : allCases<IAAPEventType>())
        m_eventSummaries.append(eventSummary(rawValue(type), type));
    // Salon ids collapse several entries at one salon into one event; an entry without a salon
    // adds no event but can still count as a diploma.
    QSet<QString> salons;
    for (const EntryModel *entry : m_entries) {
        if (const SalonModel *salon = entry->salon())
            salons.insert(salon->id());
        // An exact text match, so any other spelling or case of the stored result is not counted.
        if (entry->statusValue() == QStringLiteral("Diploma"))
            ++m_diplomaCount;
    }
    m_overallEventCount = salons.size();
}

IAAPEventSummary IAAPSummaryPanelModel::eventSummary(const QString &title, IAAPEventType eventType) const
{
    IAAPEventSummary summary;
    summary.title = title;
    const QString scope = rawValue(eventType);
    QSet<QString> salons;
    for (const EntryModel *entry : m_entries) {
        const SalonModel *salon = entry->salon();
        // A salon with an empty IAAP type is skipped even when the scope is empty too. Example:
        // two entries at salon A and one at salon B, all of this type, give the three entries'
        // points and 2 events.
        if (!salon || salon->iaapTypeValue().isEmpty() || salon->iaapTypeValue() != scope)
            continue;
        summary.points += IAAPEngine::points(*entry);
        salons.insert(salon->id());
    }
    summary.events = salons.size();
    return summary;
}

QList<IAAPEventSummary> IAAPSummaryPanelModel::eventTiles() const
{
    // Overall takes its points from the status rather than summing the event summaries, and its
    // events from the distinct salons of the panel's entries.
    QList<IAAPEventSummary> tiles{{QStringLiteral("Overall"), m_status.totalPoints, m_overallEventCount}};
    tiles.append(m_eventSummaries);
    return tiles;
}

QString IAAPSummaryPanelModel::badgeImageName() const
{
    return ::badgeImageName(m_status.currentLevel);
}

QString IAAPSummaryPanelModel::honourTitle() const
{
    return rawValue(m_status.currentLevel);
}

QString IAAPSummaryPanelModel::workingTowardsText() const
{
    if (m_status.nextRequirement)
        return QStringLiteral("Working towards ") + rawValue(m_status.nextRequirement->level);
    return QStringLiteral("Maximum configured level achieved");
}

QString IAAPSummaryPanelModel::pointsText() const
{
    return QString::number(m_status.totalPoints);
}

double IAAPSummaryPanelModel::honourFraction() const
{
    if (!m_status.nextRequirement)
        return 1.0;
    const qint64 required = m_status.nextRequirement->requiredPoints;
    // A requirement below 1 point counts as met, which also keeps the division below from dividing
    // by zero.
    if (required < 1)
        return 1.0;
    // Example: 150 of 200 points gives 0.75, and 250 of 200 is capped at 1.0.
    return std::min(1.0, double(m_status.totalPoints) / double(required));
}

QList<IAAPAwardStatisticValue> IAAPSummaryPanelModel::awardStatistics() const
{
    // The first three values come from the status, and the diplomas from the panel's own entries.
    return {
        {QStringLiteral("Awards"), m_status.totalAwards, QStringLiteral("trophy")},
        {QStringLiteral("Medals"), m_status.totalMedals, QStringLiteral("medal")},
        {QStringLiteral("Gold medals"), m_status.totalGoldMedals, QStringLiteral("star.circle")},
        {QStringLiteral("Diplomas"), m_diplomaCount, QStringLiteral("bookmark")},
    };
}
