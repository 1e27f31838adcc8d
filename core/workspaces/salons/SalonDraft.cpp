/*
 * Builds salon drafts as plain values and turns one into stored records. blank and duplicate fill
 * a SalonDraft with fresh identifiers and set madeWith last, so hasUnsavedChanges measures later
 * edits against the draft as built. createDraftSalon is the only code here that touches the model
 * context: it inserts the salon and its entries, then saves once and rolls back if that save
 * fails.
 */
#include "workspaces/salons/SalonDraft.h"

#include <QHash>

#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/TextServices.h"
#include "store/ModelContext.h"
#include "workspaces/salons/SalonEditSnapshot.h"

SalonDraft SalonDraft::blank(const QDateTime &now)
{
    SalonDraft draft;
    draft.salon.id = TextServices::newUUIDString();
    draft.salon.closingDate = now;
    draft.salon.iaapTypeValue = rawValue(IAAPEventType::international);
    // madeWith is copied only after every field is set, so an untouched blank draft compares equal
    // to itself and reports no unsaved changes.
    draft.madeWith = draft.salon;
    return draft;
}

SalonDraft SalonDraft::duplicate(const SalonModel &source, const QDateTime &now)
{
    SalonDraft draft;
    draft.sourceSalonName = source.name();
    // The draft and each copied entry get new identifiers, so the copy never shares an identifier
    // with the source's records.
    draft.salon.id = TextServices::newUUIDString();
    const auto country = source.country();
    draft.salon.countryValue = country ? country->rawValue() : QString();
    draft.salon.closingDate = source.closingDate();
    draft.salon.judgingDate = source.judgingDate();
    draft.salon.resultsDate = source.resultsDate();
    draft.salon.iaapTypeValue = rawValue(source.iaapEventType().value_or(IAAPEventType::international));
    for (const EntryModel *entry : source.entries()) {
        SalonEntryDraft copy;
        copy.image = entry->image();
        EntryModel::Fields &fields = copy.fields;
        fields.id = TextServices::newUUIDString();
        fields.submittedTitle = TextServices::trimmed(entry->submittedTitle());
        // A blank or whitespace-only submitted title falls back to the linked image's trimmed
        // title; with no image it stays empty.
        if (fields.submittedTitle.isEmpty() && entry->image())
            fields.submittedTitle = TextServices::trimmed(entry->image()->title());
        fields.entryClassValue = rawValue(entry->entryClass());
        // Only an "Other" entry carries its class name, trimmed.
        if (entry->entryClass() == EntryClass::other)
            fields.customEntryClass = TextServices::trimmed(entry->customEntryClass());
        const auto division = entry->psaDivision();
        fields.psaDivisionValue = division ? rawValue(*division) : QString();
        // Copies start pending with the current entry date: the source entry's status is not
        // carried over.
        fields.statusValue = rawValue(EntryStatus::pending);
        fields.imageTypeValue = rawValue(entry->imageType());
        fields.entryDate = now;
        fields.notes = entry->notes();
        draft.entries.append(std::move(copy));
    }
    draft.madeWith = draft.salon;
    return draft;
}

bool SalonDraft::hasUnsavedChanges() const
{
    // A duplicated draft counts as unsaved even when untouched, because only duplicate sets
    // sourceSalonName.
    return sourceSalonName.has_value() ||
           SalonEditSnapshot::ofFields(salon) != SalonEditSnapshot::ofFields(madeWith);
}

void SalonDraft::removeEntries(const QSet<QString> &entryIDs)
{
    entries.removeIf([&entryIDs](const SalonEntryDraft &entry) { return entryIDs.contains(entry.fields.id); });
}

CreateSalonOutcome createDraftSalon(ModelContext &context, const SalonDraft &draft)
{
    SalonFields fields = draft.salon;
    fields.name = TextServices::trimmed(fields.name);
    auto salon = SalonModel::create(fields);
    context.insert(salon);
    // Only images still held by the context are linked: a draft never brings a stale one back.
    QSet<const ImageModel *> liveImages;
    for (const ImageModel *image : context.fetchImages())
        liveImages.insert(image);
    for (const SalonEntryDraft &entryDraft : draft.entries) {
        EntryModel::Fields entryFields = entryDraft.fields;
        entryFields.salon = salon.get();
        // An entry whose image is no longer among the fetched images is stored without an image,
        // so the create does not fail.
        entryFields.image = liveImages.contains(entryDraft.image) ? entryDraft.image : nullptr;
        context.insert(EntryModel::create(std::move(entryFields)));
    }
    CreateSalonOutcome outcome;
    outcome.error = context.save();
    if (outcome.error) {
        // The rollback undoes the salon and entry inserts above, so retrying with the same draft
        // starts clean; outcome.salon stays null on failure.
        context.rollback();
        return outcome;
    }
    outcome.salon = salon.get();
    return outcome;
}
