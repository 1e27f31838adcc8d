#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "store/ModelContainer.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/shared/DistinctionsSummaryAhead.h"

using namespace Qt::Literals::StringLiterals;

namespace summaryAhead {

using Records = DistinctionsSummaryAhead::Records;

// A store of two images, two salons and one accepted entry, with defaults of its own.
class SummaryAheadTest : public testing::Test
{
protected:
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(u"defaults.conf"_s)};
    std::unique_ptr<ModelContainer> container =
        ModelContainer::open(folder.filePath(u"VelorineV2.store"_s), nullptr);
    ImageModel *dawn = nullptr;
    SalonModel *march = nullptr;
    EntryModel *entry = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(container);
        const QDateTime when(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        auto image = ImageModel::create({.id = u"IMG-DAWN"_s, .title = u"Dawn"_s, .dateAdded = when});
        auto other = ImageModel::create({.id = u"IMG-DUSK"_s, .title = u"Dusk"_s, .dateAdded = when});
        auto salon = SalonModel::create({.id = u"SAL-MARCH"_s,
                                         .name = u"March"_s,
                                         .countryValue = u"France"_s,
                                         .closingDate = when,
                                         .hasFIAPPatronage = true});
        auto april =
            SalonModel::create({.id = u"SAL-APRIL"_s, .name = u"April"_s, .countryValue = u"Spain"_s});
        auto accepted = EntryModel::create({.id = u"ENT-DAWN"_s,
                                            .submittedTitle = u"Dawn"_s,
                                            .entryClassValue = u"Nature"_s,
                                            .statusValue = u"Acceptance"_s,
                                            .imageTypeValue = u"PI"_s,
                                            .entryDate = when,
                                            .image = image.get(),
                                            .salon = salon.get()});
        dawn = image.get();
        march = salon.get();
        entry = accepted.get();
        context().insert(image);
        context().insert(other);
        context().insert(salon);
        context().insert(april);
        context().insert(accepted);
        ASSERT_FALSE(context().save());
    }

    ModelContext &context() { return container->mainContext(); }
    Records current() { return DistinctionsSummaryAhead::currentRecords(container.get(), &defaults); }
};

TEST_F(SummaryAheadTest, TheSummaryMadeAheadIsTakenOnceWhileNothingChanged)
{
    DistinctionsSummaryAhead ahead(container.get(), &defaults);
    ahead.prepare();
    ASSERT_TRUE(ahead.prepared());
    const auto evaluation = ahead.prepared()->fiapEvaluation;

    std::optional<DistinctionsSummary> taken = ahead.take(current());
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->fiapEvaluation, evaluation);
    EXPECT_EQ(taken->masterImages, 2);
    EXPECT_EQ(taken->salons, 2);
    EXPECT_EQ(taken->acceptances, 1);
    // Given once.
    EXPECT_FALSE(ahead.prepared());
    EXPECT_FALSE(ahead.take(current()));
}

TEST_F(SummaryAheadTest, NothingIsMadeOrTakenWhileAChangeIsPendingAndASaveOrRollbackLetsItGo)
{
    DistinctionsSummaryAhead ahead(container.get(), &defaults);
    march->setName(u"Early March"_s);
    ahead.prepare();
    EXPECT_FALSE(ahead.prepared());
    context().rollback();
    ahead.prepare();
    EXPECT_TRUE(ahead.prepared());

    // Made, then a change left pending: the lists are the same, the records are not.
    entry->setStatusValue(u"Not Accepted"_s);
    EXPECT_FALSE(ahead.take(current()));
    EXPECT_FALSE(ahead.prepared());
    context().rollback();

    for (const bool saving : {true, false}) {
        SCOPED_TRACE(saving ? "saved" : "rolled back");
        ahead.prepare();
        ASSERT_TRUE(ahead.prepared());
        dawn->setNotes(u"Printed at A3"_s);
        if (saving)
            ASSERT_FALSE(context().save());
        else
            context().rollback();
        EXPECT_FALSE(ahead.prepared());
    }
}

