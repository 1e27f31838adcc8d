#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "backup/BackupEncoder.h"
#include "core/backup/BackupManagerTestSupport.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "support/MountNamespace.h"
#include "workspaces/AppStartup.h"

using namespace Qt::Literals::StringLiterals;

// A staged restore that cannot be applied never stops a start, whatever keeps it from being set
// aside: every damaged staged file, with the set-aside done, or refused in each way the system
// refuses it (no automatic-backups folder to be had, the rename refused, the disk full). The
// records open as they were, and the user is told that the restore was not applied, why, where
// the file is and how to be rid of it; the next start does the same, or says nothing more once
// the user has seen a set-aside.

namespace {

// A staged file that is no backup Velorine can apply.
enum class Damage { truncated, notABackup, otherApplication, photographOverTheLimit, unreadable };

const char *name(Damage damage)
{
    switch (damage) {
    case Damage::truncated: return "truncated";
    case Damage::notABackup: return "not a backup";
    case Damage::otherApplication: return "another application's";
    case Damage::photographOverTheLimit: return "a photograph over the limit";
    case Damage::unreadable: return "unreadable";
    }
    return "?";
}

// What happens when the staged file is moved aside.
enum class SetAside { done, folderIsAFile, renameRefused, diskFull };

const char *name(SetAside setAside)
{
    switch (setAside) {
    case SetAside::done: return "set aside";
    case SetAside::folderIsAFile: return "a file in the folder's place";
    case SetAside::renameRefused: return "the rename refused";
    case SetAside::diskFull: return "the disk full";
    }
    return "?";
}

class DamagedStagedRestore : public BackupManagerTest
{
protected:
    QString output;
    QTextStream stream{&output};

    void SetUp() override
    {
        BackupManagerTest::SetUp();
        ModelContext &records = container->mainContext();
        records.insert(SalonModel::create({.id = u"SAL-OLD"_s, .name = u"Harbour Salon"_s}));
        ASSERT_FALSE(records.save());
        container.reset();
    }

    void TearDown() override
    {
        SalonDatabaseBackupManager::setSetAsideRenameForTesting({});
        BackupManagerTest::TearDown();
    }

    // A verified backup of one salon, as Velorine writes it.
    QByteArray validBackup()
    {
        QDir(folder.filePath(u"source"_s)).removeRecursively();
        auto source = ModelContainer::open(folder.filePath(u"source/VelorineV2.store"_s), nullptr);
        EXPECT_TRUE(source);
        source->mainContext().insert(SalonModel::create({.id = u"SAL-NEW"_s, .name = u"Fjord Salon"_s}));
        EXPECT_FALSE(source->mainContext().save());
        BackupError error = BackupError::invalidBackup();
        const auto backup = SalonDatabaseBackupManager::createSafetyBackup(source->mainContext(), u"Source"_s, &error);
        EXPECT_TRUE(backup) << error.description().toStdString();
        const QByteArray bytes = backup ? fileBytes(*backup) : QByteArray();
        if (backup)
            QFile::remove(*backup);
        return bytes;
    }

    // A backup of one image whose photograph is one byte larger than an image holds, written once
    // for the whole table (it is large) and linked into place for each case.
    QString oversizedBackup()
    {
        const QString path = folder.filePath(u"oversized.velorinebackup"_s);
        if (QFileInfo::exists(path))
            return path;
        BackupDocument document;
        document.backupID = QUuid::createUuid();
        document.createdAt = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
        document.appName = u"Velorine"_s;
        document.appVersion = u"1.0"_s;
        document.appBuild = u"1"_s;
        document.systemVersion = u"test"_s;
        document.images.append({.id = u"IMG-1"_s, .title = u"Large"_s, .dateAdded = document.createdAt,
                                .thumbnailDeferred = true});
        document.deferredThumbnail = [](qsizetype, std::optional<BackupError> &) -> std::optional<QByteArray> {
            return QByteArray(ImageModel::maximumPhotographBytes + 1, 'a');
        };
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(BackupEncoder().encode(document, file), std::nullopt);
        return path;
    }

