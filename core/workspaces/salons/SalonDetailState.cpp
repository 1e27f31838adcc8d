/*
 * Backs the detail pane of one salon. The salon is either a stored one edited through a
 * SalonEditSession or a new SalonDraft not yet stored, and each constructor sets one of m_session
 * and m_draft. Almost every method branches on m_session: edits go to the fields of whichever is
 * set, and patronage changes go through the PatronageRules functions. Deletions reach the store
 * for a session but only the draft's list for a draft. The selected entry identifiers are kept
 * here and trimmed as entries are deleted.
 */
#include "workspaces/salons/SalonDetailState.h"

#include <algorithm>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/TextServices.h"
#include "store/ModelContext.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/salons/SalonEntryTexts.h"

double draggedInspectorWidth(double widthAtDragStart, double translation)
{
    // The inspector widens as the drag moves left. For example, a start width of 300 with a
    // translation of -100 gives 400, which is clamped to 360.
    return std::clamp(widthAtDragStart - translation, 250.0, 360.0);
}

SalonDetailState::SalonDetailState(ModelContext &context, SalonModel &salon)
    : m_context(context), m_session(std::make_unique<SalonEditSession>(context, salon))
{
}

SalonDetailState::SalonDetailState(ModelContext &context, SalonDraft &draft) : m_context(context), m_draft(&draft)
{
}

std::optional<QString> SalonDetailState::sourceSalonName() const
{
    return m_draft ? m_draft->sourceSalonName : std::nullopt;
}

SalonFields &SalonDetailState::fields()
{
    return m_session ? m_session->fields() : m_draft->salon;
}

const SalonFields &SalonDetailState::fields() const
{
    return m_session ? std::as_const(*m_session).fields() : m_draft->salon;
}

bool SalonDetailState::isDuplicateName(const QList<SalonModel *> &allSalons) const
{
    return isDuplicateSalonName(fields().name, fields().id, allSalons);
}

bool SalonDetailState::nameBlockedAsDuplicate(const QList<SalonModel *> &allSalons) const
{
    // A session is blocked only by its own rename check, while a draft is blocked by any duplicate
    // name.
    return m_session ? m_session->isRenamedIntoAnotherSalonsName(allSalons) : isDuplicateName(allSalons);
}

bool SalonDetailState::canSaveOrCreate(const QList<SalonModel *> &allSalons) const
{
    // A draft can be created only with a name that is not blank and that no other salon uses.
    if (m_session)
        return m_session->canSave(allSalons);
    return !TextServices::trimmed(fields().name).isEmpty() && !isDuplicateName(allSalons);
}

std::optional<QString> SalonDetailState::saveBlocker(const QList<SalonModel *> &allSalons) const
{
    // The blank-name check comes first, so a blank name reports that message even if it would also
    // count as a duplicate.
    if (TextServices::trimmed(fields().name).isEmpty())
        return QStringLiteral("The salon needs a name before it can be saved.");
    if (nameBlockedAsDuplicate(allSalons))
        return QStringLiteral("A salon with this name already exists. Choose a different name.");
    return std::nullopt;
}

bool SalonDetailState::holdsUnsavedWork() const
{
    return m_session ? m_session->hasUnsavedChanges() : m_draft->hasUnsavedChanges();
}

QString SalonDetailState::unsavedWorkSubject() const
{
    const auto quoted = [](const QString &text) { return QStringLiteral("“") + text + QStringLiteral("”"); };
    if (m_session) {
        const QString name = TextServices::trimmed(m_session->salon().name());
        return name.isEmpty() ? QStringLiteral("the salon") : QStringLiteral("the salon ") + quoted(name);
    }
    const QString name = TextServices::trimmed(m_draft->salon.name);
    if (!name.isEmpty())
        return QStringLiteral("the new salon ") + quoted(name);
    // A nameless copy is described by its source salon's trimmed name. For example, "Spring Open"
    // gives: the new copy of the salon “Spring Open”.
    if (m_draft->sourceSalonName)
        return QStringLiteral("the new copy of the salon ") +
               quoted(TextServices::trimmed(*m_draft->sourceSalonName));
    return QStringLiteral("the new salon");
}

