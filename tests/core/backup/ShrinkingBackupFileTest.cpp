#include <gtest/gtest.h>

#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "BackupManagerTestSupport.h"
#include "CareerGenerator.h"
#include "backup/BackupDecoder.h"
#include "backup/BackupEncoder.h"
#include "platform/BusyIndicator.h"
#include "platform/Sha256.h"
#include "support/FailingThreadStarts.h"

using namespace Qt::Literals::StringLiterals;

// A backup file that shrinks, or whose medium fails, while it is read (a USB stick pulled, a
// network share dropped) is an error to report, never a signal that ends the application. Each
// reading runs in a child process, so that a reading killed by a signal fails its test rather than
// the whole run; the child prints the error it met and exits normally.

namespace {

// Cuts a file short the first time the reading reports progress, which it does from the records
// it reads: by then the reading has only begun.
class ShrinkingIndicator : public BusyIndicator
{
public:
    ShrinkingIndicator(QString path, qint64 size) : m_path(std::move(path)), m_size(size) {}

protected:
    void begin(const QString &) override {}
    void end() override {}
    void progressed() override
    {
        if (!m_done)
            m_done = QFile::resize(m_path, m_size);
    }

private:
    QString m_path;
    qint64 m_size;
    bool m_done = false;
};

// A career whose file holds tens of megabytes of photographs after its records.
QByteArray largeBackup()
{
    static const QByteArray bytes = BackupEncoder().encoded(CareerGenerator::generate(
        {.entries = 2000, .images = 120, .photographs = 100, .photographBytes = 200 * 1024, .seed = 9}));
    return bytes;
}

void reportAndExit(const QString &description, bool expected)
{
    std::fprintf(stderr, "%s\n", description.toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(expected ? 0 : 1);
}

class ShrinkingBackupFile : public BackupManagerTest
{
protected:
    // The test program runs threads of its own by now; a child that is only forked could find a
    // lock held by one of them, so each child starts the program afresh and runs this test alone.
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        BackupManagerTest::SetUp();
    }

    QString writeBackup(const QString &path)
    {
        writeFile(path, largeBackup());
        return path;
    }
};

TEST_F(ShrinkingBackupFile, AFileCutShortWhileItIsCheckedIsAnErrorNotASignal)
{
    const QString path = writeBackup(folder.filePath(u"chosen.velorinebackup"_s));
    const qint64 half = largeBackup().size() / 2;
    for (const BackupDecoder::Thumbnails thumbnails :
         {BackupDecoder::Thumbnails::checkOnly, BackupDecoder::Thumbnails::deferred}) {
        writeBackup(path);
        const auto readWhileShrinking = [&] {
            ShrinkingIndicator shrinking(path, half);
            const BusyIndicator::Scope scope(&shrinking, u"Reading"_s);
            BackupError error = BackupError::invalidBackup();
            Sha256 hash;
            const bool read = BackupDecoder(thumbnails).decodeFile(path, &error, &hash).has_value();
            reportAndExit(error.description(), !read);
        };
        EXPECT_EXIT(readWhileShrinking(), testing::ExitedWithCode(0),
                    "could not be read: the file became shorter while it was read");
    }
}

TEST_F(ShrinkingBackupFile, APhotographCutOffAfterTheReadingIsAnErrorWhenAskedFor)
{
    const QString path = writeBackup(folder.filePath(u"pending.velorinebackup"_s));
    const auto readAfterShrinking = [&] {
        BackupError error = BackupError::invalidBackup();
        const auto document = BackupDecoder(BackupDecoder::Thumbnails::deferred).decodeFile(path, &error);
        if (!document)
            reportAndExit(error.description(), false);
        QFile::resize(path, largeBackup().size() / 2);
        std::optional<BackupError> failure;
        for (qsizetype index = 0; index < document->images.size() && !failure; ++index) {
            if (document->images.at(index).thumbnailDeferred)
                document->deferredThumbnail(index, failure);
        }
        reportAndExit(failure ? failure->description() : u"every photograph was read"_s, failure.has_value());
    };
    EXPECT_EXIT(readAfterShrinking(), testing::ExitedWithCode(0),
                "could not read the photograph of image [0-9]+ from the backup again: the file became shorter while "
                "it was read");
}

TEST_F(ShrinkingBackupFile, AChosenBackupCutShortIsNotStagedAndTheUserIsTold)
{
    const QString chosen = writeBackup(folder.filePath(u"chosen.velorinebackup"_s));
    panels.openAnswers = {chosen};
    const auto chooseWhileShrinking = [&] {
        // The copy reports its progress to the indicator only on the thread that shows it; with no
        // thread to spare it runs there, so the file is cut short once the copy has begun rather
        // than whenever the window's next frame comes.
        const FailingThreadStarts noThreads(1);
        ShrinkingIndicator shrinking(chosen, largeBackup().size() / 3);
        const BusyIndicator::Scope scope(&shrinking, u"Reading"_s);
        manager.restoreDatabase(std::nullopt, false);
        const bool told = alerts.requests.size() == 1 && alerts.requests[0].message == u"Restore Could Not Be Prepared"_s
                          && !QFile::exists(pendingPath()) && terminations == 0;
        reportAndExit(alerts.requests.isEmpty() ? QString() : alerts.requests.last().informativeText, told);
    };
    EXPECT_EXIT(chooseWhileShrinking(), testing::ExitedWithCode(0), "became shorter while it was read");
}

TEST_F(ShrinkingBackupFile, APendingRestoreCutShortAtTheStartKeepsTheRecordsAndIsSetAside)
{
    fill(CareerGenerator::generate({.entries = 30, .seed = 5}));
    writeBackup(pendingPath());
    const auto startWhileShrinking = [&] {
        ShrinkingIndicator shrinking(pendingPath(), largeBackup().size() / 3);
        const BusyIndicator::Scope scope(&shrinking, u"Starting"_s);
        const auto error = SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container);
        // The file is set aside among the automatic backups, not tried again.
        const bool setAside = !QFile::exists(pendingPath())
                              && !QDir(automaticBackups()).entryList({u"Restore Not Applied *"_s}).isEmpty();
        reportAndExit(error ? error->description() : QString(),
                      error && error->kind() == BackupError::Kind::restoreSetAside && counts().entries == 30
                          && setAside);
    };
    // The staged file is read on a thread of its own beside the safety backup, whose first progress
    // cuts the file: the cut lands while the file is read, or before the reading has opened it, when
    // the file is simply one cut short. Either way the start reports it and keeps the records.
    EXPECT_EXIT(startWhileShrinking(), testing::ExitedWithCode(0),
                "became shorter while it was read|the document is cut short");
}

} // namespace
