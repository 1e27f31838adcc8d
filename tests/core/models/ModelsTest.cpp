/*
 * Tests of the three record models: how entries turn stored raw texts into status, image type,
 * division and class names, how salons read countries and IAAP types and drop the references of
 * patronages they lack, and how links between entries and their image and salon stay in step on
 * both sides. The helpers create records with designated initializers, so every field they leave
 * unnamed keeps its default.
 */
#include <gtest/gtest.h>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixed id "E", with the status, class and image type given as raw texts, so each test changes
// only the text it looks at.
std::shared_ptr<EntryModel> entryWith(const QString &status, const QString &cls = u"Open Colour"_s,
                                      const QString &imageType = u"PI"_s)
{
    return EntryModel::create({.id = u"E"_s, .entryClassValue = cls, .statusValue = status,
                               .imageTypeValue = imageType, .entryDate = QDateTime::currentDateTimeUtc()});
}

std::shared_ptr<SalonModel> salonWithCountry(const QString &country)
{
    return SalonModel::create({.id = u"S"_s, .name = u"Salon"_s, .countryValue = country});
}

TEST(Models, EntryComputedProperties)
{
    // Status matching is exact, so lowercase "acceptance" is unknown and, like an empty text,
    // falls back to pending.
    EXPECT_EQ(entryWith(u"acceptance"_s)->status(), EntryStatus::pending);
    EXPECT_EQ(entryWith(QString())->status(), EntryStatus::pending);
    EXPECT_EQ(entryWith(u"Acceptance"_s)->status(), EntryStatus::acceptance);

    // Only "Pr" reads as a print; "pr", "Print", empty and "PI" all give a projected image.
    EXPECT_EQ(entryWith(u"Pending"_s, u"Open Colour"_s, u"Pr"_s)->imageType(), ImageType::print);
    for (const QString &text : {u"PI"_s, u"pr"_s, u"Print"_s, QString()})
        EXPECT_EQ(entryWith(u"Pending"_s, u"Open Colour"_s, text)->imageType(), ImageType::projectedImage);

    auto entry = entryWith(u"Pending"_s);
    // The leading space makes the text unknown, and the division is then absent rather than a
    // default.
    entry->setPsaDivisionValue(u" PID"_s);
    EXPECT_EQ(entry->psaDivision(), std::nullopt);
    entry->setPsaDivisionValue(u"PID"_s);
    EXPECT_EQ(entry->psaDivision(), PSADivision::pid);
    entry->setPsaDivisionValue(QString());
    EXPECT_EQ(entry->psaDivision(), std::nullopt);
}

TEST(Models, EntryClassDisplayName)
{
    auto other = entryWith(u"Pending"_s, u"Other"_s);
    // The custom class is trimmed of spaces and newlines; a blank one leaves the display name at
    // the stored class text.
    other->setCustomEntryClass(u"  Macro \n"_s);
    EXPECT_EQ(other->entryClassDisplayName(), u"Macro"_s);
    other->setCustomEntryClass(u"   "_s);
    EXPECT_EQ(other->entryClassDisplayName(), u"Other"_s);
    // An unknown class is shown as stored, space and all, while entryClass() falls back to open
    // colour.
    auto unknown = entryWith(u"Pending"_s, u" Landscape"_s);
    EXPECT_EQ(unknown->entryClassDisplayName(), u" Landscape"_s);
    EXPECT_EQ(unknown->entryClass(), EntryClass::openColour);
    EXPECT_EQ(entryWith(u"Pending"_s, u"Open Mono"_s)->entryClassDisplayName(), u"Open Mono"_s);
}