    void stage(Damage damage)
    {
        QDir().mkpath(applicationFolder());
        switch (damage) {
        case Damage::truncated: {
            const QByteArray backup = validBackup();
            writeFile(pendingPath(), backup.left(backup.size() / 2));
            break;
        }
        case Damage::notABackup:
            writeFile(pendingPath(), "Dear organiser, please find my four entries attached.\n");
            break;
        case Damage::otherApplication: {
            QByteArray backup = validBackup();
            const qsizetype at = backup.indexOf("\"Velorine\"");
            ASSERT_GE(at, 0);
            backup.replace(at, 10, "\"Pixelbook\"");
            writeFile(pendingPath(), backup);
            break;
        }
        case Damage::photographOverTheLimit:
            ASSERT_EQ(::link(QFile::encodeName(oversizedBackup()).constData(),
                             QFile::encodeName(pendingPath()).constData()),
                      0)
                << std::strerror(errno);
            break;
        case Damage::unreadable:
            // A folder in the file's place: there is nothing to read.
            ASSERT_TRUE(QDir().mkpath(pendingPath()));
            break;
        }
    }

    // Makes the set-aside fail as the system would; the sentence of the system's reason.
    QString prepare(SetAside setAside)
    {
        const auto refuse = [](int code) {
            SalonDatabaseBackupManager::setSetAsideRenameForTesting(
                [code](const QString &, const QString &) -> std::optional<QString> {
                    return QString::fromLocal8Bit(std::strerror(code));
                });
            return QString::fromLocal8Bit(std::strerror(code));
        };
        switch (setAside) {
        case SetAside::done: return {};
        case SetAside::folderIsAFile:
            QDir(automaticBackups()).removeRecursively();
            writeFile(automaticBackups(), "a file where the folder belongs");
            return automaticBackups();
        case SetAside::renameRefused: return refuse(EACCES);
        case SetAside::diskFull: return refuse(ENOSPC);
        }
        return {};
    }

    QStringList setAsideNames() const
    {
        return QDir(automaticBackups()).entryList({u"Restore Not Applied *"_s}, QDir::AllEntries | QDir::Hidden);
    }

