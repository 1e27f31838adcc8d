#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

#include "core/backup/BackupManagerTestSupport.h"
#include "models/SalonModel.h"
#include "support/MountNamespace.h"
#include "support/ReadOnlyFolder.h"
#include "workspaces/AppStartup.h"

using namespace Qt::Literals::StringLiterals;

// A start on a disk where nothing can be written opens the records all the same, read-only, and
// says why in words; nothing on the disk changes, not even a mode or a marker; a save says why it
// cannot be done; a staged restore stays staged and the user is told why. Real disks: a full
// tmpfs, a read-only mount, a store its owner made read-only; and a caller that could not take
// the lock.

namespace {

enum class Disk { full, readOnlyMount, readOnlyStore, lockNotTaken };

struct Case {
    const char *name;
    Disk disk;
    // Words of the cause the reason names.
    QString cause;
};


class ReadOnlyStart : public BackupManagerTest
{
protected:
    QString applicationStore() const { return applicationFolder() + u"/VelorineV2.store"_s; }

    // The records of an earlier run in the application folder, closed as a run closes them; with a
    // staged restore when asked.
    void seed(bool staged)
    {
        QDir(applicationFolder()).removeRecursively();
        {
            auto records = ModelContainer::open(applicationStore(), nullptr);
            ASSERT_TRUE(records);
            records->mainContext().insert(SalonModel::create({.id = u"SAL-OLD"_s, .name = u"Harbour Salon"_s}));
            ASSERT_FALSE(records->mainContext().save());
        }
        if (staged)
            writeFile(pendingPath(), "a backup staged at the last run");
        ::chmod(QFile::encodeName(applicationFolder()).constData(), 0700);
    }

    // Opens the records as a start does and checks them; the problems found, empty when none.
    std::string startAndCheck(const Case &row, bool staged)
    {
        std::string problems;
        const auto expect = [&problems](bool holds, const std::string &what) {
            if (!holds)
                problems += what + "\n";
        };
        const QString before = MountNamespace::manifest(applicationFolder());
        QString printed;
        QTextStream output(&printed);
        const std::optional<QString> lockReason =
            row.disk == Disk::lockNotTaken
                ? std::optional<QString>(u"Nothing can be written in the folder. There is not enough space on the disk."_s)
                : std::nullopt;
        AppStartup::Result result = AppStartup::openStore(applicationStore(), output,
                                                          AppStartup::IntegrityVerdict::awaited, lockReason);
        if (!result.container)
            return "the records did not open: " + result.fatalMessage.toStdString();
        const QString reason = result.readOnlyReason.value_or(QString());
        expect(reason.contains(row.cause), "the reason does not name the cause: " + reason.toStdString());
        ModelContext &records = result.container->mainContext();
        const QList<SalonModel *> salons = records.fetchSalons();
        expect(salons.size() == 1 && salons.first()->id() == u"SAL-OLD"_s, "the records are not the stored ones");
        // A save is refused with the reason, and the change stays pending.
        records.insert(SalonModel::create({.id = u"SAL-NEW"_s, .name = u"Fjord Salon"_s}));
        const std::optional<StoreError> refused = records.save();
        expect(refused && refused->kind() == StoreError::Kind::readOnly, "a save was not refused as read-only");
        if (refused)
            expect(refused->description().contains(u"read-only"_s) && refused->description().contains(reason),
                   "the save's message does not say why: " + refused->description().toStdString());
        expect(records.hasChanges(), "the refused change was dropped");
        const QString alert = result.restoreNotAppliedAlert ? result.restoreNotAppliedAlert->informativeText : QString();
        if (staged) {
            expect(alert.contains(u"A restore is staged, but it was not applied"_s) && alert.contains(reason)
                       && alert.contains(pendingPath()),
                   "the staged restore's alert does not say why and where: " + alert.toStdString());
            expect(fileBytes(pendingPath()) == "a backup staged at the last run", "the staged restore changed");
        } else {
            expect(!result.restoreNotAppliedAlert, "a restore alert without a staged restore");
        }
        const AlertRequest told = AppStartup::readOnlyAlert(reason);
        expect(told.informativeText.startsWith(reason), "the read-only alert does not give the reason");
        result.container.reset();
        expect(MountNamespace::manifest(applicationFolder()) == before,
               "the disk changed:\n" + before.toStdString() + "\n--\n" + MountNamespace::manifest(applicationFolder()).toStdString());
        return problems;
    }
};

TEST_F(ReadOnlyStart, EveryStartWhereNothingCanBeWrittenOpensTheRecordsReadOnlyWithItsCauseAndChangesNothing)
{
    const Case cases[] = {
        {"a full disk", Disk::full, u"There is not enough space on the disk."_s},
        {"a read-only disk", Disk::readOnlyMount, u"The disk is read-only."_s},
        {"a store its owner made read-only", Disk::readOnlyStore, u"cannot be written"_s},
        {"the lock not taken", Disk::lockNotTaken, u"There is not enough space on the disk."_s},
    };
    for (const Case &row : cases) {
        for (const bool staged : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (staged ? ", with a staged restore" : ""));
            ASSERT_NO_FATAL_FAILURE(seed(staged));
            if (row.disk == Disk::readOnlyStore || row.disk == Disk::lockNotTaken) {
                // The owner's own mode; for the superuser, whom modes do not bind, the immutable flag.
                const QByteArray store = QFile::encodeName(applicationStore());
                if (row.disk == Disk::readOnlyStore) {
                    ASSERT_EQ(::chmod(store.constData(), 0444), 0);
                    if (geteuid() == 0 && !setImmutable(applicationStore(), true))
                        GTEST_SKIP() << "the superuser can write any file here that cannot be made immutable";
                }
                const std::string problems = startAndCheck(row, staged);
                if (row.disk == Disk::readOnlyStore) {
                    if (geteuid() == 0)
                        setImmutable(applicationStore(), false);
                    // Taking group and other access away never gave the owner's back.
                    struct stat status {};
                    ::stat(store.constData(), &status);
                    EXPECT_EQ(status.st_mode & 0777, 0444u);
                    ::chmod(store.constData(), 0600);
                }
                EXPECT_EQ(problems, "");
                continue;
            }
            // The application folder becomes a disk of its own, holding the same files.
            const QString seeded = folder.filePath(u"seeded"_s);
            QDir(seeded).removeRecursively();
            ASSERT_TRUE(QDir().rename(applicationFolder(), seeded));
            ASSERT_TRUE(QDir().mkpath(applicationFolder()));
            std::string skipped;
            const auto problems = MountNamespace::run(
                [&]() -> std::string {
                    if (row.disk == Disk::full && !MountNamespace::mountTmpfs(applicationFolder(), 1 << 20))
                        return "no tmpfs";
                    for (const QString &name : QDir(seeded).entryList(QDir::Files | QDir::Hidden)) {
                        if (!QFile::copy(seeded + u'/' + name, applicationFolder() + u'/' + name))
                            return "the seeded files could not be copied";
                    }
                    if (row.disk == Disk::full && !MountNamespace::fill(applicationFolder(), u".filling"_s))
                        return "the disk could not be filled";
                    if (row.disk == Disk::readOnlyMount && !MountNamespace::bindReadOnly(applicationFolder()))
                        return "no read-only mount";
                    return startAndCheck(row, staged);
                },
                &skipped);
            if (!problems)
                GTEST_SKIP() << "real full and read-only disks need a mount namespace, which this system refuses: "
                             << skipped;
            EXPECT_EQ(*problems, "");
        }
    }
}

} // namespace
