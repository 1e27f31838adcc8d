/*
 * Checks which works FIAPEngine::applicationEligibleWorks reports for a target distinction. Each
 * test builds a fresh FiapCareer, adds images whose results come from separate salons, and passes
 * the entries through FIAPEngine::status to get the records the engine counts. The returned works
 * are then compared on their counts, metric, requirement, order and chosen title or image.
 * eligibleWork is also called directly on hand-ordered record lists, to show that a work's title
 * and image come from the first record it is given.
 */
#include <gtest/gtest.h>

#include "FiapCareer.h"
#include "engines/FIAPEngine.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// One image with results given as (result, country) pairs, each from its own 2025 salon.
ImageModel *addWork(FiapCareer &career, const QString &title, const QList<std::pair<QString, QString>> &results)
{
    // Every pair gets its own salon, named after its country and given a 2025 reference. A country
    // that repeats therefore yields distinct salons sharing the same country text.
    ImageModel *image = career.image(title);
    for (const auto &[result, country] : results) {
        SalonModel *salon = career.salon(u"Salon in %1"_s.arg(country), country, u"2025/1"_s);
        career.entry(image, salon, result);
    }
    return image;
}

// Takes status().records rather than the audit's included records, so results removed by the
// per-work cap are never counted here.
QList<FIAPResultRecord> recordsOf(const FiapCareer &career)
{
    return FIAPEngine::status(career.entries).records;
}