    // Opens the store as a start does: the records are as they were, and the alert says why.
    AppStartup::Result start()
    {
        AppStartup::Result result = AppStartup::openStore(storePath(), stream);
        EXPECT_TRUE(result.container) << result.fatalMessage.toStdString();
        if (result.container) {
            const QList<SalonModel *> salons = result.container->mainContext().fetchSalons();
            EXPECT_EQ(salons.size(), 1);
            if (!salons.isEmpty()) {
                EXPECT_EQ(salons.first()->id(), u"SAL-OLD"_s);
            }
        }
        result.container.reset();
        return result;
    }
};

TEST_F(DamagedStagedRestore, EveryDamagedFileOpensTheRecordsAndSaysWhereItIsWhateverKeepsItFromBeingSetAside)
{
    for (const Damage damage : {Damage::truncated, Damage::notABackup, Damage::otherApplication,
                                Damage::photographOverTheLimit, Damage::unreadable}) {
        for (const SetAside setAside :
             {SetAside::done, SetAside::folderIsAFile, SetAside::renameRefused, SetAside::diskFull}) {
            SCOPED_TRACE(std::string(name(damage)) + ", " + name(setAside));
            // Each case from a clean application folder over the same records.
            QDir(applicationFolder()).removeRecursively();
            SalonDatabaseBackupManager::setSetAsideRenameForTesting({});
            ASSERT_NO_FATAL_FAILURE(stage(damage));
            const QString reason = prepare(setAside);

            const AppStartup::Result first = start();
            ASSERT_TRUE(first.restoreNotAppliedAlert);
            const AlertRequest &alert = *first.restoreNotAppliedAlert;
            EXPECT_EQ(alert.style, AlertStyle::warning);
            EXPECT_EQ(alert.message, u"Restore Was Not Applied"_s);
            const QString text = alert.informativeText;
            // Why.
            EXPECT_TRUE(text.startsWith(u"The pending restore “"_s + pendingPath() + u"” could not be applied. "_s))
                << text.toStdString();
            if (setAside == SetAside::done) {
                // Where the file went, and how to have it again.
                EXPECT_FALSE(QFileInfo::exists(pendingPath()));
                const QStringList kept = setAsideNames();
                ASSERT_EQ(kept.size(), 1);
                const QString keptPath = QDir(automaticBackups()).filePath(kept.first());
                EXPECT_TRUE(text.contains(u"The staged backup was moved to “"_s + keptPath + u"”"_s))
                    << text.toStdString();
                EXPECT_EQ(first.restoreNotices, QStringList{keptPath});

                // Until the user has seen it, every start says it.
                const AppStartup::Result unseen = start();
                ASSERT_TRUE(unseen.restoreNotAppliedAlert);
                EXPECT_EQ(unseen.restoreNotAppliedAlert->informativeText, text);
                AppStartup::restoreNoticesSeen(unseen.restoreNotices);
                const AppStartup::Result seen = start();
                EXPECT_FALSE(seen.restoreNotAppliedAlert);
                continue;
            }
            // The file stays staged: why it could not be moved, where it is and how to cancel it.
            EXPECT_TRUE(QFileInfo::exists(pendingPath()));
            EXPECT_TRUE(setAsideNames().isEmpty());
            EXPECT_TRUE(first.restoreNotices.isEmpty());
            EXPECT_TRUE(text.contains(u"Velorine could not move the staged backup among the automatic backups: "_s))
                << text.toStdString();
            EXPECT_TRUE(text.contains(reason)) << text.toStdString();
            EXPECT_TRUE(text.endsWith(u"\n\nThe restore stays staged, and Velorine tries it again each time it opens. "
                                      u"To cancel it, remove “"_s +
                                      pendingPath() + u"”."_s))
                << text.toStdString();

            // The next start does not stop either, and says the same (but for the minute in the
            // name it tried to set the file aside under, where the next start came a minute on).
            const AppStartup::Result next = start();
            ASSERT_TRUE(next.restoreNotAppliedAlert);
            static const QRegularExpression minute(u"\\d{4}-\\d{2}-\\d{2} \\d{2}-\\d{2}"_s);
            EXPECT_EQ(QString(next.restoreNotAppliedAlert->informativeText).replace(minute, u"(minute)"_s),
                      QString(text).replace(minute, u"(minute)"_s));
            EXPECT_TRUE(QFileInfo::exists(pendingPath()));
        }
    }
}

// The automatic backups on another real disk (a tmpfs), that disk full, and read-only: the staged
// file is set aside whole where the alert says, or stays staged, whole, with the reason; never an
// empty file set aside with the staged one gone. For a normal user as for the superuser.
TEST_F(DamagedStagedRestore, OnAnotherRealDiskTheFileIsSetAsideWholeOrStaysStagedWhole)
{
    enum class Disk { other, otherFull, otherReadOnly };
    const std::pair<Disk, const char *> disks[] = {
        {Disk::other, "another disk"}, {Disk::otherFull, "another disk, full"},
        {Disk::otherReadOnly, "another disk, read-only"}};
    for (const auto &[disk, diskName] : disks) {
        for (const Damage damage : {Damage::truncated, Damage::notABackup}) {
            SCOPED_TRACE(std::string(diskName) + ", " + name(damage));
            QDir(applicationFolder()).removeRecursively();
            ASSERT_NO_FATAL_FAILURE(stage(damage));
            ASSERT_TRUE(QDir().mkpath(automaticBackups()));
            const QByteArray staged = fileBytes(pendingPath());
            ASSERT_FALSE(staged.isEmpty());
            std::string skipped;
            const auto problems = MountNamespace::run(
                [&]() -> std::string {
                    std::string found;
                    const auto expect = [&found](bool holds, const std::string &problem) {
                        if (!holds)
                            found += problem + "\n";
                    };
                    if (!MountNamespace::mountTmpfs(automaticBackups(), 256 * 1024))
                        return "the other disk could not be mounted";
                    if (disk == Disk::otherFull && !MountNamespace::fill(automaticBackups(), u".filling"_s))
                        return "the other disk could not be filled";
                    if (disk == Disk::otherReadOnly && !MountNamespace::bindReadOnly(automaticBackups()))
                        return "the other disk could not be made read-only";
                    QString said;
                    QTextStream saying(&said);
                    AppStartup::Result result = AppStartup::openStore(storePath(), saying);
                    expect(result.container != nullptr, "the records did not open: " + result.fatalMessage.toStdString());
                    result.container.reset();
                    if (!result.restoreNotAppliedAlert)
                        return found + "no alert";
                    const QString text = result.restoreNotAppliedAlert->informativeText;
                    const QStringList kept = setAsideNames();
                    if (disk == Disk::other) {
                        expect(!QFileInfo::exists(pendingPath()), "the staged file is still there");
                        if (kept.size() != 1)
                            return found + "set aside: " + kept.join(u", "_s).toStdString();
                        const QString keptPath = QDir(automaticBackups()).filePath(kept.first());
                        expect(fileBytes(keptPath) == staged, "the file set aside is not whole");
                        expect(text.contains(u"The staged backup was moved to “"_s + keptPath + u"”"_s),
                               "the alert does not say where: " + text.toStdString());
                        return found;
                    }
                    expect(kept.isEmpty(), "set aside: " + kept.join(u", "_s).toStdString());
                    expect(fileBytes(pendingPath()) == staged, "the staged file is not whole where it was");
                    expect(text.contains(u"Velorine could not move the staged backup among the automatic backups: "_s),
                           "the alert does not say the file was not moved: " + text.toStdString());
                    expect(text.contains(u"The restore stays staged"_s), "the alert does not say it stays staged");
                    expect(!text.contains(u"was moved to"_s), "the alert says it was moved: " + text.toStdString());
                    return found;
                },
                &skipped);
            if (!problems)
                GTEST_SKIP() << "real disks need a mount namespace, which this system refuses: " << skipped;
            EXPECT_EQ(*problems, "");
        }
    }
}

// A set-aside whose alert was never answered (the application was killed, or ended by a signal
// while the alert was up) is told at the next start, with one set aside at that start after it.
TEST_F(DamagedStagedRestore, ASetAsideTheUserHasNotSeenIsToldAtTheNextStartWithTheNextOne)
{
    ASSERT_NO_FATAL_FAILURE(stage(Damage::notABackup));
    const AppStartup::Result killed = start();
    ASSERT_TRUE(killed.restoreNotAppliedAlert);
    ASSERT_EQ(killed.restoreNotices.size(), 1);

    ASSERT_NO_FATAL_FAILURE(stage(Damage::truncated));
    const AppStartup::Result next = start();
    ASSERT_TRUE(next.restoreNotAppliedAlert);
    EXPECT_EQ(next.restoreNotices.size(), 2);
    EXPECT_EQ(next.restoreNotices.first(), killed.restoreNotices.first());
    EXPECT_TRUE(next.restoreNotAppliedAlert->informativeText.startsWith(
        killed.restoreNotAppliedAlert->informativeText + u"\n\n"_s));
    EXPECT_EQ(next.restoreNotAppliedAlert->informativeText.count(u"could not be applied"_s), 2);

    // A set-aside file the user removed meanwhile is not told of.
    ASSERT_TRUE(QFile::remove(next.restoreNotices.first()));
    const AppStartup::Result removed = start();
    ASSERT_TRUE(removed.restoreNotAppliedAlert);
    EXPECT_EQ(removed.restoreNotices, QStringList{next.restoreNotices.last()});
    AppStartup::restoreNoticesSeen(removed.restoreNotices);
    EXPECT_FALSE(start().restoreNotAppliedAlert);
}

} // namespace