QList<PatronageEntryResult> SalonDetailState::entryResults() const
{
    if (m_session)
        return m_session->entryResults();
    QList<PatronageEntryResult> results;
    for (const SalonEntryDraft &entry : m_draft->entries)
        results.append({entry.fields.id, displayTitle(entry.fields.submittedTitle, entry.image), entry.fields.statusValue});
    return results;
}

std::optional<PatronageRemovalRequest> SalonDetailState::setPatronage(Patronage patronage, bool on)
{
    return ::setPatronage(fields(), patronage, on, entryResults());
}

void SalonDetailState::confirmPatronageRemoval(const PatronageRemovalRequest &request)
{
    // A session handles the confirmed removal itself. For a draft, the listed entries go back to
    // Pending without a score, and then the patronage is switched off.
    if (m_session) {
        m_session->confirmPatronageRemoval(request);
        return;
    }
    QSet<QString> ids;
    for (const PatronageEntryResult &entry : request.entries)
        ids.insert(entry.entryID);
    for (SalonEntryDraft &entry : m_draft->entries) {
        if (ids.contains(entry.fields.id)) {
            entry.fields.statusValue = rawValue(EntryStatus::pending);
            entry.fields.score.reset();
        }
    }
    removeResultPatronage(m_draft->salon, request.patronage);
}

SalonStatistics SalonDetailState::statistics() const
{
    if (m_session)
        return m_session->statistics();
    // A draft's statistics are built from the raw status texts of its entries.
    QList<QString> statuses;
    for (const SalonEntryDraft &entry : m_draft->entries)
        statuses.append(entry.fields.statusValue);
    return SalonStatistics::fromStatusValues(statuses);
}

qint64 SalonDetailState::entryCount() const
{
    return m_session ? m_session->salon().entries().size() : m_draft->entries.size();
}

QList<SalonEntryRow> SalonDetailState::rows() const
{
    if (m_session)
        return SalonEntryRow::rowsOf(m_session->salon().entries(), m_session->resetEntryIDs());
    QList<SalonEntryRow> rows;
    for (const SalonEntryDraft &draft : m_draft->entries) {
        // The texts of a draft entry come from an unlinked record of its fields.
        EntryModel::Fields fields = draft.fields;
        // The record is built only to produce the row's texts; row.entry is cleared because a
        // draft row has no stored entry, and the image and title come from the draft.
        fields.image = nullptr;
        fields.salon = nullptr;
        const auto record = EntryModel::create(std::move(fields));
        SalonEntryRow row = SalonEntryRow::of(*record);
        row.entry = nullptr;
        row.image = draft.image;
        row.title = displayTitle(draft.fields.submittedTitle, draft.image);
        rows.append(std::move(row));
    }
    return rows;
}

void SalonDetailState::selectEntry(const QString &entryID)
{
    m_selectedEntryIDs = {entryID};
}

EntryModel *SalonDetailState::entryWithID(const QString &entryID) const
{
    // Draft entries are not EntryModel records, so a draft always gets null here; selectedEntry,
    // canGoToImage and openImage then report nothing.
    if (!m_session)
        return nullptr;
    for (EntryModel *entry : m_session->salon().entries()) {
        if (entry->id() == entryID)
            return entry;
    }
    return nullptr;
}

EntryModel *SalonDetailState::selectedEntry() const
{
    if (m_selectedEntryIDs.size() != 1)
        return nullptr;
    return entryWithID(*m_selectedEntryIDs.begin());
}

bool SalonDetailState::canEnterResults() const
{
    return m_session && !m_session->salon().entries().isEmpty();
}

bool SalonDetailState::canGoToImage() const
{
    const EntryModel *entry = selectedEntry();
    return entry && entry->image();
}

