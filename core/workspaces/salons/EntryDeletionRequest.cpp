/*
 * Builds the confirmation for deleting some of a salon's entries, and carries out the deletion.
 * make filters the salon's entries by the chosen identifiers, keeps the titles in the salon's
 * order and picks the salon name the message shows. The title, button and message then word
 * themselves by how many identifiers are left. deleteEntries works on its own: it removes the
 * matching entry records from the context and saves, rolling back on failure.
 */
#include "workspaces/salons/EntryDeletionRequest.h"

#include "models/EntryModel.h"
#include "platform/TextServices.h"
#include "store/ModelContext.h"

std::optional<EntryDeletionRequest> EntryDeletionRequest::make(const QSet<QString> &ids,
                                                               const QList<EntryDeletionCandidate> &salonEntries,
                                                               const QString &salonName,
                                                               const std::optional<QString> &sourceSalonName)
{
    if (ids.isEmpty())
        return std::nullopt;
    EntryDeletionRequest request;
    // Identifiers that match none of the salon's entries are dropped. For example, ids {a, x}
    // against entries a and b give a request for a alone.
    for (const EntryDeletionCandidate &entry : salonEntries) {
        if (!ids.contains(entry.id))
            continue;
        request.entryIDs.insert(entry.id);
        request.submittedTitles.append(entry.displayTitle);
    }
    if (request.entryIDs.isEmpty())
        return std::nullopt;
    // A name of only spaces counts as blank, so the source name or "new salon" is used instead. A
    // name that is not blank is kept as typed, untrimmed.
    if (!TextServices::trimmed(salonName).isEmpty())
        request.salonName = salonName;
    else if (sourceSalonName)
        request.salonName = *sourceSalonName;
    else
        request.salonName = QStringLiteral("new salon");
    return request;
}

QString EntryDeletionRequest::title() const
{
    if (entryIDs.size() == 1)
        return QStringLiteral("Delete Salon Entry?");
    return QStringLiteral("Delete %1 Salon Entries?").arg(entryIDs.size());
}

QString EntryDeletionRequest::confirmButtonTitle() const
{
    if (entryIDs.size() == 1)
        return QStringLiteral("Delete Entry");
    return QStringLiteral("Delete %1 Entries").arg(entryIDs.size());
}

QString EntryDeletionRequest::message() const
{
    // The single-entry wording quotes the entry's title; checking submittedTitles first keeps
    // first() from running on an empty list.
    if (entryIDs.size() == 1 && !submittedTitles.isEmpty())
        return QStringLiteral("Delete \u201C") + submittedTitles.first() + QStringLiteral("\u201D from ") + salonName
            + QStringLiteral("?\n\nThis removes the salon entry and its recorded result. The master image remains in "
                             "the Images library.");
    return QStringLiteral("Delete %1 selected entries from ").arg(entryIDs.size()) + salonName
        + QStringLiteral("?\n\nThis removes their salon entries and recorded results. The master images remain in "
                         "the Images library.");
}

std::optional<StoreError> deleteEntries(ModelContext &context, const QList<EntryModel *> &salonEntries,
                                        const QSet<QString> &ids)
{
    // A copy: removing an entry takes it off the salon's list.
    const QList<EntryModel *> entries = salonEntries;
    for (EntryModel *entry : entries) {
        if (ids.contains(entry->id()))
            context.remove(entry);
    }
    auto error = context.save();
    if (error)
        context.rollback();
    return error;
}
