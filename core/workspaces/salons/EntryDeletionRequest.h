#pragma once

// A pending Delete Entries confirmation of a salon, its texts, and the deletion in the store.

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "store/StoreError.h"

class EntryModel;
class ModelContext;

// One entry as the request sees it: its identifier and display title, in the salon's order.
struct EntryDeletionCandidate {
    QString id;
    QString displayTitle;
};

struct EntryDeletionRequest {
    QSet<QString> entryIDs;
    // The display title of each entry, in the salon's order.
    QList<QString> submittedTitles;
    QString salonName;

    // The request for the salon's entries whose identifiers are in the set; none when the set is
    // empty or names none of them. The name in the message: the salon's name as typed when it is
    // not blank, else the source salon's name of a duplicated draft, else "new salon".
    static std::optional<EntryDeletionRequest> make(const QSet<QString> &ids,
                                                    const QList<EntryDeletionCandidate> &salonEntries,
                                                    const QString &salonName,
                                                    const std::optional<QString> &sourceSalonName);

    // "Delete Salon Entry?" or "Delete 3 Salon Entries?"
    QString title() const;
    QString message() const;
    // "Delete Entry" or "Delete 3 Entries"
    QString confirmButtonTitle() const;
};

// Deletes the entries with these identifiers and saves only that. A failed save rolls the context
// back and returns the error.
std::optional<StoreError> deleteEntries(ModelContext &context, const QList<EntryModel *> &salonEntries,
                                        const QSet<QString> &ids);
