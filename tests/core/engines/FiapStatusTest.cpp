/*
 * Exercises FIAPEngine's status, audit, statusAndAudit, qualifyingRecords and
 * applicationEligibleWorks on careers built with FiapCareer, plus one career saved to and reopened
 * from a store. addResults and makeImages generate large careers. idsOf and the two describe
 * overloads flatten a status or audit to text, so results from separate calls can be compared line
 * by line. The tests cover the empty career, how the current and target rows are chosen, counting
 * of application works, country matching, the per-work cap and yearless results, metric filtering,
 * and the rule that every recorded result is either counted or capped. The last two tests check
 * that the combined call matches the separate ones and that no thumbnail is loaded.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "FiapCareer.h"
#include "engines/FIAPEngine.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives every result its own salon: result i goes to country i % countries and image
// i % images, with a 2025 reference (below the per-work cap).
void addResults(FiapCareer &career, const QList<ImageModel *> &images, qsizetype count, qsizetype countries,
                const QString &result = u"Acceptance"_s, qsizetype offset = 0)
{
    // offset shifts the index range, so salon names, references and countries continue from that
    // index. Example: i = 13 with 5 countries gives "Country 3", closing on 1 February 2025, and
    // image 13 modulo the image count.
    for (qsizetype i = offset; i < offset + count; ++i) {
        SalonModel *salon = career.salon(u"Salon %1"_s.arg(i), u"Country %1"_s.arg(i % countries), u"2025/%1"_s.arg(i),
                                         FiapCareer::day(2025, 1 + int(i % 12), 1));
        // Results cycle through the images, so each image gets about count / images results.
        career.entry(images.at(i % images.size()), salon, result);
    }
}

QList<ImageModel *> makeImages(FiapCareer &career, qsizetype count)
{
    QList<ImageModel *> images;
    for (qsizetype i = 0; i < count; ++i)
        images << career.image(u"Image %1"_s.arg(i, 4, 10, QChar(u'0')));
    return images;
}

TEST(FiapStatus, NoEntriesNeedTheWholeNoviceRow)
{
    // With no target passed, the status still offers the lowest row as target progress, but no
    // application work progress.
    const FIAPStatus status = FIAPEngine::status({});
    EXPECT_TRUE(status.records.isEmpty());
    EXPECT_TRUE(status.recordedRecords.isEmpty());
    EXPECT_TRUE(status.workEligibility.isEmpty());
    EXPECT_EQ(status.currentDistinction, FIAPDistinction::none);
    ASSERT_TRUE(status.targetProgress.has_value());
    EXPECT_EQ(status.targetProgress->requirement.distinction, FIAPDistinction::nfiap);
    EXPECT_EQ(status.targetProgress->results, 0);
    EXPECT_EQ(status.targetProgress->progressText(), u"Need 25 acceptances, 5 countries, 10 works"_s);
    EXPECT_EQ(status.applicationWorkProgress, std::nullopt);
    EXPECT_EQ(status.countryCount(), 0);
    EXPECT_EQ(status.workCount(), 0);
    EXPECT_EQ(status.cappedResultCount(), 0);
}

TEST(FiapStatus, CurrentDistinctionAndTargetFollowTheCounts)
{
    struct Case {
        qsizetype results, images, countries;
        QString result;
        std::optional<FIAPDistinction> target;
        FIAPDistinction current;
        std::optional<FIAPDistinction> targetRow;
        QString targetText;
    };
    // Fields: generated results, images and countries, the result text, the target passed (if
    // any), then the expected current row, target row and shortfall text. Held 25/5/10 against the
    // AFIAP shortfall of 50/10/10 implies AFIAP needs 75 acceptances, 15 countries and 20 works.
    // The award cases agree: 50/10/15 held plus 25/5/5 short.
    const QList<Case> cases = {
        {25, 10, 5, u"Acceptance"_s, std::nullopt, FIAPDistinction::nfiap, FIAPDistinction::afiap,
         u"Need 50 acceptances, 10 countries, 10 works"_s},
        {24, 10, 5, u"Acceptance"_s, std::nullopt, FIAPDistinction::none, FIAPDistinction::nfiap, u"Need 1 acceptance"_s},
        // Fifty awards reach Diamond 1 although the AFIAP acceptance row is not met.
        {50, 15, 10, u"FIAP Gold Medal"_s, std::nullopt, FIAPDistinction::efiapDiamond1, FIAPDistinction::afiap,
         u"Need 25 acceptances, 5 countries, 5 works"_s},
        // IAAP medals count as acceptances only.
        {50, 15, 10, u"IAAP Gold Medal"_s, std::nullopt, FIAPDistinction::nfiap, FIAPDistinction::afiap,
         u"Need 25 acceptances, 5 countries, 5 works"_s},
        {100, 25, 20, u"Acceptance"_s, FIAPDistinction::afiap, FIAPDistinction::afiap, FIAPDistinction::afiap,
         u"AFIAP requirements achieved"_s},
        {100, 25, 20, u"Acceptance"_s, FIAPDistinction::none, FIAPDistinction::afiap, std::nullopt, QString()},
        {10, 5, 5, u"FIAP Ribbon"_s, FIAPDistinction::efiapDiamond2, FIAPDistinction::none, FIAPDistinction::efiapDiamond2,
         u"Need 90 awards, 10 countries, 25 works"_s},
    };
    // Without a target, the target row is the lowest one not met, not the row after the current
    // one. In the award case the current row is Diamond 1, yet the target is AFIAP.
    for (const Case &c : cases) {
        FiapCareer career;
        addResults(career, makeImages(career, c.images), c.results, c.countries, c.result);
        // Ribbons count as awards. Ten of them leave Diamond 2, with 100 awards, 15 countries and
        // 30 works, short by 90/10/25.
        const FIAPStatus status = FIAPEngine::status(career.entries, c.target);
        EXPECT_EQ(status.currentDistinction, c.current) << c.results << ' ' << c.result.toStdString();
        EXPECT_EQ(status.records.size(), c.results);
        EXPECT_EQ(status.countryCount(), c.countries);
        EXPECT_EQ(status.workCount(), c.images);
        // Passing FIAPDistinction::none explicitly gives no target row and no work progress.
        if (!c.targetRow) {
            EXPECT_EQ(status.targetProgress, std::nullopt);
            EXPECT_EQ(status.applicationWorkProgress, std::nullopt);
            continue;
        }
        ASSERT_TRUE(status.targetProgress.has_value());
        EXPECT_EQ(status.targetProgress->requirement.distinction, *c.targetRow);
        EXPECT_EQ(status.targetProgress->progressText(), c.targetText);
        // Work progress exists only when a target was passed. AFIAP as an explicit target is
        // reported even when already achieved.
        EXPECT_EQ(status.applicationWorkProgress.has_value(), c.target.has_value());
    }
}

TEST(FiapStatus, TargetCountsQualifyingApplicationWorks)
{
    FiapCareer career;
    const QList<ImageModel *> images = makeImages(career, 25);
    // 100 results over 25 images and 20 countries: every image has 4 results in 4 countries,
    // below AFIAP's five countries per work; give two images a fifth country.
    addResults(career, images, 100, 20);
    // The extra salons have no closing date but a 2024 reference, so these results still count.
    // They give images 0 and 1 five countries and five acceptances each.
    for (int i = 0; i < 2; ++i)
        career.entry(images.at(i), career.salon(u"Extra %1"_s.arg(i), u"Faraway"_s, u"2024/1"_s));

    const FIAPStatus status = FIAPEngine::status(career.entries, FIAPDistinction::afiap);
    ASSERT_TRUE(status.applicationWorkProgress.has_value());
    EXPECT_EQ(status.applicationWorkProgress->requirement,
              (FIAPApplicationWorkRequirement{FIAPDistinction::afiap, 5, 3, 0, 5}));
    // Only those two images reach 3 acceptances in 5 countries.
    EXPECT_EQ(status.applicationWorkProgress->qualifyingWorks, 2);
    const FIAPStatus nfiap = FIAPEngine::status(career.entries, FIAPDistinction::nfiap);
    // NFIAP asks 2 acceptances in 3 countries, and every image has 4 results in 4 countries, so
    // all 25 images qualify.
    EXPECT_EQ(nfiap.applicationWorkProgress->qualifyingWorks, 25);
}

TEST(FiapStatus, CanonicallyEquivalentCountriesCountAsOne)
{
    // Each case lists the country texts of salons entered with one image, and how many distinct
    // countries they must make.
    const struct {
        QStringList countries;
        qint64 count;
    } cases[] = {
        {{u"T\u00FCrkiye"_s, u"Tu\u0308rkiye"_s}, 1},
        {{u"Cura\u00E7ao"_s, u"Curac\u0327ao"_s, u"curacao"_s}, 1},
        {{u"Atlant\u00EFs"_s, u"Atlanti\u0308s"_s}, 1},
        {{u"Atlant\u00EFs"_s, u"Atlantis"_s}, 2},
        {{u"T\u00FCrkiye"_s, u"Turkey"_s, u"Wales"_s}, 2},
    };
    for (const auto &c : cases) {
        FiapCareer career;
        ImageModel *image = career.image(u"Harbour"_s);
        for (const QString &country : c.countries)
            career.entry(image, career.salon(u"Salon in "_s + country, country, u"2025/1"_s));
        const FIAPStatus status = FIAPEngine::status(career.entries);
        const std::string name = c.countries.join(u", "_s).toStdString();
        EXPECT_EQ(status.countryCount(), c.count) << name;
        ASSERT_TRUE(status.targetProgress.has_value());
        // The default target row, NFIAP, sees the same merged country count.
        EXPECT_EQ(status.targetProgress->countries, c.count) << name;
    }
}

TEST(FiapStatus, EveryRowAchievedLeavesNoTarget)
{
    FiapCareer career;
    // 1200 FIAP medals of 300 images from 45 countries achieve all fifteen rows.
    addResults(career, makeImages(career, 300), 1200, 45, u"FIAP Silver Medal"_s);
    const FIAPStatus status = FIAPEngine::status(career.entries);
    EXPECT_EQ(status.currentDistinction, FIAPDistinction::efiapDiamond8);
    EXPECT_EQ(status.targetProgress, std::nullopt);
}

TEST(FiapStatus, CappedAndYearlessResultsAreRecordedButNotCounted)
{
    FiapCareer career;
    ImageModel *capped = career.image(u"Capped"_s);
    ImageModel *plain = career.image(u"Plain"_s);
    // Thirteen results of one image with 2026 references and closing dates. Only ten of them
    // count, and the other three are capped.
    for (int i = 1; i <= 13; ++i)
        career.entry(capped, career.salon(u"C%1"_s.arg(i), u"Wales"_s, u"2026/%1"_s.arg(i), FiapCareer::day(2026, 1, i)));
    // Reference "n/a" with no closing date gives the result no year. It is recorded but not
    // counted, and France therefore adds no country.
    career.entry(plain, career.salon(u"Yearless"_s, u"France"_s, u"n/a"_s));
    // Two results of one image from one country count once as a country and a work.
    SalonModel *spain = career.salon(u"Spain 1"_s, u"Spain"_s, u"2024/1"_s);
    career.entry(plain, spain, u"FIAP Gold Medal"_s);
    // The country has surrounding spaces, yet it matches "Spain" in the country count.
    career.entry(plain, career.salon(u"Spain 2"_s, u" Spain "_s, u"2024/2"_s), u"IAAP Gold Medal"_s);

    // Worked totals: 13 + 1 + 2 = 16 recorded, 10 + 2 = 12 counted, and 3 over the cap + 1
    // yearless = 4 capped.
    const FIAPStatus status = FIAPEngine::status(career.entries);
    EXPECT_EQ(status.recordedRecords.size(), 16);
    EXPECT_EQ(status.records.size(), 12);
    EXPECT_EQ(status.cappedResultCount(), 4);
    EXPECT_EQ(status.records.size() + status.cappedResultCount(), status.recordedRecords.size());
    EXPECT_EQ(status.countryCount(), 2);
    EXPECT_EQ(status.workCount(), 2);
    ASSERT_EQ(status.workEligibility.size(), 2);
    EXPECT_EQ(status.workEligibility.at(0).imageTitle, u"Capped"_s);
    // Plain's one capped record is the yearless result.
    EXPECT_EQ(status.workEligibility.at(1).cappedRecords.size(), 1);

    // Awards: only the FIAP medal counts.
    EXPECT_EQ(FIAPEngine::qualifyingRecords(status.records, FIAPDistinction::efiapDiamond1).size(), 1);
    // Records are in record order: "Capped" before "Plain", each title's results by salon name.
    EXPECT_EQ(status.records.first().imageTitle, u"Capped"_s);
    // "Spain 2" sorts after "Spain 1", so it closes the list.
    EXPECT_EQ(status.records.last().entry->salon()->name(), u"Spain 2"_s);
}

TEST(FiapStatus, QualifyingRecordsFollowTheDistinctionsMetric)
{
    FiapCareer career;
    ImageModel *image = career.image(u"Gull"_s);
    const QStringList results = {u"Acceptance"_s, u"FIAP Ribbon"_s, u"IAAP Gold Medal"_s, u"FIAP Bronze Medal"_s,
                                 u"Trophy"_s, u"FIAP Gold Medal"_s, u"FIAP Silver Medal"_s, u"HM (Honourable Mention)"_s};
    // The first result gets salon S8 and the last S1, so record order by salon name reverses
    // creation order.
    for (qsizetype i = 0; i < results.size(); ++i)
        career.entry(image, career.salon(u"S%1"_s.arg(results.size() - i), u"Wales"_s, u"2025/1"_s), results.at(i));
    const QList<FIAPResultRecord> records = FIAPEngine::status(career.entries).records;

    QStringList awards;
    for (const FIAPResultRecord &record : FIAPEngine::qualifyingRecords(records, FIAPDistinction::efiapDiamond3))
        awards << record.entry->statusValue();
    // Record order: identical titles by salon name (S2 ... S7).
    EXPECT_EQ(awards, (QStringList{u"FIAP Silver Medal"_s, u"FIAP Gold Medal"_s, u"FIAP Bronze Medal"_s, u"FIAP Ribbon"_s}));
    // Platinum is acceptance based, so all eight results qualify, Trophy and HM included.
    EXPECT_EQ(FIAPEngine::qualifyingRecords(records, FIAPDistinction::efiapPlatinum).size(), results.size());
    // none has no row, so nothing qualifies.
    EXPECT_TRUE(FIAPEngine::qualifyingRecords(records, FIAPDistinction::none).isEmpty());
}

TEST(FiapStatus, EveryRecordedResultIsEitherCountedOrCapped)
{
    // A mixed career: years before and after 2026, references without a year, undated salons,
    // excluded entries and several images with many results each.
    FiapCareer career;
    // Seven images; the salon and entry loops below spread results over them with no pattern.
    const QList<ImageModel *> images = makeImages(career, 7);
    QList<SalonModel *> salons;
    const QStringList references = {u"2024/1"_s, u"2026/2"_s, u"2027/3"_s, u"none"_s, u""_s, u"2025/4"_s, u"2028/5"_s};
    for (int i = 0; i < 40; ++i) {
        std::optional<QDateTime> closing;
        // Every sixth salon has no closing date. Every thirteenth lacks FIAP patronage, and salon
        // names repeat every nine.
        if (i % 6 != 0)
            closing = FiapCareer::day(2024 + i % 5, 1 + i % 12, 1 + i % 27);
        salons << career.salon(u"Salon %1"_s.arg(i % 9), u"Country %1"_s.arg(i % 11), references.at(i % references.size()),
                               closing, i % 13 != 0);
    }
    // Rejected and Pending results are mixed in with counted ones.
    const QStringList results = {u"Acceptance"_s, u"FIAP Ribbon"_s, u"Rejected"_s, u"IAAP Ribbon"_s, u"Pending"_s};
    for (int i = 0; i < 400; ++i) {
        const QString title = i % 5 == 0 ? u"image %1"_s.arg(i % 7) : QString();
        career.entry(images.at((i * 7 + i / 3) % images.size()), salons.at((i * 13) % salons.size()),
                     results.at(i % results.size()), title);
    }

    const FIAPAudit audit = FIAPEngine::audit(career.entries);
    // The audit splits every entry into exactly one of included or excluded.
    EXPECT_EQ(audit.includedRecords.size() + audit.excludedRecords.size(), career.entries.size());
    const FIAPStatus status = FIAPEngine::status(career.entries, FIAPDistinction::efiap);
    // Status and audit agree on which results are recorded.
    EXPECT_EQ(status.recordedRecords.size(), audit.includedRecords.size());
    EXPECT_EQ(status.records.size() + status.cappedResultCount(), status.recordedRecords.size());
    QSet<QString> seen;
    for (const FIAPWorkEligibility &work : status.workEligibility) {
        EXPECT_EQ(work.eligibleRecords.size() + work.cappedRecords.size(), work.recordedRecords.size());
        qsizetype fromCappedYears = 0;
        for (const FIAPResultRecord &record : work.eligibleRecords) {
            // A counted record always has a patronage year. Yearless ones can only be capped.
            ASSERT_TRUE(record.patronageYear.has_value());
            if (*record.patronageYear >= 2026)
                ++fromCappedYears;
        }
        // No work counts more than ten results from 2026 or later.
        EXPECT_LE(fromCappedYears, 10);
        for (const FIAPResultRecord &record : work.recordedRecords) {
            EXPECT_EQ(record.imageID, work.imageID);
            // Each record belongs to one work only, and to the work of its own image.
            EXPECT_FALSE(seen.contains(record.id()));
            seen.insert(record.id());
        }
    }
    // Together with the per-work check, this makes the works partition the recorded results.
    EXPECT_EQ(seen.size(), status.recordedRecords.size());
    // The mix is meant to produce some capped results and some validation messages, so these guard
    // that the data reaches those paths.
    EXPECT_GT(status.cappedResultCount(), 0);
    EXPECT_FALSE(audit.validationMessages.isEmpty());
}

QStringList idsOf(const QList<FIAPResultRecord> &records)
{
    QStringList ids;
    for (const FIAPResultRecord &record : records)
        ids << record.id();
    return ids;
}

// Everything a status holds, as text, to compare two statuses.
QStringList describe(const FIAPStatus &status)
{
    QStringList lines = {u"records "_s + idsOf(status.records).join(u',')};
    lines << u"recorded "_s + idsOf(status.recordedRecords).join(u',');
    for (const FIAPWorkEligibility &work : status.workEligibility) {
        // Each work line lists its recorded, eligible and capped ids in order, so any difference
        // in grouping or order changes the text.
        lines << u"work %1 %2: %3 / %4 / %5"_s.arg(
            work.imageID, work.imageTitle, idsOf(work.recordedRecords).join(u','),
            idsOf(work.eligibleRecords).join(u','), idsOf(work.cappedRecords).join(u','));
    }
    lines << rawValue(status.currentDistinction);
    lines << (status.targetProgress ? status.targetProgress->progressText() : u"no target row"_s);
    if (status.applicationWorkProgress)
        lines << u"qualifying works %1"_s.arg(status.applicationWorkProgress->qualifyingWorks);
    return lines;
}

// Everything an audit holds but the messages' new identifiers, as text.
QStringList describe(const FIAPAudit &audit)
{
    QStringList lines = {u"included "_s + idsOf(audit.includedRecords).join(u',')};
    for (const FIAPExcludedRecord &record : audit.excludedRecords)
        lines << u"excluded %1 %2 %3 %4"_s.arg(record.id(), record.imageTitle, record.salonName,
                                               rawValue(record.reason));
    for (const FIAPValidationMessage &message : audit.validationMessages) {
        lines << u"%1 %2 %3 %4: %5"_s.arg(rawValue(message.severity), message.imageID, message.imageTitle,
                                          message.message, message.details.join(u" | "_s));
    }
    return lines;
}

TEST(FiapStatus, StatusAndAuditTogetherGiveWhatEachGivesAlone)
{
    // Titles that differ only in case or accents, salons entered twice with the same image,
    // salon names that differ only in case, years before and after 2026, references without a
    // year, undated salons and every kind of exclusion.
    FiapCareer career;
    const QStringList titles = {u"Dune"_s, u"dune"_s, u"D\u00FCne"_s, u"Harbour"_s, u"HARBOUR"_s, u"Owl"_s};
    QList<ImageModel *> images;
    for (int i = 0; i < 9; ++i)
        images << career.image(titles.at(i % titles.size()));
    const QStringList names = {u"Lux"_s, u"lux"_s, u"Alpha"_s, u"alpha "_s, u"Zenith"_s};
    const QStringList references = {u"2026/1"_s, u"2027/2"_s, u"2024/3"_s,
                                    u"n/a"_s,    u"2026/4"_s, u"2028/5"_s};
    QList<SalonModel *> salons;
    for (int i = 0; i < 30; ++i) {
        std::optional<QDateTime> closing;
        if (i % 7 != 0)
            closing = FiapCareer::day(2024 + i % 4, 1 + i % 3, 1);
        // Every eleventh salon's country is a single space, and salon names differ only in case or
        // a trailing space.
        salons << career.salon(names.at(i % names.size()), i % 11 == 0 ? u" "_s : u"Country %1"_s.arg(i % 6),
                               references.at(i % references.size()), closing, i % 13 != 0);
    }
    const QStringList results = {u"Acceptance"_s, u"FIAP Gold Medal"_s, u"Rejected"_s, u"FIAP Ribbon"_s,
                                 u"Trophy"_s};
    for (int i = 0; i < 600; ++i) {
        const QString submitted = i % 4 == 0 ? titles.at((i / 4) % titles.size()) : QString();
        // Every 97th entry has no image and every 89th has no salon. Entry 0 has neither.
        ImageModel *image = i % 97 == 0 ? nullptr : images.at((i * 5 + i / 7) % images.size());
        SalonModel *salon = i % 89 == 0 ? nullptr : salons.at((i / 2) % salons.size());
        career.entry(image, salon, results.at(i % results.size()), submitted);
    }

    const FIAPAudit audit = FIAPEngine::audit(career.entries);
    // More than two messages, so the first() at 552 is safe and the comparison is not trivially
    // empty.
    ASSERT_GT(audit.validationMessages.size(), 2);
    // No target, explicit none, an acceptance row, an award row and a Diamond row.
    for (const std::optional<FIAPDistinction> target :
         {std::optional<FIAPDistinction>(), std::optional(FIAPDistinction::none),
          std::optional(FIAPDistinction::nfiap), std::optional(FIAPDistinction::efiapBronze),
          std::optional(FIAPDistinction::efiapDiamond6)}) {
        const FIAPStatus status = FIAPEngine::status(career.entries, target);
        const FIAPStatusAndAudit both = FIAPEngine::statusAndAudit(career.entries, target);
        const std::string name = target ? rawValue(*target).toStdString() : "no target";
        EXPECT_EQ(describe(both.status), describe(status)) << name;
        EXPECT_EQ(describe(both.audit), describe(audit)) << name;
        ASSERT_EQ(both.audit.validationMessages.size(), audit.validationMessages.size());
        // Identical contents but different message ids show that the combined call ran its own
        // audit.
        EXPECT_NE(both.audit.validationMessages.first().id, audit.validationMessages.first().id);
    }
}

TEST(FiapStatus, ATargetsWorksAreCountedWithoutReadingTheirPhotographs)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"VelorineV2.store"_s);
    // A 4096-byte thumbnail, so loading it would be visible through isThumbnailLoaded.
    const QByteArray photograph(4096, 'p');
    {
        StoreError error;
        const std::unique_ptr<ModelContainer> container = ModelContainer::open(path, &error);
        ASSERT_TRUE(container) << error.description().toStdString();
        ModelContext &context = container->mainContext();
        const auto image =
            ImageModel::create({.id = u"IMG-1"_s, .title = u"Harbour"_s, .thumbnailData = photograph});
        context.insert(image);
        for (int i = 0; i < 3; ++i) {
            const auto salon = SalonModel::create({.id = u"SAL-%1"_s.arg(i),
                                                   .name = u"Salon %1"_s.arg(i),
                                                   .countryValue = u"Country %1"_s.arg(i),
                                                   .hasFIAPPatronage = true,
                                                   .fiapReference = u"2025/%1"_s.arg(i),
                                                   .iaapTypeValue = u"International"_s});
            context.insert(salon);
            // No entry date is set; each year comes from the salon's 2025 reference.
            context.insert(EntryModel::create({.id = u"ENT-%1"_s.arg(i),
                                               .entryClassValue = u"Open Colour"_s,
                                               .statusValue = u"Acceptance"_s,
                                               .imageTypeValue = u"PI"_s,
                                               .image = image.get(),
                                               .salon = salon.get()}));
        }
        // save returns nullopt when it succeeds.
        ASSERT_EQ(context.save(), std::nullopt);
    }

    StoreError error;
    const std::unique_ptr<ModelContainer> container = ModelContainer::open(path, &error);
    ASSERT_TRUE(container) << error.description().toStdString();
    const QList<EntryModel *> entries = container->mainContext().fetchEntries();
    const ImageModel *image = container->mainContext().fetchImages().first();
    // The precondition that makes the later checks meaningful: fetching the image did not load its
    // thumbnail.
    ASSERT_FALSE(image->isThumbnailLoaded());

    const FIAPStatus status = FIAPEngine::status(entries, FIAPDistinction::nfiap);
    ASSERT_TRUE(status.applicationWorkProgress.has_value());
    // Three acceptances in three countries for the one image meet NFIAP's 2-in-3 work rule.
    EXPECT_EQ(status.applicationWorkProgress->qualifyingWorks, 1);
    const FIAPStatusAndAudit both = FIAPEngine::statusAndAudit(entries, FIAPDistinction::nfiap);
    EXPECT_EQ(both.status.applicationWorkProgress, status.applicationWorkProgress);
    EXPECT_FALSE(image->isThumbnailLoaded());

    // The works themselves, listed for the photographer to choose from, name the image whose
    // photograph the views draw through the thumbnail cache, and read none of it.
    const QList<FIAPApplicationEligibleWork> works =
        FIAPEngine::applicationEligibleWorks(FIAPDistinction::nfiap, status.records);
    ASSERT_EQ(works.size(), 1);
    // Pointer identity: the work names the fetched image itself.
    EXPECT_EQ(works.first().image, image);
    EXPECT_FALSE(image->isThumbnailLoaded());
}

} // namespace