TEST_F(SummaryAheadTest, AChangeOfAnyMemberOfTheInputOrOfTheImagesMakesTheSummaryStale)
{
    // Every member of what the summary is made of, changed one at a time. The binding names each
    // member of the input, so that it stops compiling when one is added or taken away: a new
    // member then needs its change here too.
    auto otherSalon = SalonModel::create({.id = u"SAL-OTHER"_s, .name = u"Other"_s});
    auto otherEntry = EntryModel::create({.id = u"ENT-OTHER"_s, .statusValue = u"Pending"_s});
    auto otherImage = ImageModel::create({.id = u"IMG-OTHER"_s, .title = u"Other"_s});
    const auto member = [](int which) {
        return [which](DistinctionsSummaryInput &input, SalonModel *salon, EntryModel *entry) {
            auto &[imageCount, salons, entries, awardedFIAPDistinction, firstFIAPApplicationTarget] = input;
            switch (which) {
            case 0: ++imageCount; break;
            case 1: salons.append(salon); break;
            case 2: entries.append(entry); break;
            case 3: awardedFIAPDistinction += u" and more"_s; break;
            case 4: firstFIAPApplicationTarget += u" and more"_s; break;
            }
        };
    };
    struct Change {
        const char *member;
        std::function<void(Records &)> apply;
    };
    QList<Change> changes{{"images", [&](Records &records) { records.images.append(otherImage.get()); }},
                          {"images in another order", [](Records &records) {
                               std::swap(records.images.first(), records.images.last());
                           }}};
    const char *names[] = {"imageCount", "salons", "entries", "awardedFIAPDistinctionRawValue",
                           "firstFIAPApplicationTargetRawValue"};
    for (int which = 0; which < 5; ++which) {
        changes.append({names[which], [&, change = member(which)](Records &records) {
                            change(records.input, otherSalon.get(), otherEntry.get());
                        }});
    }
    changes.append({"salons in another order", [](Records &records) {
                        std::swap(records.input.salons.first(), records.input.salons.last());
                    }});

    DistinctionsSummaryAhead ahead(container.get(), &defaults);
    for (const Change &change : changes) {
        SCOPED_TRACE(change.member);
        Records records = current();
        change.apply(records);
        ASSERT_NE(records, current());
        ahead.prepare();
        ASSERT_TRUE(ahead.prepared());
        EXPECT_FALSE(ahead.take(records));
        EXPECT_FALSE(ahead.prepared());
        // The same records as read now still take it.
        ahead.prepare();
        EXPECT_TRUE(ahead.take(current()));
    }
}

TEST_F(SummaryAheadTest, AStoredFIAPSettingIsReadIntoTheInputAndWithoutDefaultsTheFallbacksAre)
{
    PhotographerSettings::awardedFIAPDistinction.write(defaults, u"Artist FIAP (AFIAP)"_s);
    EXPECT_EQ(current().input.awardedFIAPDistinctionRawValue, u"Artist FIAP (AFIAP)"_s);
    const Records fallbacks = DistinctionsSummaryAhead::currentRecords(container.get(), nullptr);
    EXPECT_EQ(fallbacks.input.awardedFIAPDistinctionRawValue,
              PhotographerSettings::awardedFIAPDistinction.fallback());
    EXPECT_EQ(fallbacks.input.firstFIAPApplicationTargetRawValue,
              PhotographerSettings::firstFIAPApplicationTarget.fallback());
    EXPECT_EQ(fallbacks.input.imageCount, 2);

    // Without a store nothing is read and nothing is made.
    DistinctionsSummaryAhead alone(nullptr, &defaults);
    alone.prepare();
    EXPECT_FALSE(alone.prepared());
    EXPECT_TRUE(DistinctionsSummaryAhead::currentRecords(nullptr, &defaults).input.entries.isEmpty());
}

} // namespace summaryAhead
