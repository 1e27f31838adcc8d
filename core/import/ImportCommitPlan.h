#pragma once

// The records an import's commit adds, made beside the records' thread and not yet linked: the
// new salons and images in the order they are inserted, and each new entry with the image and
// salon it is linked to. Shared by the CSV and the workbook imports.

#include <QList>
#include <algorithm>
#include <memory>
#include <optional>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "store/ModelContext.h"

struct ImportCommitPlan {
    struct NewEntry {
        std::shared_ptr<EntryModel> entry;
        ImageModel *image = nullptr;
        SalonModel *salon = nullptr;
    };
    QList<std::shared_ptr<SalonModel>> salons;
    QList<std::shared_ptr<ImageModel>> images;
    QList<NewEntry> entries;

    // Whether every record made here is still in the context.
    bool heldBy(const ModelContext &context) const
    {
        const auto held = [&context](const auto &record) { return record->tracker() == &context; };
        return std::all_of(salons.cbegin(), salons.cend(), held) &&
               std::all_of(images.cbegin(), images.cend(), held) &&
               std::all_of(entries.cbegin(), entries.cend(),
                           [&held](const NewEntry &made) { return held(made.entry); });
    }

    // Inserts every record into the context, each new entry linked to its image and salon.
    void insertInto(ModelContext &context) const
    {
        for (const auto &salon : salons)
            context.insert(salon);
        for (const auto &image : images)
            context.insert(image);
        for (const NewEntry &made : entries) {
            made.entry->setImage(made.image);
            made.entry->setSalon(made.salon);
            context.insert(made.entry);
        }
    }

    // Saves the records inserted, unless a rollback since took them out of the context (a save since
    // `changedSinceInsert` wrote them all): false then, with nothing saved.
    bool saveInto(ModelContext &context, bool changedSinceInsert, std::optional<StoreError> &saveError) const
    {
        if (changedSinceInsert && !heldBy(context))
            return false;
        saveError = context.save();
        return true;
    }
};
