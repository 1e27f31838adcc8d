/*
 * Checks that CareerGenerator builds backup documents that are reproducible and valid, in the
 * shape that was asked for. Each test generates a document from CareerOptions. The first two tests
 * pass it through BackupEncoder, and BackupDecoder where needed, to compare bytes or records. The
 * third walks the salons and entries to check how widely their values spread.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include "CareerGenerator.h"
#include "backup/BackupDecoder.h"
#include "backup/BackupEncoder.h"
#include "models/Vocabulary.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(CareerGenerator, SameSeedGivesTheSameFileAndAnotherSeedAnotherOne)
{
    // Comparing encoded bytes rather than records puts every field the encoder writes into the
    // check, so two runs with seed 11 must agree byte for byte.
    const CareerOptions options{.entries = 600, .images = 0, .photographs = 3, .photographBytes = 4000, .seed = 11};
    const QByteArray first = BackupEncoder().encoded(CareerGenerator::generate(options));
    EXPECT_EQ(first, BackupEncoder().encoded(CareerGenerator::generate(options)));
    CareerOptions other = options;
    other.seed = 12;
    // Only the seed differs from the first options, so any difference here comes from the seed
    // alone.
    EXPECT_NE(first, BackupEncoder().encoded(CareerGenerator::generate(other)));
}

TEST(CareerGenerator, CareerIsAValidDocumentOfTheRequestedSize)
{
    const BackupDocument career = CareerGenerator::generate(
        {.entries = 5000, .images = 0, .photographs = 4, .photographBytes = 20000, .seed = 3});
    EXPECT_EQ(career.entries.size(), 5000);
    // Even with images = 0 the generator chooses a count: 5000 entries give 250 images here, so 0
    // does not mean none.
    EXPECT_EQ(career.images.size(), 250);
    EXPECT_GT(career.salons.size(), 300);
    EXPECT_EQ(validateBackupDocument(career), std::nullopt);

    BackupError error = BackupError::invalidBackup();
    const auto decoded = BackupDecoder().decode(BackupEncoder().encoded(career), &error);
    ASSERT_TRUE(decoded) << error.description().toStdString();
    EXPECT_TRUE(*decoded == career);

    // With photographs = 4, only images 0 to 3 carry photograph bytes, and every later image has
    // none.
    for (qsizetype i = 0; i < career.images.size(); ++i)
        EXPECT_EQ(career.images.at(i).thumbnailData.has_value(), i < 4);
    const QByteArray &photo = *career.images.at(0).thumbnailData;
    EXPECT_FALSE(QImage::fromData(photo, "JPG").isNull());
    // The bounds bracket the requested 20000 bytes rather than match them, so the check holds
    // whatever size the JPEG encoding comes to.
    EXPECT_GT(photo.size(), 10000);
    EXPECT_LT(photo.size(), 40000);
}

TEST(CareerGenerator, CareerSpreadsOverPatronagesClassesResultsAndYears)
{
    const BackupDocument career = CareerGenerator::generate({.entries = 5000, .seed = 5});
    // One counter for each patronage, in the order of the checks below. A salon counts only when
    // its flag is set and its reference is not empty.
    int patronages[6] = {};
    QSet<int> years;
    QSet<QString> countries;
    for (const SalonRecord &salon : career.salons) {
        patronages[0] += salon.hasFIAPPatronage && !salon.fiapReference.isEmpty();
        patronages[1] += salon.hasPSAPatronage && !salon.psaReference.isEmpty();
        patronages[2] += salon.hasGPUPatronage && !salon.gpuReference.isEmpty();
        patronages[3] += salon.hasBPEPatronage && !salon.bpeReference.isEmpty();
        patronages[4] += salon.hasIAAPPatronage && !salon.iaapReference.isEmpty();
        patronages[5] += salon.hasUKICPGPatronage && !salon.ukicpgReference.isEmpty();
        years.insert(salon.closingDate->date().year());
        countries.insert(salon.countryValue);
    }
    for (int count : patronages)
        EXPECT_GT(count, 5);
    EXPECT_GE(years.size(), 10);
    EXPECT_GE(countries.size(), 15);

    QHash<QString, int> statuses;
    QSet<QString> classes;
    int scored = 0;
    for (const EntryRecord &entry : career.entries) {
        ++statuses[entry.statusValue];
        classes.insert(entry.entryClassValue);
        scored += entry.score.has_value();
        EXPECT_TRUE(fromRawValue<EntryStatus>(entry.statusValue)) << entry.statusValue.toStdString();
    }
    EXPECT_EQ(classes.size(), 11);
    // Rejections must outnumber acceptances, and both acceptances and scored entries must exceed
    // 1000 of the 5000 entries.
    EXPECT_GT(statuses.value(u"Rejected"_s), statuses.value(u"Acceptance"_s));
    EXPECT_GT(statuses.value(u"Acceptance"_s), 1000);
    EXPECT_GT(statuses.value(u"FIAP Gold Medal"_s), 0);
    EXPECT_GT(statuses.value(u"Pending"_s), 0);
    EXPECT_GT(scored, 1000);
}

} // namespace