TEST(FiapApplicationWorks, PerWorkMinimumsDecideWhichWorksQualify)
{
    const QString accepted = u"Acceptance"_s;
    const QString ribbon = u"FIAP Ribbon"_s;
    const QString medal = u"FIAP Gold Medal"_s;
    const QString iaap = u"IAAP Gold Medal"_s;
    // counts holds the expected (qualifying results, qualifying countries) for the one listed
    // work; nullopt means the work must not be listed at all.
    struct Case {
        QString name;
        FIAPDistinction target;
        QList<std::pair<QString, QString>> results;
        std::optional<std::pair<qint64, qint64>> counts;
        FIAPRequirementResultMetric metric;
    };
    // The cases mark the thresholds. Three acceptances from three countries make NFIAP, but five
    // from only A and B do not. For EFIAP/b one ribbon is too few awards, while five awards from
    // five countries qualify with the awards metric. IAAP Gold counts as an acceptance for AFIAP
    // and EFIAP but never as an award for EFIAP/b. Four medals fall short where Diamond 6 needs
    // more. The two Atlantïs spellings give 4 results but only 3 countries.
    const QList<Case> cases = {
        {u"three countries"_s, FIAPDistinction::nfiap, {{accepted, u"A"_s}, {accepted, u"B"_s}, {accepted, u"C"_s}},
         std::pair<qint64, qint64>{3, 3}, FIAPRequirementResultMetric::acceptances},
        {u"two countries"_s, FIAPDistinction::nfiap,
         {{accepted, u"A"_s}, {accepted, u"B"_s}, {accepted, u"A"_s}, {accepted, u"B"_s}, {accepted, u"A"_s}},
         std::nullopt, FIAPRequirementResultMetric::acceptances},
        {u"one award"_s, FIAPDistinction::efiapBronze,
         {{ribbon, u"A"_s}, {accepted, u"B"_s}, {accepted, u"C"_s}, {accepted, u"D"_s}, {accepted, u"E"_s}},
         std::nullopt, FIAPRequirementResultMetric::awards},
        {u"five awards"_s, FIAPDistinction::efiapBronze,
         {{ribbon, u"A"_s}, {medal, u"B"_s}, {medal, u"C"_s}, {u"FIAP Silver Medal"_s, u"D"_s}, {u"FIAP Bronze Medal"_s, u"E"_s}},
         std::pair<qint64, qint64>{5, 5}, FIAPRequirementResultMetric::awards},
        {u"iaap for afiap"_s, FIAPDistinction::afiap,
         {{iaap, u"A"_s}, {iaap, u"B"_s}, {iaap, u"C"_s}, {iaap, u"D"_s}, {iaap, u"E"_s}},
         std::pair<qint64, qint64>{5, 5}, FIAPRequirementResultMetric::acceptances},
        {u"iaap for efiap"_s, FIAPDistinction::efiap,
         {{iaap, u"A"_s}, {iaap, u"B"_s}, {iaap, u"C"_s}, {iaap, u"D"_s}, {medal, u"E"_s}},
         std::pair<qint64, qint64>{5, 5}, FIAPRequirementResultMetric::acceptances},
        {u"iaap for efiap/b"_s, FIAPDistinction::efiapBronze,
         {{iaap, u"A"_s}, {iaap, u"B"_s}, {iaap, u"C"_s}, {iaap, u"D"_s}, {iaap, u"E"_s}},
         std::nullopt, FIAPRequirementResultMetric::awards},
        {u"two awards each"_s, FIAPDistinction::efiapDiamond1,
         {{medal, u"A"_s}, {medal, u"B"_s}, {medal, u"C"_s}, {medal, u"D"_s}, {medal, u"E"_s}, {accepted, u"F"_s}},
         std::pair<qint64, qint64>{5, 5}, FIAPRequirementResultMetric::awards},
        // Five results from four real countries, "Türkiye" spelt precomposed and decomposed.
        {u"one country in two spellings"_s, FIAPDistinction::afiap,
         {{accepted, u"T\u00FCrkiye"_s}, {accepted, u"Tu\u0308rkiye"_s}, {accepted, u"Wales"_s}, {accepted, u"Spain"_s},
          {accepted, u"Chile"_s}},
         std::nullopt, FIAPRequirementResultMetric::acceptances},
        {u"typed country in two spellings"_s, FIAPDistinction::nfiap,
         {{accepted, u"Atlant\u00EFs"_s}, {accepted, u"Atlanti\u0308s"_s}, {accepted, u"Wales"_s}, {accepted, u"Spain"_s}},
         std::pair<qint64, qint64>{4, 3}, FIAPRequirementResultMetric::acceptances},
        {u"three awards needed"_s, FIAPDistinction::efiapDiamond6,
         {{medal, u"A"_s}, {medal, u"B"_s}, {medal, u"C"_s}, {medal, u"D"_s}, {accepted, u"E"_s}},
         std::nullopt, FIAPRequirementResultMetric::awards},
    };
    // A new career per case keeps each case's entries, images and salons apart from the others.
    for (const Case &c : cases) {
        FiapCareer career;
        ImageModel *image = addWork(career, u"Work"_s, c.results);
        const QList<FIAPApplicationEligibleWork> works = FIAPEngine::applicationEligibleWorks(c.target, recordsOf(career));
        // With no expected counts the list must be empty; the remaining checks would read
        // works.first() and so are skipped.
        if (!c.counts) {
            EXPECT_TRUE(works.isEmpty()) << c.name.toStdString();
            continue;
        }
        // ASSERT rather than EXPECT, so that works.first() is never reached on an empty list.
        ASSERT_EQ(works.size(), 1) << c.name.toStdString();
        const FIAPApplicationEligibleWork &work = works.first();
        EXPECT_EQ(work.id(), image->id());
        EXPECT_EQ(work.qualifyingResultCount, c.counts->first) << c.name.toStdString();
        EXPECT_EQ(work.qualifyingCountryCount, c.counts->second) << c.name.toStdString();
        EXPECT_EQ(work.resultMetric, c.metric);
        // The work carries the same requirement the engine reports for its target; dereferencing
        // assumes applicationWorkRequirement has a value for every target used above.
        EXPECT_EQ(work.requirement, *FIAPEngine::applicationWorkRequirement(c.target));
    }
}

// No target lists nothing even for a work that would make NFIAP, and eligibleWork given no records
// returns nullopt rather than an empty work.
TEST(FiapApplicationWorks, NoTargetGivesNoWorks)
{
    FiapCareer career;
    addWork(career, u"Work"_s, {{u"Acceptance"_s, u"A"_s}, {u"Acceptance"_s, u"B"_s}, {u"Acceptance"_s, u"C"_s}});
    EXPECT_TRUE(FIAPEngine::applicationEligibleWorks(FIAPDistinction::none, recordsOf(career)).isEmpty());
    EXPECT_EQ(FIAPEngine::eligibleWork({}, *FIAPEngine::applicationWorkRequirement(FIAPDistinction::nfiap)), std::nullopt);
}

