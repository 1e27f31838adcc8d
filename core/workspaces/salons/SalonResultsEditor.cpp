/*
 * Holds one editable result draft per entry of a salon while the results sheet is open. It writes
 * the drafts back to the entries on Done. The constructor sorts the rows as the entries table does
 * and opens each draft from its stored result. setStatus and setScoreText mark a draft edited. The
 * counts, progress texts and canFinish read only the drafts. done writes the drafts, saves, and
 * rolls the context back on failure.
 */
#include "workspaces/salons/SalonResultsEditor.h"

#include <algorithm>

#include <QLocale>
#include <cmath>

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "store/ModelContext.h"
#include "workspaces/salons/PatronageRules.h"
#include "workspaces/salons/SalonEntryRow.h"
#include "workspaces/salons/SalonEntrySortColumn.h"
#include "workspaces/salons/SalonEntryTexts.h"

SalonResultsEditor::SalonResultsEditor(ModelContext &context, SalonModel &salon, const SalonFields &workingCopy,
                                       const UserDefaults &defaults)
    : m_context(context), m_allowed(allowedResultStatuses(workingCopy))
{
    QList<SalonEntryRow> rows = SalonEntryRow::rowsOf(salon.entries());
    sortEntryRows(rows, currentSortColumn(defaults), currentSortAscending(defaults));
    for (const SalonEntryRow &row : rows) {
        SalonResultDraft draft;
        draft.id = row.id;
        draft.entry = row.entry;
        const EntryStatus status = row.entry->status();
        // An allowed result opens with its stored score; a disallowed one keeps the draft's
        // default pending status and empty score text.
        if (isResultStatusAllowed(status, workingCopy)) {
            draft.status = status;
            draft.scoreText = editableScoreText(row.entry->score());
        } else {
            draft.openedAsDisallowed = true;
        }
        m_drafts.append(draft);
    }
}

void SalonResultsEditor::setStatus(qsizetype row, EntryStatus status)
{
    SalonResultDraft &draft = m_drafts[row];
    // edited is set only by a real change and is never cleared, even when the user restores the
    // old value.
    if (draft.status != status)
        draft.edited = true;
    draft.status = status;
}

void SalonResultsEditor::setScoreText(qsizetype row, const QString &text)
{
    SalonResultDraft &draft = m_drafts[row];
    if (draft.scoreText != text)
        draft.edited = true;
    draft.scoreText = text;
}

qint64 SalonResultsEditor::countOf(EntryStatus status) const
{
    qint64 count = 0;
    for (const SalonResultDraft &draft : m_drafts)
        count += draft.status == status ? 1 : 0;
    return count;
}

qint64 SalonResultsEditor::pendingCount() const
{
    return countOf(EntryStatus::pending);
}

qint64 SalonResultsEditor::completedCount() const
{
    // The clamp keeps the count from going below zero.
    return std::max<qint64>(0, entryCount() - pendingCount());
}

qint64 SalonResultsEditor::acceptedCount() const
{
    return countOf(EntryStatus::acceptance);
}

qint64 SalonResultsEditor::rejectedCount() const
{
    return countOf(EntryStatus::rejected);
}

qint64 SalonResultsEditor::awardCount() const
{
    // Awards are whatever remains: every draft status other than pending, acceptance and rejected.
    return entryCount() - pendingCount() - acceptedCount() - rejectedCount();
}

double SalonResultsEditor::completionFraction() const
{
    if (m_drafts.isEmpty())
        return 0;
    return static_cast<double>(completedCount()) / static_cast<double>(entryCount());
}

QString SalonResultsEditor::completionText() const
{
    const QLocale locale;
    // Rounded to a whole percent: 2 of 3 completed gives 66.67, shown as "67%".
    return locale.toString(std::round(completionFraction() * 100.0), 'f', 0) + locale.percent();
}

std::optional<QString> SalonResultsEditor::nextPendingTitle() const
{
    for (const SalonResultDraft &draft : m_drafts) {
        if (draft.status == EntryStatus::pending)
            return displayTitle(*draft.entry);
    }
    return std::nullopt;
}

bool SalonResultsEditor::canFinish() const
{
    for (const SalonResultDraft &draft : m_drafts) {
        // An empty score text is valid, meaning no score.
        if (!isValidScoreText(draft.scoreText))
            return false;
    }
    return true;
}

bool SalonResultsEditor::hasUnsavedChanges() const
{
    return std::any_of(m_drafts.cbegin(), m_drafts.cend(),
                       [](const SalonResultDraft &draft) { return draft.edited; });
}

std::optional<StoreError> SalonResultsEditor::done(QList<QString> *writtenIDs)
{
    // An invalid score text also returns no error, with nothing written, so callers check
    // canFinish first to tell this from success.
    if (!canFinish())
        return std::nullopt;
    QList<QString> written;
    for (const SalonResultDraft &draft : m_drafts) {
        // A row shown as "Pending" only because its stored result is not allowed here keeps that
        // result unless the user touched it.
        if (draft.openedAsDisallowed && !draft.edited)
            continue;
        draft.entry->setStatusValue(rawValue(draft.status));
        // canFinish held above, so value is the parsed score, or absent for an empty text.
        draft.entry->setScore(parseScoreText(draft.scoreText).value);
        written.append(draft.id);
    }
    if (auto error = m_context.save()) {
        // The rollback undoes the setter writes above; the drafts keep the user's input for
        // another try.
        m_context.rollback();
        return error;
    }
    // writtenIDs is filled only after a successful save.
    if (writtenIDs)
        *writtenIDs = written;
    return std::nullopt;
}