TEST(Models, SalonCountryAndScope)
{
    // The salon trims the country and matches it case-insensitively against aliases; an unknown
    // name is kept as written, and a blank one gives no country.
    EXPECT_EQ(salonWithCountry(u"  usa  "_s)->country()->rawValue(), u"United States"_s);
    EXPECT_EQ(salonWithCountry(u"Atlantis"_s)->country()->rawValue(), u"Atlantis"_s);
    EXPECT_EQ(salonWithCountry(u" \t "_s)->country(), std::nullopt);

    auto salon = salonWithCountry(u"Wales"_s);
    // The typed setter writes the raw value ("Club") and nullopt clears it; the raw setter stores
    // any text, and lowercase "international" does not parse back to a type.
    salon->setIaapEventType(IAAPEventType::club);
    EXPECT_EQ(salon->iaapTypeValue(), u"Club"_s);
    salon->setIaapEventType(std::nullopt);
    EXPECT_EQ(salon->iaapTypeValue(), QString());
    EXPECT_EQ(salon->iaapEventType(), std::nullopt);
    salon->setIaapTypeValue(u"international"_s);
    EXPECT_EQ(salon->iaapEventType(), std::nullopt);
}

TEST(Models, ClearReferencesOfDisabledPatronages)
{
    // Only FIAP and PSA patronage flags are given, FIAP false and PSA true; the other patronages
    // keep their defaults.
    auto salon = SalonModel::create({.id = u"S"_s, .name = u"Salon"_s, .hasFIAPPatronage = false,
                                     .fiapReference = u"2026/123"_s, .hasPSAPatronage = true,
                                     .psaReference = u"2026-99"_s, .iaapReference = u"I-1"_s,
                                     .iaapTypeValue = u"Club"_s, .gpuReference = u"G"_s,
                                     .bpeReference = u"B"_s, .ukicpgReference = u"U"_s});
    salon->clearReferencesOfDisabledPatronages();
    // FIAP's reference goes because its patronage is off, and PSA's stays; the IAAP, GPU, BPE and
    // UKICPG references go too, yet the IAAP type text is kept.
    EXPECT_EQ(salon->fiapReference(), QString());
    EXPECT_EQ(salon->psaReference(), u"2026-99"_s);
    EXPECT_EQ(salon->iaapReference(), QString());
    EXPECT_EQ(salon->gpuReference(), QString());
    EXPECT_EQ(salon->bpeReference(), QString());
    EXPECT_EQ(salon->ukicpgReference(), QString());
    EXPECT_EQ(salon->iaapTypeValue(), u"Club"_s);
    EXPECT_TRUE(salon->hasPSAPatronage());
}

TEST(Models, DefaultsAndRelationshipsStayInStep)
{
    auto image = ImageModel::create({.id = u"I"_s, .title = u"Sunrise"_s, .dateAdded = QDateTime::currentDateTimeUtc()});
    EXPECT_EQ(image->originalFilename(), QString());
    EXPECT_EQ(image->thumbnailData(), std::nullopt);

    auto entry = entryWith(u"Pending"_s);
    EXPECT_EQ(entry->submittedTitle(), QString());
    EXPECT_EQ(entry->customEntryClass(), QString());
    EXPECT_EQ(entry->psaStarPathValue(), QString());
    EXPECT_EQ(entry->score(), std::nullopt);
    EXPECT_EQ(entry->image(), nullptr);
    EXPECT_EQ(entry->salon(), nullptr);

    auto salon = salonWithCountry(u"Wales"_s);
    // Setting the image or salon on the entry also adds the entry to that record's list of
    // entries.
    entry->setImage(image.get());
    entry->setSalon(salon.get());
    EXPECT_EQ(image->entries(), QList<EntryModel *>{entry.get()});
    EXPECT_EQ(salon->entries(), QList<EntryModel *>{entry.get()});

    auto other = SalonModel::create({.id = u"S2"_s, .name = u"Other"_s});
    // Moving the entry to another salon takes it off the first salon's list.
    entry->setSalon(other.get());
    EXPECT_TRUE(salon->entries().isEmpty());
    EXPECT_EQ(other->entries(), QList<EntryModel *>{entry.get()});

    // A record that goes away leaves no dangling link on the other side.
    entry.reset();
    EXPECT_TRUE(image->entries().isEmpty());
    EXPECT_TRUE(other->entries().isEmpty());
    auto linked = EntryModel::create({.id = u"E2"_s, .image = image.get()});
    // Destroying the image resets the surviving entry's link to null.
    image.reset();
    EXPECT_EQ(linked->image(), nullptr);
}

} // namespace
