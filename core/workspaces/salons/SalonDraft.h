#pragma once

// A new or duplicated salon before Create Salon: a value that refers to stored master images but
// registers nothing in the model context until it is created, all in one save.

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "models/EntryModel.h"
#include "store/StoreError.h"
#include "workspaces/salons/SalonFields.h"

class ImageModel;
class ModelContext;

struct SalonEntryDraft {
    // The entry's fields; the image and salon links are left empty here.
    EntryModel::Fields fields;
    // The stored master image the copy refers to, or none.
    ImageModel *image = nullptr;
};

struct SalonDraft {
    SalonFields salon;
    QList<SalonEntryDraft> entries;
    // The source salon's name as stored, for a duplicated draft.
    std::optional<QString> sourceSalonName;
    // The salon's fields as the draft was made.
    SalonFields madeWith;

    // A blank salon closing now, scope "International", no patronage, no entries.
    static SalonDraft blank(const QDateTime &now);
    // A copy of the source's dates, country (canonical when it names one) and scope ("International"
    // when it names none), with a fresh pending copy of each entry; the source is not changed.
    static SalonDraft duplicate(const SalonModel &source, const QDateTime &now);

    // Whether quitting would lose something: a duplicated draft always (it is a new salon with
    // copied entries), a blank one once a compared field (see SalonEditSnapshot) differs from how
    // it was made.
    bool hasUnsavedChanges() const;

    // Removes the entries with these identifiers; the others keep their order.
    void removeEntries(const QSet<QString> &entryIDs);
};

// Inserts the draft (its name trimmed) with every entry and saves. On success returns the new
// salon. On failure the context is rolled back, nothing of the draft stays registered, and the
// error is returned; the draft itself is not changed.
struct CreateSalonOutcome {
    SalonModel *salon = nullptr;
    std::optional<StoreError> error;
};
CreateSalonOutcome createDraftSalon(ModelContext &context, const SalonDraft &draft);
