#pragma once

// The choice of the five submission photographs of a FIAP application, over the target's stored
// selection and representative map. Every operation reads the stored texts afresh and writes a
// change back at once. The selection counts as a set (the count, the marks, the limit of five,
// Continue); wherever it is cut to five, repeats are dropped first so no chosen photograph is lost
// behind a repeat.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "engines/FIAPDistinction.h"
#include "engines/FIAPRequirement.h"
#include "engines/FIAPResultRecord.h"
#include "engines/FIAPStatus.h"

class UserDefaults;

class FIAPSubmissionPhotographSelection
{
public:
    static constexpr qsizetype requiredSelectionCount = 5;

    // The eligible works are the engine's application works of the target over the status's
    // records, fixed here.
    FIAPSubmissionPhotographSelection(FIAPDistinction target, FIAPApplicationWorkRequirement workRequirement,
                                      FIAPStatus status, UserDefaults &defaults);

    FIAPDistinction targetDistinction() const { return m_target; }
    const FIAPApplicationWorkRequirement &workRequirement() const { return m_workRequirement; }
    const FIAPStatus &status() const { return m_status; }
    const QList<FIAPApplicationEligibleWork> &eligibleWorks() const { return m_eligibleWorks; }
    UserDefaults &defaults() const { return m_defaults; }

    // The stored selection and map as they are now.
    QStringList storedSelection() const;
    QHash<QString, QString> storedRepresentatives() const;

    // Drops stored photographs that are no longer eligible, with the removal warning, and gives
    // each remaining one its default representative when it has none. Changes nothing when every
    // stored photograph is still eligible.
    void reconcileStoredSelection();
    // Removes every occurrence of a chosen photograph, or appends an unchosen one while fewer than
    // five are chosen (filling in its representative); a full selection is left as it is.
    void toggleSelection(const QString &imageID);
    // Stores the default representative of a photograph that has none.
    void ensureRepresentative(const QString &imageID);
    // The first FIAP medal or ribbon among the photograph's qualifying records, else its first
    // qualifying record; none without any.
    std::optional<FIAPResultRecord> defaultRepresentativeRecord(const QString &imageID) const;

    // Set by reconciliation when it removed photographs; kept for the life of the sheet.
    const std::optional<QString> &removalWarning() const { return m_removalWarning; }

    qsizetype selectedCount() const;
    bool isSelected(const QString &imageID) const;
    bool isSelectionLimitReached() const;
    // Exactly five distinct photographs chosen.
    bool canContinue() const;
    // The stored selection in stored order, each photograph once: what the evidence review gets.
    QStringList handOverImageIDs() const;

    // "Choose the five photographs to include with your <code> application."
    QString instructionText() const;
    // "Each photograph must have at least …" from the per-work minimums.
    QString requirementSentence() const;
    // "<n> of 5 selected".
    QString countText() const;
    // "<n> qualifying photograph(s) available".
    QString availableText() const;
    // A row's caption: "<n> qualifying acceptance(s) · <m> countr(y|ies)".
    static QString workCaption(const FIAPApplicationEligibleWork &work);

private:
    void writeSelection(const QStringList &ids);
    void writeRepresentatives(const QHash<QString, QString> &ids);

    FIAPDistinction m_target;
    FIAPApplicationWorkRequirement m_workRequirement;
    FIAPStatus m_status;
    QList<FIAPApplicationEligibleWork> m_eligibleWorks;
    QList<FIAPResultRecord> m_qualifyingRecords;
    UserDefaults &m_defaults;
    QString m_selectionKey;
    QString m_representativeKey;
    std::optional<QString> m_removalWarning;
};

// The first record whose entry's result is a FIAP medal or the FIAP ribbon, else the first.
std::optional<FIAPResultRecord> fiapDefaultRepresentative(const QList<FIAPResultRecord> &candidates);