// Works come out ordered by title. The two works titled Owl have no fixed order between them, so
// they are compared as a set of ids.
TEST(FiapApplicationWorks, WorksAreOrderedByTitleAndSameTitlesBothAppear)
{
    FiapCareer career;
    const QList<std::pair<QString, QString>> three = {
        {u"Acceptance"_s, u"A"_s}, {u"Acceptance"_s, u"B"_s}, {u"Acceptance"_s, u"C"_s}};
    ImageModel *zebra = addWork(career, u"zebra"_s, three);
    ImageModel *first = addWork(career, u"Owl"_s, three);
    ImageModel *second = addWork(career, u"Owl"_s, three);
    ImageModel *apple = addWork(career, u"Apple"_s, three);
    const QList<FIAPApplicationEligibleWork> works =
        FIAPEngine::applicationEligibleWorks(FIAPDistinction::nfiap, recordsOf(career));
    ASSERT_EQ(works.size(), 4);
    EXPECT_EQ(works.at(0).imageID, apple->id());
    EXPECT_EQ(works.at(3).imageID, zebra->id());
    EXPECT_EQ((QSet<QString>{works.at(1).imageID, works.at(2).imageID}), (QSet<QString>{first->id(), second->id()}));
}

TEST(FiapApplicationWorks, FirstRecordGivesTitleAndThumbnail)
{
    FiapCareer career;
    // The second argument gives this image picture data, which the bare career below leaves out.
    ImageModel *image = career.image(u"Master"_s, QByteArray("PNGDATA"));
    const QStringList titles = {u"Evening"_s, u"Dusk"_s, u"Dusk"_s};
    const QStringList countries = {u"A"_s, u"B"_s, u"C"_s};
    for (qsizetype i = 0; i < titles.size(); ++i)
        career.entry(image, career.salon(u"S%1"_s.arg(i), countries.at(i), u"2025/1"_s), u"Acceptance"_s, titles.at(i));

    // Audit records are sorted by title, so both Dusk records precede the Evening one here.
    QList<FIAPResultRecord> records = FIAPEngine::audit(career.entries).includedRecords;
    // In record order "Dusk" comes first; given in entry order, "Evening" does.
    const auto byRecordOrder = FIAPEngine::eligibleWork(records, *FIAPEngine::applicationWorkRequirement(FIAPDistinction::nfiap));
    ASSERT_TRUE(byRecordOrder.has_value());
    EXPECT_EQ(byRecordOrder->imageTitle, u"Dusk"_s);
    // stable_partition moves the Evening record to the front and keeps the others in their order,
    // as though the records were given in entry order.
    std::stable_partition(records.begin(), records.end(),
                          [](const FIAPResultRecord &record) { return record.imageTitle == u"Evening"_s; });
    const auto byEntryOrder = FIAPEngine::eligibleWork(records, *FIAPEngine::applicationWorkRequirement(FIAPDistinction::nfiap));
    ASSERT_TRUE(byEntryOrder.has_value());
    EXPECT_EQ(byEntryOrder->imageTitle, u"Evening"_s);
    EXPECT_EQ(byEntryOrder->image, image);

    // A work whose image was made without picture data still points back at that image model.
    FiapCareer bare;
    const ImageModel *bareImage =
        addWork(bare, u"Bare"_s, {{u"Acceptance"_s, u"A"_s}, {u"Acceptance"_s, u"B"_s}, {u"Acceptance"_s, u"C"_s}});
    const QList<FIAPApplicationEligibleWork> works = FIAPEngine::applicationEligibleWorks(FIAPDistinction::nfiap, recordsOf(bare));
    ASSERT_EQ(works.size(), 1);
    EXPECT_EQ(works.first().image, bareImage);
}

} // namespace
