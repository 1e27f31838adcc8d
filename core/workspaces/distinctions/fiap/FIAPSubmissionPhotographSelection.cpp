/*
 * Keeps the target's choice of five submission photographs in user defaults and reads it back. Two
 * stored texts are kept under target-specific keys: the ordered selection of image identifiers and
 * a map from each chosen image to the identifier of its representative result record. Every query
 * decodes those texts again, and every change encodes and writes them at once, so two instances
 * over the same defaults stay in step. reconcileStoredSelection runs against the eligible works,
 * which are fixed at construction, and toggleSelection is the user's add or remove.
 */
#include "workspaces/distinctions/fiap/FIAPSubmissionPhotographSelection.h"

#include <utility>

#include "engines/FIAPEngine.h"
#include "models/EntryModel.h"
#include "models/Vocabulary.h"
#include "platform/UserDefaults.h"
#include "workspaces/distinctions/fiap/FIAPApplicationStoredChoices.h"

namespace {

// A record counts as an award only when it has an entry and that entry's raw status decodes to a
// FIAP medal or ribbon. A raw value that does not decode gives an empty optional, which matches
// none of the four.
bool isFIAPAwardResult(const FIAPResultRecord &record)
{
    if (!record.entry)
        return false;
    const std::optional<EntryStatus> status = fromRawValue<EntryStatus>(record.entry->statusValue());
    return status == EntryStatus::fiapGoldMedal || status == EntryStatus::fiapSilverMedal
        || status == EntryStatus::fiapBronzeMedal || status == EntryStatus::fiapRibbon;
}

} // namespace

std::optional<FIAPResultRecord> fiapDefaultRepresentative(const QList<FIAPResultRecord> &candidates)
{
    // Award records win, and the first one in the candidates' order is taken.
    for (const FIAPResultRecord &record : candidates) {
        if (isFIAPAwardResult(record))
            return record;
    }
    // With no award, the first candidate is used; an empty list gives none.
    if (candidates.isEmpty())
        return std::nullopt;
    return candidates.first();
}

// m_eligibleWorks and m_qualifyingRecords are built from m_status.records, not from the moved-from
// parameter. This works only because m_status is declared before them in the class, so reordering
// those members would break it.
FIAPSubmissionPhotographSelection::FIAPSubmissionPhotographSelection(FIAPDistinction target,
                                                                     FIAPApplicationWorkRequirement workRequirement,
                                                                     FIAPStatus status, UserDefaults &defaults)
    : m_target(target), m_workRequirement(std::move(workRequirement)), m_status(std::move(status)),
      m_eligibleWorks(FIAPEngine::applicationEligibleWorks(target, m_status.records)),
      m_qualifyingRecords(FIAPEngine::qualifyingRecords(m_status.records, target)), m_defaults(defaults),
      m_selectionKey(FIAPApplicationStoredChoices::selectionKey(target)),
      m_representativeKey(FIAPApplicationStoredChoices::representativeKey(target))
{
}

QStringList FIAPSubmissionPhotographSelection::storedSelection() const
{
    // When nothing is stored under the key, the text "[]" is decoded instead.
    return decodeStoredIDs(m_defaults.string(m_selectionKey, QStringLiteral("[]")));
}

QHash<QString, QString> FIAPSubmissionPhotographSelection::storedRepresentatives() const
{
    // When nothing is stored under the key, the text "{}" is decoded instead.
    return decodeStoredRecordIDs(m_defaults.string(m_representativeKey, QStringLiteral("{}")));
}

void FIAPSubmissionPhotographSelection::writeSelection(const QStringList &ids)
{
    m_defaults.setString(m_selectionKey, encodeStoredIDs(ids));
}

void FIAPSubmissionPhotographSelection::writeRepresentatives(const QHash<QString, QString> &ids)
{
    m_defaults.setString(m_representativeKey, encodeStoredRecordIDs(ids));
}

void FIAPSubmissionPhotographSelection::reconcileStoredSelection()
{
    // Stored identifiers are matched against the image identifiers of the eligible works fixed at
    // construction.
    QSet<QString> eligible;
    for (const FIAPApplicationEligibleWork &work : m_eligibleWorks)
        eligible.insert(work.imageID);
    const QStringList stored = storedSelection();
    QStringList kept;
    for (const QString &id : stored) {
        if (eligible.contains(id))
            kept.append(id);
    }
    // Nothing is written and no warning is set when every stored identifier is still eligible,
    // repeats included.
    if (kept == stored)
        return;

    // The removed count includes repeats. For example, stored [a, b, c] with c no longer eligible
    // gives "1 previously selected photograph no longer qualifies and has been removed."; with two
    // removed it reads "2 … photographs no longer qualify and have been removed."
    const qsizetype removed = stored.size() - kept.size();
    const bool one = removed == 1;
    m_removalWarning = QString::number(removed) + QStringLiteral(" previously selected photograph")
        + (one ? QString() : QStringLiteral("s")) + QStringLiteral(" no longer qualif")
        + (one ? QStringLiteral("ies") : QStringLiteral("y")) + QStringLiteral(" and ")
        + (one ? QStringLiteral("has") : QStringLiteral("have")) + QStringLiteral(" been removed.");

    // Repeats are dropped before cutting to five, so [a, a, b, c, d, e] is stored as [a, b, c, d,
    // e] and e is not lost.
    const QStringList written = kept.size() > requiredSelectionCount
        ? FIAPApplicationStoredChoices::withoutRepeats(kept).mid(0, requiredSelectionCount)
        : kept;
    writeSelection(written);

    // The map is pruned to the photographs in kept, not in written. A representative is then added
    // for any kept photograph that lacks one.
    const QSet<QString> keptSet(kept.begin(), kept.end());
    QHash<QString, QString> representatives = storedRepresentatives();
    for (auto it = representatives.begin(); it != representatives.end();) {
        if (keptSet.contains(it.key()))
            ++it;
        else
            it = representatives.erase(it);
    }
    writeRepresentatives(representatives);
    for (const QString &id : kept)
        ensureRepresentative(id);
}

