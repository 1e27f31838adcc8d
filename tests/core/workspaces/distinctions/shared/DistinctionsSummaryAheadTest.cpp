/*
 * Tests DistinctionsSummaryAhead, which makes a DistinctionsSummary without blocking the caller
 * and hands it over only against records equal to those it was made from. Each fixture owns a
 * temporary folder that holds both a UserDefaults file and a store opened inside it.
 * SummaryAheadTest seeds a few records, and CareerSummaryAheadTest restores a large generated
 * career. Most tests follow one cycle: prepare(), wait until isPreparing() is false, read
 * prepared(), then take() with the records current() reads now. Pending edits, saves, rollbacks
 * and settings writes are each shown to drop or block the summary, and results are compared field
 * by field with DistinctionsSummary::make run over the same input.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "CareerGenerator.h"
#include "backup/SalonDatabaseBackupManager.h"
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

// Asks for the summary and waits until the work beside the records has ended.
void prepareAndWait(DistinctionsSummaryAhead &ahead)
{
    ahead.prepare();
    // The wait is capped at sixty seconds. EXPECT rather than ASSERT records a timeout but lets
    // the caller's later checks still run and report.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ahead.isPreparing(); }, 60000));
}

// A store of its own, with defaults of its own.
class StoreTest : public testing::Test
{
protected:
    // The folder is declared first, so it exists before the defaults file and the store are opened
    // inside it, and it is removed only after both are destroyed.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(u"defaults.conf"_s)};
    // open() can give no container, so each SetUp asserts on it before any test touches the
    // context.
    std::unique_ptr<ModelContainer> container =
        ModelContainer::open(folder.filePath(u"VelorineV2.store"_s), nullptr);

    ModelContext &context() { return container->mainContext(); }
    // These are the records as read now, with the fixture's own defaults. Tests pass them to
    // take() to stand for the records that are current.
    Records current() { return DistinctionsSummaryAhead::currentRecords(container.get(), &defaults); }
};

// A store of two images, two salons and one accepted entry.
class SummaryAheadTest : public StoreTest
{
protected:
    // Handles kept from SetUp so tests can edit the very objects that were inserted into the
    // context.
    ImageModel *dawn = nullptr;
    SalonModel *march = nullptr;
    EntryModel *entry = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(container);
        const QDateTime when(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        auto image = ImageModel::create({.id = u"IMG-DAWN"_s, .title = u"Dawn"_s, .dateAdded = when});
        // Dusk has no entry, so the summary counts two master images but only one acceptance.
        auto other = ImageModel::create({.id = u"IMG-DUSK"_s, .title = u"Dusk"_s, .dateAdded = when});
        auto salon = SalonModel::create({.id = u"SAL-MARCH"_s,
                                         .name = u"March"_s,
                                         .countryValue = u"France"_s,
                                         .closingDate = when,
                                         .hasFIAPPatronage = true});
        // April has no entries and no closing date, yet it still counts towards the two salons.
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
        // save() gives an empty result on success, so the assertion fails only when saving reports
        // an error.
        ASSERT_FALSE(context().save());
    }
};

TEST_F(SummaryAheadTest, TheSummaryMadeAheadIsTakenOnceWhileNothingChanged)
{
    DistinctionsSummaryAhead ahead(container.get(), &defaults);
    prepareAndWait(ahead);
    ASSERT_TRUE(ahead.prepared());
    // The evaluation is copied before take(), because a successful take clears prepared().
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
    // A pending, unsaved edit makes prepare() end without a summary.
    march->setName(u"Early March"_s);
    prepareAndWait(ahead);
    EXPECT_FALSE(ahead.prepared());
    // Rolling back discards the edit, so the next prepare() does produce one.
    context().rollback();
    prepareAndWait(ahead);
    EXPECT_TRUE(ahead.prepared());

    // Made, then a change left pending: the lists are the same, the records are not.
    entry->setStatusValue(u"Not Accepted"_s);
    // A failed take also drops the summary that was prepared, as the next line checks.
    EXPECT_FALSE(ahead.take(current()));
    EXPECT_FALSE(ahead.prepared());
    context().rollback();

    for (const bool saving : {true, false}) {
        SCOPED_TRACE(saving ? "saved" : "rolled back");
        prepareAndWait(ahead);
        ASSERT_TRUE(ahead.prepared());
        dawn->setNotes(u"Printed at A3"_s);
        if (saving)
            ASSERT_FALSE(context().save());
        else
            context().rollback();
        // This is checked straight after save() or rollback() returns, with no waiting, so either
        // call drops the prepared summary at once.
        EXPECT_FALSE(ahead.prepared());
    }
}

TEST_F(SummaryAheadTest, AChangeOfAnyMemberOfTheInputOrOfTheImagesMakesTheSummaryStale)
{
    // Every member of what the summary is made of, changed one at a time. The binding names each
    // member of the input, so that it stops compiling when one is added or taken away: a new
    // member then needs its change here too.
    auto otherSalon = SalonModel::create({.id = u"SAL-OTHER"_s, .name = u"Other"_s});
    // These objects are never inserted; they only serve as extra members appended to the copied
    // records.
    auto otherEntry = EntryModel::create({.id = u"ENT-OTHER"_s, .statusValue = u"Pending"_s});
    auto otherImage = ImageModel::create({.id = u"IMG-OTHER"_s, .title = u"Other"_s});
    // member(which) changes the input member at position which. Its order matches names[] and the
    // structured binding below.
    const auto member = [](int which) {
        return [which](DistinctionsSummaryInput &input, SalonModel *salon, EntryModel *entry) {
            auto &[imageCount, salons, entries, awardedFIAPDistinction, firstFIAPApplicationTarget] = input;
            switch (which) {
            // Each case makes the copy differ from current() in exactly one field, whether by a
            // count, by a list grown by one, or by text appended to a raw value.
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
    // The two image changes act on records.images, outside the summary input.
    QList<Change> changes{{"images", [&](Records &records) { records.images.append(otherImage.get()); }},
                          {"images in another order", [](Records &records) {
                               // With two images, swapping the first and last makes them trade
                               // places, so the records compare unequal even though the same
                               // images remain.
                               std::swap(records.images.first(), records.images.last());
                           }}};
    const char *names[] = {"imageCount", "salons", "entries", "awardedFIAPDistinctionRawValue",
                           "firstFIAPApplicationTargetRawValue"};
    for (int which = 0; which < 5; ++which) {
        // The change for each member is captured by value. The fixture objects it appends are
        // captured by reference and outlive the loop.
        changes.append({names[which], [&, change = member(which)](Records &records) {
                            change(records.input, otherSalon.get(), otherEntry.get());
                        }});
    }
    changes.append({"salons in another order", [](Records &records) {
                        // With two salons the swap changes only their order, which is enough to
                        // make the records differ.
                        std::swap(records.input.salons.first(), records.input.salons.last());
                    }});

    DistinctionsSummaryAhead ahead(container.get(), &defaults);
    for (const Change &change : changes) {
        SCOPED_TRACE(change.member);
        Records records = current();
        change.apply(records);
        // This guards against a change that leaves the records equal, which would make the failed
        // take below prove nothing.
        ASSERT_NE(records, current());
        prepareAndWait(ahead);
        ASSERT_TRUE(ahead.prepared());
        EXPECT_FALSE(ahead.take(records));
        EXPECT_FALSE(ahead.prepared());
        // The same records as read now still take it.
        prepareAndWait(ahead);
        // Taking the summary with unchanged records shows that the refusal above came from the
        // change alone.
        EXPECT_TRUE(ahead.take(current()));
    }
}

TEST_F(SummaryAheadTest, AStoredFIAPSettingIsReadIntoTheInputAndWithoutDefaultsTheFallbacksAre)
{
    // A write through the fixture's defaults shows up in current() straight away.
    PhotographerSettings::awardedFIAPDistinction.write(defaults, u"Artist FIAP (AFIAP)"_s);
    EXPECT_EQ(current().input.awardedFIAPDistinctionRawValue, u"Artist FIAP (AFIAP)"_s);
    // With null defaults each FIAP raw value is the setting's fallback, while the image count is
    // still read from the store (two).
    const Records fallbacks = DistinctionsSummaryAhead::currentRecords(container.get(), nullptr);
    EXPECT_EQ(fallbacks.input.awardedFIAPDistinctionRawValue,
              PhotographerSettings::awardedFIAPDistinction.fallback());
    EXPECT_EQ(fallbacks.input.firstFIAPApplicationTargetRawValue,
              PhotographerSettings::firstFIAPApplicationTarget.fallback());
    EXPECT_EQ(fallbacks.input.imageCount, 2);

    // Without a store nothing is read and nothing is made.
    DistinctionsSummaryAhead alone(nullptr, &defaults);
    prepareAndWait(alone);
    EXPECT_FALSE(alone.prepared());
    EXPECT_TRUE(DistinctionsSummaryAhead::currentRecords(nullptr, &defaults).input.entries.isEmpty());
}


// What a FIAP record says, with the entry it names.
QString recordText(const FIAPResultRecord &record)
{
    // The entry's address is printed in hex, so two records match only when they point to the same
    // EntryModel object, not merely an equal one. A missing patronage year is shown as "-".
    return QStringList{QString::number(quintptr(record.entry), 16), record.imageID, record.imageTitle,
                       record.country.rawValue(), record.patronageReference,
                       record.patronageYear ? QString::number(*record.patronageYear) : u"-"_s}
        .join(u" | "_s);
}

// Turning each record into one text lets a whole list, order included, be compared in a single
// EXPECT_EQ.
QStringList recordTexts(const QList<FIAPResultRecord> &records)
{
    QStringList texts;
    for (const FIAPResultRecord &record : records)
        texts.append(recordText(record));
    return texts;
}

// Every figure and text of two summaries, and every record of their FIAP evaluations with the
// entry it names.
void expectSameSummary(const DistinctionsSummary &beside, const DistinctionsSummary &here)
{
    EXPECT_EQ(beside.statusTexts, here.statusTexts);
    EXPECT_EQ(beside.figureTexts, here.figureTexts);
    EXPECT_EQ(beside.masterImages, here.masterImages);
    EXPECT_EQ(beside.salons, here.salons);
    EXPECT_EQ(beside.entries, here.entries);
    EXPECT_EQ(beside.judged, here.judged);
    EXPECT_EQ(beside.acceptances, here.acceptances);
    EXPECT_EQ(beside.awards, here.awards);
    EXPECT_EQ(beside.countries, here.countries);
    EXPECT_EQ(beside.successRateText, here.successRateText);
    // Sizes are asserted before the index loop, so a mismatch stops the helper before it reads
    // past the shorter list.
    ASSERT_EQ(beside.honours.size(), here.honours.size());
    for (qsizetype index = 0; index < here.honours.size(); ++index) {
        EXPECT_EQ(beside.honours[index].name, here.honours[index].name);
        EXPECT_EQ(beside.honours[index].lines, here.honours[index].lines);
    }
    // Both evaluations must exist before they are dereferenced below.
    ASSERT_TRUE(beside.fiapEvaluation && here.fiapEvaluation);
    EXPECT_EQ(beside.fiapEvaluation->target, here.fiapEvaluation->target);
    const FIAPStatus &a = beside.fiapEvaluation->evaluated.status;
    const FIAPStatus &b = here.fiapEvaluation->evaluated.status;
    EXPECT_EQ(recordTexts(a.records), recordTexts(b.records));
    EXPECT_EQ(recordTexts(a.recordedRecords), recordTexts(b.recordedRecords));
    ASSERT_EQ(a.workEligibility.size(), b.workEligibility.size());
    for (qsizetype index = 0; index < b.workEligibility.size(); ++index) {
        const FIAPWorkEligibility &x = a.workEligibility[index];
        const FIAPWorkEligibility &y = b.workEligibility[index];
        // ID and title are joined into one string, so a mismatch in either fails a single check.
        EXPECT_EQ(x.imageID + x.imageTitle, y.imageID + y.imageTitle);
        EXPECT_EQ(recordTexts(x.recordedRecords), recordTexts(y.recordedRecords));
        EXPECT_EQ(recordTexts(x.eligibleRecords), recordTexts(y.eligibleRecords));
        EXPECT_EQ(recordTexts(x.cappedRecords), recordTexts(y.cappedRecords));
    }
    EXPECT_EQ(a.currentDistinction, b.currentDistinction);
    EXPECT_EQ(a.targetProgress, b.targetProgress);
    EXPECT_EQ(a.applicationWorkProgress, b.applicationWorkProgress);
    const FIAPAudit &c = beside.fiapEvaluation->evaluated.audit;
    const FIAPAudit &d = here.fiapEvaluation->evaluated.audit;
    EXPECT_EQ(recordTexts(c.includedRecords), recordTexts(d.includedRecords));
    ASSERT_EQ(c.excludedRecords.size(), d.excludedRecords.size());
    for (qsizetype index = 0; index < d.excludedRecords.size(); ++index) {
        const FIAPExcludedRecord &x = c.excludedRecords[index];
        const FIAPExcludedRecord &y = d.excludedRecords[index];
        // Entry pointers are compared directly: excluded records must name the same stored entry.
        EXPECT_EQ(x.entry, y.entry);
        EXPECT_EQ(x.imageTitle + u'|' + x.salonName, y.imageTitle + u'|' + y.salonName);
        EXPECT_EQ(x.reason, y.reason);
    }
    ASSERT_EQ(c.validationMessages.size(), d.validationMessages.size());
    for (qsizetype index = 0; index < d.validationMessages.size(); ++index) {
        const FIAPValidationMessage &x = c.validationMessages[index];
        const FIAPValidationMessage &y = d.validationMessages[index];
        EXPECT_EQ(x.severity, y.severity);
        // The ID, title and message are put ahead of the details, so the whole message is compared
        // as one list.
        EXPECT_EQ(QStringList({x.imageID, x.imageTitle, x.message}) + x.details,
                  QStringList({y.imageID, y.imageTitle, y.message}) + y.details);
    }
}

// A career of several slices of each class of record, stored.
class CareerSummaryAheadTest : public StoreTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(container);
        // The generated career is restored into the main context. restore() gives an empty value
        // on success and a failure carrying a description otherwise.
        const auto failure = SalonDatabaseBackupManager::restore(
            CareerGenerator::generate({.entries = 7000, .images = 2300, .seed = 5}), context());
        ASSERT_FALSE(failure) << failure->description().toStdString();
        context().loadAllEntries();
    }
};

TEST_F(CareerSummaryAheadTest, TheSummaryMadeBesideTheRecordsIsTheOneMadeOverThemAndNamesTheRecordsThemselves)
{
    // Towards the next target of each stored FIAP distinction: every requirement's counts and
    // works, and the records that make them.
    for (const QString &awarded : {u""_s, rawValue(FIAPDistinction::afiap), rawValue(FIAPDistinction::efiap)}) {
        SCOPED_TRACE(awarded.toStdString());
        PhotographerSettings::awardedFIAPDistinction.write(defaults, awarded);
        DistinctionsSummaryAhead ahead(container.get(), &defaults);
        prepareAndWait(ahead);
        ASSERT_TRUE(ahead.prepared());
        const Records records = current();
        // The reference summary is made directly from the same records that take() is given.
        const DistinctionsSummary here = DistinctionsSummary::make(records.input);
        // These lower bounds make sure the comparison covers many records rather than empty lists.
        ASSERT_GT(here.fiapEvaluation->evaluated.status.records.size(), 100);
        ASSERT_GT(here.fiapEvaluation->evaluated.audit.excludedRecords.size(), 100);
        const std::optional<DistinctionsSummary> beside = ahead.take(records);
        ASSERT_TRUE(beside);
        ASSERT_NO_FATAL_FAILURE(expectSameSummary(*beside, here));
        EXPECT_EQ(beside->entries, 7000);
    }
}

TEST_F(CareerSummaryAheadTest, AChangeWhileTheSummaryIsMadeLetsItGoAndAfterChangesItIsMadeAgain)
{
    DistinctionsSummaryAhead ahead(container.get(), &defaults);
    // The spy counts summaryPrepared emissions, to show that a discarded run never signals.
    QSignalSpy prepared(&ahead, &DistinctionsSummaryAhead::summaryPrepared);
    EntryModel *entry = context().fetchEntries().constLast();
    // Picking the status the entry does not have guarantees that the later saves really change it.
    const QString status = entry->statusValue() == u"Not Accepted"_s ? u"Acceptance"_s : u"Not Accepted"_s;

    // A change saved, or made in place and left pending, while the values are copied or the
    // engines run.
    for (const bool saving : {true, false}) {
        SCOPED_TRACE(saving ? "saved" : "pending");
        ahead.prepare();
        ASSERT_TRUE(ahead.isPreparing());
        // The edit lands while preparing is still under way, as the assertion above ensures.
        entry->setNotes(entry->notes() + u" again"_s);
        if (saving)
            ASSERT_FALSE(context().save());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ahead.isPreparing(); }, 60000));
        EXPECT_FALSE(ahead.prepared());
        // Neither the saved nor the pending edit lets a summary out, and no signal is emitted.
        EXPECT_EQ(prepared.count(), 0);
        context().rollback();
    }

    // Asked for again while one is made: made once, of the records as they are then.
    ahead.prepare();
    // Processing events lets the first request get going before the second arrives; the single
    // emission then shows the second did not start another run.
    QCoreApplication::processEvents();
    ahead.prepare();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ahead.isPreparing(); }, 60000));
    EXPECT_EQ(prepared.count(), 1);
    EXPECT_TRUE(ahead.take(current()));

    // Made again after a save, of the records as saved, once it is asked to.
    entry->setStatusValue(status);
    ASSERT_FALSE(context().save());
    // After a 400 ms wait nothing has started, because preparing after changes is still off.
    QTest::qWait(400);
    EXPECT_FALSE(ahead.prepared());
    EXPECT_FALSE(ahead.isPreparing());
    // From here each save starts a new preparation without any call to prepare().
    ahead.setPreparesAfterChanges(true);
    // Flipping the status again ensures that this save is a real change.
    entry->setStatusValue(status == u"Acceptance"_s ? u"Not Accepted"_s : u"Acceptance"_s);
    ASSERT_FALSE(context().save());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ahead.prepared() != nullptr; }, 60000));
    const Records records = current();
    const DistinctionsSummary here = DistinctionsSummary::make(records.input);
    const std::optional<DistinctionsSummary> beside = ahead.take(records);
    ASSERT_TRUE(beside);
    ASSERT_NO_FATAL_FAILURE(expectSameSummary(*beside, here));

    // And after a change of the stored FIAP settings.
    PhotographerSettings::awardedFIAPDistinction.write(defaults, rawValue(FIAPDistinction::afiap));
    // A settings write drops the prepared summary at once; with preparing after changes on, a new
    // one follows.
    EXPECT_FALSE(ahead.prepared());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ahead.prepared() != nullptr; }, 60000));
    EXPECT_EQ(ahead.prepared()->statusText(DistinctionsSection::fiap), u"AFIAP"_s);
    EXPECT_TRUE(ahead.take(current()));
}

} // namespace summaryAhead
