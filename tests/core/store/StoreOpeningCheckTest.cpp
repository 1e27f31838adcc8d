#include <gtest/gtest.h>

#include <QDir>

#include "core/store/StoreTestSupport.h"
#include "store/RecordStore.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QDateTime moment(QDate(2025, 11, 2), QTime(18, 0), Qt::UTC);

class StoreOpeningCheckTest : public StoreTest
{
protected:
    QString marker() const { return RecordStore::openMarkerPath(storePath()); }

    // A saved store with one image, one salon and three entries of the same class and result.
    void makeStore()
    {
        auto container = openStore();
        ModelContext &context = container->mainContext();
        auto image = ImageModel::create({.id = u"I1"_s, .title = u"Dawn"_s, .dateAdded = moment});
        auto salon = SalonModel::create({.id = u"S1"_s, .name = u"Salon"_s, .countryValue = u"England"_s});
        context.insert(image);
        context.insert(salon);
        for (const QString &id : {u"E1"_s, u"E2"_s, u"E3"_s})
            EntryModel::create({.id = id, .entryClassValue = u"Nature"_s, .statusValue = u"Acceptance"_s,
                                .imageTypeValue = u"PI"_s, .entryDate = moment, .image = image.get(),
                                .salon = salon.get()});
        ASSERT_EQ(context.save(), std::nullopt);
    }

    // Leaves an entry that its image index does not list, while every index keeps its own
    // definition: only the full check, which compares indexes with their tables, can tell.
    void damageImageIndexUnseen()
    {
        const char *onSalon = "UPDATE sqlite_schema SET sql = 'CREATE INDEX entry_image ON entry(salon_pk)' "
                              "WHERE name = 'entry_image'";
        const char *onImage = "UPDATE sqlite_schema SET sql = 'CREATE INDEX entry_image ON entry(image_pk)' "
                              "WHERE name = 'entry_image'";
        {
            SqlProbe probe(storePath());
            probe.execute("PRAGMA writable_schema = ON");
            probe.execute(onSalon);
        }
        {
            SqlProbe probe(storePath());
            probe.execute("INSERT INTO entry (id, submittedTitle, entryClassValue, customEntryClass, "
                          "psaDivisionValue, psaStarPathValue, statusValue, imageTypeValue, notes, image_pk, "
                          "salon_pk) VALUES ('E4', '', 'Nature', '', '', '', 'Acceptance', 'PI', '', 1, NULL)");
        }
        {
            SqlProbe probe(storePath());
            probe.execute("PRAGMA writable_schema = ON");
            probe.execute(onImage);
        }
    }
};

TEST_F(StoreOpeningCheckTest, TheOpenMarkerExistsExactlyWhileTheStoreIsOpen)
{
    auto container = openStore();
    ASSERT_TRUE(container);
    EXPECT_TRUE(QFile::exists(marker()));
    container.reset();
    EXPECT_FALSE(QFile::exists(marker()));
}

TEST_F(StoreOpeningCheckTest, ARoutineOpeningRunsTheQuickCheckAndAnUncleanCloseTheFullOne)
{
    makeStore();
    damageImageIndexUnseen();

    // Closed cleanly: the quick check reads every page but does not compare indexes with tables.
    {
        auto container = openStore();
        ASSERT_TRUE(container);
        EXPECT_EQ(container->mainContext().fetchEntries().size(), 4);
    }

    // The marker of a run that never closed the store: everything is checked, and the store is
    // refused with the usual message, its bytes and the marker left as they were.
    { QFile(marker()).open(QIODevice::WriteOnly); }
    const QByteArray before = fileBytes(storePath());
    StoreError error;
    EXPECT_EQ(ModelContainer::open(storePath(), &error), nullptr);
    EXPECT_EQ(error.kind(), StoreError::Kind::integrityCheckFailed);
    EXPECT_TRUE(error.description().startsWith(u"The database failed its integrity check: "_s))
        << error.description().toStdString();
    EXPECT_EQ(fileBytes(storePath()), before);
    EXPECT_TRUE(QFile::exists(marker()));
}

TEST_F(StoreOpeningCheckTest, AStoreRefusedByTheCheckBesideTheLoadingIsLeftAsItWasWithoutAMarker)
{
    // The check runs while the records load; its verdict still refuses the store, after the
    // loading has read it, and this opening's own marker goes with it. An index that is not the
    // one this version makes calls for the full check on a routine opening; this one holds image
    // rows where its definition says entry ids.
    makeStore();
    {
        SqlProbe probe(storePath());
        probe.execute("PRAGMA writable_schema = ON");
        probe.execute("UPDATE sqlite_schema SET sql = 'CREATE INDEX entry_image ON entry(id)' "
                      "WHERE name = 'entry_image'");
    }
    const QByteArray before = fileBytes(storePath());
    StoreError error;
    EXPECT_EQ(ModelContainer::open(storePath(), &error), nullptr);
    EXPECT_EQ(error.kind(), StoreError::Kind::integrityCheckFailed);
    EXPECT_EQ(fileBytes(storePath()), before);
    EXPECT_FALSE(QFile::exists(marker()));
}