void FIAPSubmissionPhotographSelection::toggleSelection(const QString &imageID)
{
    QStringList list = storedSelection();
    // removeAll takes out every repeat of the photograph, so it is unselected in one step.
    if (list.contains(imageID)) {
        list.removeAll(imageID);
    } else if (FIAPApplicationStoredChoices::withoutRepeats(list).size() < requiredSelectionCount) {
        list.append(imageID);
        ensureRepresentative(imageID);
    }
    // The raw length can pass five when there are repeats. In the example above [a, a, b, c, d, e]
    // becomes [a, b, c, d, e].
    if (list.size() > requiredSelectionCount)
        list = FIAPApplicationStoredChoices::withoutRepeats(list).mid(0, requiredSelectionCount);
    writeSelection(list);
}

void FIAPSubmissionPhotographSelection::ensureRepresentative(const QString &imageID)
{
    QHash<QString, QString> representatives = storedRepresentatives();
    if (representatives.contains(imageID))
        return;
    // A photograph with no qualifying records gets no map entry, and nothing is written.
    if (const std::optional<FIAPResultRecord> record = defaultRepresentativeRecord(imageID)) {
        representatives.insert(imageID, record->id());
        writeRepresentatives(representatives);
    }
}

std::optional<FIAPResultRecord> FIAPSubmissionPhotographSelection::defaultRepresentativeRecord(const QString &imageID) const
{
    QList<FIAPResultRecord> candidates;
    // Candidates keep the order of m_qualifyingRecords, and that order decides which award or
    // first record is chosen.
    for (const FIAPResultRecord &record : m_qualifyingRecords) {
        if (record.imageID == imageID)
            candidates.append(record);
    }
    return fiapDefaultRepresentative(candidates);
}

qsizetype FIAPSubmissionPhotographSelection::selectedCount() const
{
    return FIAPApplicationStoredChoices::withoutRepeats(storedSelection()).size();
}

bool FIAPSubmissionPhotographSelection::isSelected(const QString &imageID) const
{
    // This checks the raw stored list, so a repeated identifier still shows as a single mark.
    return storedSelection().contains(imageID);
}

bool FIAPSubmissionPhotographSelection::isSelectionLimitReached() const
{
    return selectedCount() >= requiredSelectionCount;
}

bool FIAPSubmissionPhotographSelection::canContinue() const
{
    return selectedCount() == requiredSelectionCount;
}

QStringList FIAPSubmissionPhotographSelection::handOverImageIDs() const
{
    return FIAPApplicationStoredChoices::withoutRepeats(storedSelection());
}

QString FIAPSubmissionPhotographSelection::instructionText() const
{
    return QStringLiteral("Choose the five photographs to include with your ") + shortCode(m_target)
        + QStringLiteral(" application.");
}

QString FIAPSubmissionPhotographSelection::requirementSentence() const
{
    const bool awards = m_workRequirement.minimumAwardsPerWork >= 1;
    // Award wording is used whenever an award minimum of at least one is set. For example, awards
    // 0, acceptances 4 and countries 3 give "Each photograph must have at least 4 qualifying
    // acceptances in at least 3 countries."
    const qint64 minimum = awards ? m_workRequirement.minimumAwardsPerWork : m_workRequirement.minimumAcceptancesPerWork;
    return QStringLiteral("Each photograph must have at least ") + QString::number(minimum)
        + (awards ? QStringLiteral(" qualifying award") : QStringLiteral(" qualifying acceptance"))
        + (minimum == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" in at least ")
        + QString::number(m_workRequirement.minimumCountriesPerWork) + QStringLiteral(" countries.");
}

QString FIAPSubmissionPhotographSelection::countText() const
{
    return QString::number(selectedCount()) + QStringLiteral(" of 5 selected");
}

QString FIAPSubmissionPhotographSelection::availableText() const
{
    const qsizetype count = m_eligibleWorks.size();
    return QString::number(count) + QStringLiteral(" qualifying photograph") + (count == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral(" available");
}

QString FIAPSubmissionPhotographSelection::workCaption(const FIAPApplicationEligibleWork &work)
{
    // Any metric other than awards is worded as acceptances. For example, 1 award in 3 countries
    // reads "1 qualifying award · 3 countries".
    const bool awards = work.resultMetric == FIAPRequirementResultMetric::awards;
    return QString::number(work.qualifyingResultCount)
        + (awards ? QStringLiteral(" qualifying award") : QStringLiteral(" qualifying acceptance"))
        + (work.qualifyingResultCount == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" \u00B7 ")
        + QString::number(work.qualifyingCountryCount) + QStringLiteral(" countr")
        + (work.qualifyingCountryCount == 1 ? QStringLiteral("y") : QStringLiteral("ies"));
}