bool SalonDetailState::canEditEntry() const
{
    return m_session && m_selectedEntryIDs.size() == 1;
}

EntryContextMenuTargets SalonDetailState::contextMenuTargets(const QString &rowEntryID) const
{
    EntryContextMenuTargets targets;
    // Right-clicking a selected row targets the whole selection. Right-clicking any other row
    // targets only that row and leaves the selection as it is.
    targets.entryIDs = m_selectedEntryIDs.contains(rowEntryID) ? m_selectedEntryIDs : QSet<QString>{rowEntryID};
    // A draft offers only deletion: opening the image or the editor would leave or store part of it.
    targets.offersSingleEntryActions = m_session && targets.entryIDs.size() == 1;
    targets.deleteTitle = targets.entryIDs.size() == 1 ? QStringLiteral("Delete Entry") : QStringLiteral("Delete Entries");
    return targets;
}

std::optional<EntryDeletionRequest> SalonDetailState::requestEntryDeletion(const QSet<QString> &ids) const
{
    QList<EntryDeletionCandidate> candidates;
    if (m_session) {
        for (const EntryModel *entry : m_session->salon().entries())
            candidates.append({entry->id(), displayTitle(*entry)});
    } else {
        for (const SalonEntryDraft &entry : m_draft->entries)
            candidates.append({entry.fields.id, displayTitle(entry.fields.submittedTitle, entry.image)});
    }
    return EntryDeletionRequest::make(ids, candidates, fields().name, sourceSalonName());
}

std::optional<StoreError> SalonDetailState::deleteEntries(const QSet<QString> &ids)
{
    if (m_session) {
        // The store deletion runs first. On error, the session and the selection are left
        // untouched and the error is returned.
        if (auto error = ::deleteEntries(m_context, m_session->salon().entries(), ids))
            return error;
        m_session->forgetEntries(ids);
    } else {
        m_draft->removeEntries(ids);
    }
    // In both cases the deleted identifiers leave the selection, so it names no deleted entry.
    m_selectedEntryIDs.subtract(ids);
    return std::nullopt;
}

bool SalonDetailState::openImage(AppNavigationState &navigation, const QString &entryID) const
{
    const EntryModel *entry = entryWithID(entryID);
    if (!entry || !entry->image())
        return false;
    // Leaving the section settles this salon's edits, which may replace this state: nothing of it
    // is read afterwards.
    return navigation.openImage(entry->image()->id());
}

void SalonDetailState::applyRequestedSalonEntry(AppNavigationState &navigation)
{
    if (!m_session)
        return;
    const auto &salonID = navigation.requestedSalonID();
    // Only a request for this salon whose entry still exists is taken up; otherwise both requested
    // identifiers stay set.
    if (!salonID || *salonID != m_session->salon().id())
        return;
    const auto &entryID = navigation.requestedSalonEntryID();
    if (!entryID || !entryWithID(*entryID))
        return;
    m_selectedEntryIDs = {*entryID};
    // Both requests are cleared after the entry is selected, so a later call does not select it
    // again.
    navigation.setRequestedSalonID(std::nullopt);
    navigation.setRequestedSalonEntryID(std::nullopt);
}

ResetOutcome SalonDetailState::resetDisallowedResults()
{
    if (!m_session)
        return {};
    ResetOutcome outcome = ::resetDisallowedResults(m_context, m_session->salon(), m_session->fields());
    // The session forgets the reset entries; after a failed save the list is empty, so nothing is
    // forgotten.
    m_session->forgetEntries(QSet<QString>(outcome.resetEntryIDs.begin(), outcome.resetEntryIDs.end()));
    return outcome;
}

void SalonDetailState::entriesWritten(const QSet<QString> &entryIDs)
{
    // A draft has no stored entries, so written entries matter only to a session.
    if (m_session)
        m_session->forgetEntries(entryIDs);
}