TEST_F(StoreOpeningCheckTest, ARefusedStoreKeepsItsFileAndTheFramesOfItsLogByteForByte)
{
    // The damage is only in the write-ahead log: closing the connection that loaded the records
    // would copy it into the file and delete the log. Refused when opened, when the caller waits
    // for the verdict itself, when the caller saves a change before it has the verdict, and when
    // the store is closed before anyone asked for the verdict (an end before the first paint).
    enum class Verdict { awaitedByTheOpening, awaitedByTheCaller, awaitedByASave, neverAsked };
    const QString log = storePath() + u"-wal"_s;
    for (const Verdict verdict : {Verdict::awaitedByTheOpening, Verdict::awaitedByTheCaller, Verdict::awaitedByASave,
                                  Verdict::neverAsked}) {
        SCOPED_TRACE(int(verdict));
        QDir(folder.filePath(u"store"_s)).removeRecursively();
        makeStore();
        {
            SqlProbe probe(storePath());
            probe.keepLogOnClose();
            probe.execute("PRAGMA writable_schema = ON");
            probe.execute("UPDATE sqlite_schema SET sql = 'CREATE INDEX entry_image ON entry(id)' "
                          "WHERE name = 'entry_image'");
        }
        const QByteArray fileBefore = fileBytes(storePath());
        const QByteArray logBefore = fileBytes(log);
        ASSERT_FALSE(logBefore.isEmpty());

        StoreError error;
        if (verdict == Verdict::awaitedByTheOpening) {
            EXPECT_EQ(ModelContainer::open(storePath(), &error), nullptr);
        } else {
            auto container = ModelContainer::openBeforeItsCheckEnds(storePath(), &error);
            ASSERT_TRUE(container) << error.description().toStdString();
            if (verdict == Verdict::neverAsked) {
                container.reset();
                EXPECT_TRUE(fileBytes(storePath()) == fileBefore) << "the file was changed";
                EXPECT_TRUE(fileBytes(log) == logBefore) << "the log was changed or removed";
                continue;
            }
            std::optional<StoreError> refusal;
            if (verdict == Verdict::awaitedByASave) {
                container->mainContext().fetchSalons().first()->setNotes(u"Typed before the verdict"_s);
                refusal = container->mainContext().save();
            } else {
                refusal = container->finishOpeningCheck();
            }
            ASSERT_TRUE(refusal);
            error = *refusal;
        }
        EXPECT_EQ(error.kind(), StoreError::Kind::integrityCheckFailed);
        EXPECT_TRUE(fileBytes(storePath()) == fileBefore) << "the file was changed";
        EXPECT_TRUE(fileBytes(log) == logBefore) << "the log was changed or removed";
    }
}

TEST_F(StoreOpeningCheckTest, ASoundStoreOpenedWithFramesInItsLogCopiesThemIntoTheFileWhenClosed)
{
    // Holding the log back is only for a file whose check has not passed: also when the store is
    // closed before anyone asked for the check's verdict (an end before the first window was
    // painted, or by exit()), its close waits for the check and, the check passed, takes the log in.
    for (const bool verdictAsked : {true, false}) {
        SCOPED_TRACE(verdictAsked ? "the verdict asked for" : "closed before the verdict was asked for");
        QDir(folder.filePath(u"store"_s)).removeRecursively();
        makeStore();
        {
            SqlProbe probe(storePath());
            probe.keepLogOnClose();
            probe.execute("UPDATE salon SET notes = 'Written by another program' WHERE id = 'S1'");
        }
        const QString log = storePath() + u"-wal"_s;
        ASSERT_FALSE(fileBytes(log).isEmpty());
        {
            StoreError error;
            auto container = verdictAsked ? openStore() : ModelContainer::openBeforeItsCheckEnds(storePath(), &error);
            ASSERT_TRUE(container);
            EXPECT_EQ(container->mainContext().fetchSalons().first()->notes(), u"Written by another program"_s);
        }
        EXPECT_FALSE(QFile::exists(log));
        EXPECT_FALSE(QFile::exists(marker()));
        SqlProbe probe(storePath());
        EXPECT_EQ(probe.text("SELECT notes FROM salon WHERE id = 'S1'"), u"Written by another program"_s);
    }
}

TEST_F(StoreOpeningCheckTest, TheFullCheckOfAnOpenStoreFindsWhatTheQuickOneMissed)
{
    makeStore();
    damageImageIndexUnseen();
    auto container = openStore();
    ASSERT_TRUE(container);
    const auto damaged = container->checkIntegrity();
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->kind(), StoreError::Kind::integrityCheckFailed);
}

TEST_F(StoreOpeningCheckTest, ASoundStoreLeftOpenByACrashOpensAfterTheFullCheck)
{
    makeStore();
    { QFile(marker()).open(QIODevice::WriteOnly); }
    auto container = openStore();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->mainContext().fetchEntries().size(), 3);
    EXPECT_EQ(container->checkIntegrity(), std::nullopt);
    container.reset();
    EXPECT_FALSE(QFile::exists(marker()));
}

TEST_F(StoreOpeningCheckTest, RepeatedVocabularyTextsAreLoadedAsOneSharedString)
{
    makeStore();
    auto container = openStore();
    const QList<EntryModel *> entries = container->mainContext().fetchEntries();
    ASSERT_EQ(entries.size(), 3);
    for (const EntryModel *entry : entries) {
        EXPECT_EQ(entry->entryClassValue(), u"Nature"_s);
        EXPECT_EQ(entry->statusValue().constData(), entries.first()->statusValue().constData());
        EXPECT_EQ(entry->entryClassValue().constData(), entries.first()->entryClassValue().constData());
    }
    EXPECT_EQ(container->mainContext().fetchSalons().first()->countryValue(), u"England"_s);
}

} // namespace
