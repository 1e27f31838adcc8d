#pragma once

// The evidence review of a FIAP application: the target's qualifying records grouped by
// photograph, the chosen submission photographs with their representative results (kept in the
// target's stored map, read afresh on every use), the headline figures and whether the target's
// numerical requirement is met. Also the sheet's own state: the expanded works and the step shown.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "documents/FIAPDossierTypes.h"
#include "engines/FIAPDistinction.h"
#include "engines/FIAPStatus.h"
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceWork.h"

class UserDefaults;

class FIAPApplicationEvidenceReview
{
public:
    // A figure tile: the value over its caption.
    struct Tile {
        QString value;
        QString caption;
        friend bool operator==(const Tile &, const Tile &) = default;
    };

    // The chosen photographs come in stored order, each once.
    FIAPApplicationEvidenceReview(FIAPDistinction target, FIAPStatus status, QStringList selectedSubmissionImageIDs,
                                  UserDefaults &defaults);

    FIAPDistinction targetDistinction() const { return m_target; }
    const FIAPStatus &status() const { return m_status; }
    const QStringList &selectedSubmissionImageIDs() const { return m_selected; }
    UserDefaults &defaults() const { return m_defaults; }

    // The target's qualifying records, by image title then salon name.
    const QList<FIAPResultRecord> &qualifyingRecords() const { return m_qualifying; }
    QList<FIAPApplicationEvidenceWork> evidenceWorks() const;
    // Distinct countries among the qualifying records.
    qint64 qualifyingCountryCount() const;

    // The chosen photographs that are still application-eligible, in stored order.
    QList<FIAPApplicationEligibleWork> selectedSubmissionWorks() const;
    // The qualifying records of one photograph, in qualifying order.
    QList<FIAPResultRecord> candidateRecords(const QString &imageID) const;
    std::optional<FIAPResultRecord> defaultRepresentativeRecord(const QString &imageID) const;
    // The photograph's stored choice when it is the entry of one of its candidates; else none.
    std::optional<FIAPResultRecord> representativeRecord(const QString &imageID) const;
    // One representative for each selected work with a valid stored choice, in work order.
    QList<FIAPDossierSubmissionRepresentative> submissionRepresentatives() const;
    // The picker's value: the stored entry id as stored, else the default's, else "".
    QString representativeSelection(const QString &imageID) const;
    // A pick: stored at once, other photographs untouched.
    void setRepresentativeSelection(const QString &imageID, const QString &entryID);
    // Prunes the map to the chosen photographs and gives each with candidates a valid choice.
    void storeRepresentativeChoices();

    // The three evidence figures (results, countries, works) and the dossier's four (with Page C).
    QList<Tile> evidenceTiles() const;
    QList<Tile> pageCTiles() const;
    bool isEvidenceRequirementMet() const;
    QString requirementSummaryText() const;
    QString requirementShortfallText() const;
    // "Review the FIAP-valid results that Velorine will use to support your <code> application."
    QString evidenceSubtitle() const;

    // The sheet's state: which works are expanded and whether the dossier step is shown.
    const QSet<QString> &expandedWorkIDs() const { return m_expanded; }
    void toggleWorkExpansion(const QString &imageID);
    bool isShowingDossierStep() const { return m_isShowingDossierStep; }
    void setDossierStepShown(bool shown) { m_isShowingDossierStep = shown; }

private:
    QHash<QString, QString> storedMap() const;
    void storeMap(const QHash<QString, QString> &map);

    FIAPDistinction m_target;
    FIAPStatus m_status;
    QStringList m_selected;
    UserDefaults &m_defaults;
    QString m_mapKey;
    QList<FIAPResultRecord> m_qualifying;
    QSet<QString> m_expanded;
    bool m_isShowingDossierStep = false;
};
