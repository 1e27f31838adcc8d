/*
 * An entry record holding plain fields plus two links, one to an ImageModel and one to a
 * SalonModel, each of which lists its entries by raw pointer in m_entries. create builds the
 * record and then links it through setImage and setSalon, so both sides' lists are filled; the
 * destructor removes the entry from them again. Every setter returns early on an equal value and
 * calls willChange before writing. The typed accessors decode stored raw strings, with a fallback
 * where a value is unknown.
 */
#include "models/EntryModel.h"

#include "models/EntryStatusLookup.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/TextServices.h"

// The links are kept in m_image and m_salon. The copies in the fields are cleared so no second,
// unmaintained pointer stays in m_fields.
EntryModel::EntryModel(ConstructionKey, Fields fields) : m_fields(std::move(fields))
{
    m_fields.image = nullptr;
    m_fields.salon = nullptr;
}

std::shared_ptr<EntryModel> EntryModel::create(Fields fields)
{
    // The pointers are read before fields is moved from.
    ImageModel *image = fields.image;
    SalonModel *salon = fields.salon;
    // One allocation for the record and its count: stores hold tens of thousands of entries.
    auto entry = std::make_shared<EntryModel>(ConstructionKey(), std::move(fields));
    // Linking goes through the setters after construction. m_image starts out unset, so the
    // equality check does not return early, and the entry is appended to the image's and the
    // salon's lists.
    entry->setImage(image);
    entry->setSalon(salon);
    return entry;
}

// Unlinking here keeps the image's and salon's lists free of pointers to a destroyed entry. No
// change is reported from the destructor.
EntryModel::~EntryModel()
{
    if (m_image)
        m_image->m_entries.removeOne(this);
    if (m_salon)
        m_salon->m_entries.removeOne(this);
}

void EntryModel::setImage(ImageModel *image)
{
    if (m_image == image)
        return;
    // Both sides' lists change, so all three records report the change.
    willChange();
    if (m_image)
        m_image->willChange();
    if (image)
        image->willChange();
    if (m_image)
        m_image->m_entries.removeOne(this);
    m_image = image;
    if (m_image)
        m_image->m_entries.append(this);
    didLink(this, m_image);
}

void EntryModel::setSalon(SalonModel *salon)
{
    if (m_salon == salon)
        return;
    // Both sides' lists change, so all three records report the change.
    willChange();
    if (m_salon)
        m_salon->willChange();
    if (salon)
        salon->willChange();
    if (m_salon)
        m_salon->m_entries.removeOne(this);
    m_salon = salon;
    if (m_salon)
        m_salon->m_entries.append(this);
    didLink(this, m_salon);
}

EntryStatus EntryModel::status() const
{
    // A stored status that does not decode counts as pending.
    return entryStatusFromRawValue(m_fields.statusValue).value_or(EntryStatus::pending);
}

EntryClass EntryModel::entryClass() const
{
    // An unknown class value reads as openColour here, whereas entryClassDisplayName shows the raw
    // text.
    return fromRawValue<EntryClass>(m_fields.entryClassValue).value_or(EntryClass::openColour);
}

ImageType EntryModel::imageType() const
{
    // Only the exact text "Pr" is a print. Any other value, the empty one included, counts as a
    // projected image.
    return m_fields.imageTypeValue == u"Pr" ? ImageType::print : ImageType::projectedImage;
}

std::optional<PSADivision> EntryModel::psaDivision() const
{
    // Empty means no division. Non-empty text that does not decode also gives none, through
    // fromRawValue.
    if (m_fields.psaDivisionValue.isEmpty())
        return std::nullopt;
    return fromRawValue<PSADivision>(m_fields.psaDivisionValue);
}

QString EntryModel::entryClassDisplayName() const
{
    // An unknown class shows its stored text. "other" shows the trimmed custom class, or "Other"
    // when that is blank.
    const auto known = fromRawValue<EntryClass>(m_fields.entryClassValue);
    if (!known)
        return m_fields.entryClassValue;
    if (*known == EntryClass::other) {
        const QString custom = TextServices::trimmed(m_fields.customEntryClass);
        return custom.isEmpty() ? QStringLiteral("Other") : custom;
    }
    return rawValue(*known);
}

// Each setter follows this pattern: an equal value is a no-op that reports no change, and
// willChange runs before the write.
void EntryModel::setId(const QString & value)
{
    if (m_fields.id == value)
        return;
    willChange();
    m_fields.id = value;
}

void EntryModel::setSubmittedTitle(const QString & value)
{
    if (m_fields.submittedTitle == value)
        return;
    willChange();
    m_fields.submittedTitle = value;
}

void EntryModel::setEntryClassValue(const QString & value)
{
    if (m_fields.entryClassValue == value)
        return;
    willChange();
    m_fields.entryClassValue = value;
}

void EntryModel::setCustomEntryClass(const QString & value)
{
    if (m_fields.customEntryClass == value)
        return;
    willChange();
    m_fields.customEntryClass = value;
}

void EntryModel::setPsaDivisionValue(const QString & value)
{
    if (m_fields.psaDivisionValue == value)
        return;
    willChange();
    m_fields.psaDivisionValue = value;
}

void EntryModel::setPsaStarPathValue(const QString & value)
{
    if (m_fields.psaStarPathValue == value)
        return;
    willChange();
    m_fields.psaStarPathValue = value;
}

// std::optional equality: an empty score equals only another empty score, and a set score compares
// by value.
void EntryModel::setScore(const std::optional<qint64> & value)
{
    if (m_fields.score == value)
        return;
    willChange();
    m_fields.score = value;
}

void EntryModel::setStatusValue(const QString & value)
{
    if (m_fields.statusValue == value)
        return;
    willChange();
    m_fields.statusValue = value;
}

void EntryModel::setImageTypeValue(const QString & value)
{
    if (m_fields.imageTypeValue == value)
        return;
    willChange();
    m_fields.imageTypeValue = value;
}

// QDateTime equality compares points in time, so the same moment expressed in another time zone
// counts as unchanged and is not written.
void EntryModel::setEntryDate(const QDateTime & value)
{
    if (m_fields.entryDate == value)
        return;
    willChange();
    m_fields.entryDate = value;
}

void EntryModel::setNotes(const QString & value)
{
    if (m_fields.notes == value)
        return;
    willChange();
    m_fields.notes = value;
}
