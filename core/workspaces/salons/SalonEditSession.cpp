/*
 * Keeps the working copy of a stored salon apart from the store. m_fields is edited freely,
 * m_saved is the snapshot it is compared against, and m_resets lists the entries whose results a
 * confirmed patronage removal reset. statusValueShown, scoreShown, entryResults and statistics lay
 * those resets over the stored entries, so the window shows them as pending before anything is
 * written. saveChanges is the single write path, and it refreshes the working copy and the
 * snapshot only after the save succeeds.
 */
#include "workspaces/salons/SalonEditSession.h"

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "platform/TextServices.h"
#include "store/ModelContext.h"
#include "workspaces/salons/SalonEntryTexts.h"

bool isDuplicateSalonName(const QString &name, const QString &ownID, const QList<SalonModel *> &allSalons)
{
    // Trimming and folding mean that " Café " and "cafe" collide; a name that is blank after
    // trimming never counts as a duplicate.
    const QString key = TextServices::foldingKey(TextServices::trimmed(name));
    if (key.isEmpty())
        return false;
    for (const SalonModel *salon : allSalons) {
        // Skipping by identifier stops a salon from matching its own name.
        if (salon->id() == ownID)
            continue;
        if (TextServices::foldingKey(TextServices::trimmed(salon->name())) == key)
            return true;
    }
    return false;
}

namespace {

// The salon's fields as the form shows them: as stored, with the national rule applied.
SalonFields shownFields(const SalonModel &salon)
{
    // Both the working copy and the snapshot come from this, so a salon that the national rule
    // alters still opens with no unsaved changes.
    SalonFields fields = salonFieldsOf(salon);
    enforceNationalPatronage(fields);
    return fields;
}

} // namespace

SalonEditSession::SalonEditSession(ModelContext &context, SalonModel &salon)
    : m_context(&context), m_salon(&salon), m_saved(salon, shownFields(salon)), m_fields(shownFields(salon))
{
}

bool SalonEditSession::hasUnsavedChanges() const
{
    // Resets count even when the fields match, because only saveChanges writes them.
    return !m_resets.isEmpty() || SalonEditSnapshot::ofFields(m_fields) != m_saved;
}

QString SalonEditSession::trimmedName() const
{
    return TextServices::trimmed(m_fields.name);
}

bool SalonEditSession::isDuplicateName(const QList<SalonModel *> &allSalons) const
{
    return isDuplicateSalonName(m_fields.name, m_salon->id(), allSalons);
}

bool SalonEditSession::isRenamedIntoAnotherSalonsName(const QList<SalonModel *> &allSalons) const
{
    const auto key = [](const QString &name) {
        return TextServices::foldingKey(TextServices::trimmed(name));
    };
    // Because the check compares folded names, changing only the case or accents of a shared name,
    // e.g. "harbour" to "Harbour", is not a rename and does not block the save.
    return key(m_fields.name) != key(m_saved.name()) && isDuplicateName(allSalons);
}

bool SalonEditSession::canSave(const QList<SalonModel *> &allSalons) const
{
    return !trimmedName().isEmpty() && !isRenamedIntoAnotherSalonsName(allSalons);
}

std::optional<StoreError> SalonEditSession::saveChanges(const QList<SalonModel *> &allSalons)
{
    if (!canSave(allSalons))
        return std::nullopt;
    SalonFields stored = m_fields;
    stored.name = trimmedName();
    // References of disabled patronages are emptied only in the stored copy; the working copy
    // loses them when it is rebuilt from the store after a successful save.
    clearReferencesOfDisabledPatronages(stored);
    writeSalonFields(*m_salon, stored);
    // Resets are written to the stored entries in the same save as the fields, so both succeed or
    // roll back together.
    for (EntryModel *entry : m_salon->entries()) {
        if (!m_resets.contains(entry->id()))
            continue;
        entry->setStatusValue(rawValue(EntryStatus::pending));
        entry->setScore(std::nullopt);
    }
    if (auto error = m_context->save()) {
        m_context->rollback();
        return error;
    }
    // The working copy is rebuilt from the store rather than kept, so it shows exactly what was
    // written, with the national rule applied again.
    m_fields = shownFields(*m_salon);
    m_saved = SalonEditSnapshot(*m_salon, m_fields);
    m_resets.clear();
    return std::nullopt;
}

void SalonEditSession::cancelChanges()
{
    // Only the compared fields are copied back; the other fields of the working copy are left as
    // they are.
    m_saved.apply(m_fields);
    m_resets.clear();
}

QString SalonEditSession::statusValueShown(const EntryModel &entry) const
{
    return m_resets.contains(entry.id()) ? rawValue(EntryStatus::pending) : entry.statusValue();
}

std::optional<qint64> SalonEditSession::scoreShown(const EntryModel &entry) const
{
    return m_resets.contains(entry.id()) ? std::nullopt : entry.score();
}

QList<PatronageEntryResult> SalonEditSession::entryResults() const
{
    QList<PatronageEntryResult> results;
    for (const EntryModel *entry : m_salon->entries())
        results.append({entry->id(), displayTitle(*entry), statusValueShown(*entry)});
    return results;
}

SalonStatistics SalonEditSession::statistics() const
{
    QList<QString> statuses;
    for (const EntryModel *entry : m_salon->entries())
        statuses.append(statusValueShown(*entry));
    return SalonStatistics::fromStatusValues(statuses);
}

std::optional<PatronageRemovalRequest> SalonEditSession::setPatronage(Patronage patronage, bool on)
{
    return ::setPatronage(m_fields, patronage, on, entryResults());
}

void SalonEditSession::confirmPatronageRemoval(const PatronageRemovalRequest &request)
{
    // Only the entries listed in the request are reset; the patronage is then removed from the
    // working copy.
    for (const PatronageEntryResult &entry : request.entries)
        m_resets.insert(entry.entryID);
    removeResultPatronage(m_fields, request.patronage);
}

void SalonEditSession::forgetEntries(const QSet<QString> &entryIDs)
{
    // Dropping their resets keeps the next saveChanges from overwriting a status that another
    // operation just wrote.
    for (const QString &id : entryIDs)
        m_resets.remove(id);
}
