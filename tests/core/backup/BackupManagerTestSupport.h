/*
 * Gives each backup test a fresh temporary folder that holds both the store and, through
 * XDG_DATA_HOME, the application data folder, so every backup lands where the test can inspect it.
 * SetUp redirects the variable before it opens the store. TearDown closes the store before it puts
 * the old value back. The manager shares the fixture's scripted alert and panel presenters, so
 * tests script their answers and read back their requests. Its termination callback is counted,
 * and helpers read, write and decode files and fill the store through a restore.
 */
#pragma once

// A fixture for tests of the backup service: its own application data folder (XDG_DATA_HOME), a
// store in a temporary folder, scripted alerts and panels, and helpers to fill the store.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "backup/DatabaseResetNavigation.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "store/ModelContainer.h"
#include "platform/ScriptedPresenters.h"
#include "support/TestSupport.h"

// Counts the reset notifications it receives, so a test can tell whether a database reset began
// and whether it was closed again.
class CountingNavigation : public DatabaseResetNavigation
{
public:
    int begun = 0;
    int ended = 0;
    void beginDatabaseReset() override { ++begun; }
    void endDatabaseReset() override { ++ended; }
};

class BackupManagerTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    ScriptedAlertPresenter alerts;
    ScriptedFilePanelPresenter panels;
    int terminations = 0;
    // Whether the application ends when asked to.
    bool terminationAccepted = true;
    // Declared after the presenters and the termination fields because members are built in
    // declaration order and the manager uses them. The callback counts each request to end the
    // application and answers with terminationAccepted.
    SalonDatabaseBackupManager manager{alerts, panels, [this] {
                                           ++terminations;
                                           return terminationAccepted;
                                       }};
    // Opened in SetUp; tests reset and reopen it to drop what the open store already holds in
    // memory.
    std::unique_ptr<ModelContainer> container;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        m_previousDataHome = qgetenv("XDG_DATA_HOME");
        // Set before the store opens, so every path the manager derives from the data folder falls
        // inside the temporary folder.
        qputenv("XDG_DATA_HOME", dataHome().toUtf8());
        container = openStore();
        ASSERT_TRUE(container);
    }

    void TearDown() override
    {
        // The store closes first, while its folder and the redirected environment still exist.
        container.reset();
        qputenv("XDG_DATA_HOME", m_previousDataHome);
    }

    // The folders under the data home follow the layout the tests expect from the manager; the
    // store itself lives outside it, in its own subfolder.
    QString dataHome() const { return folder.filePath(QStringLiteral("data")); }
    QString applicationFolder() const { return dataHome() + QStringLiteral("/Velorine"); }
    QString automaticBackups() const { return applicationFolder() + QStringLiteral("/Automatic Backups"); }
    QString pendingPath() const { return applicationFolder() + QStringLiteral("/Pending Restore.velorinebackup"); }
    QString storePath() const { return folder.filePath(QStringLiteral("store/VelorineV2.store")); }

    std::unique_ptr<ModelContainer> openStore()
    {
        // A placeholder that open replaces on failure; its description becomes the failure
        // message.
        StoreError error(StoreError::Kind::other, {});
        auto opened = ModelContainer::open(storePath(), &error);
        EXPECT_TRUE(opened) << error.description().toStdString();
        return opened;
    }

    ModelContext &context() { return container->mainContext(); }

    RecordCounts counts() { return SalonDatabaseBackupManager::recordCounts(context()); }

    // Puts the records of a document into the store (through a restore, which is tested on its own).
    void fill(const BackupDocument &document)
    {
        const auto error = SalonDatabaseBackupManager::restore(document, context());
        // An ASSERT inside a void helper ends only this helper, so the calling test continues
        // after a failed fill.
        ASSERT_FALSE(error) << error->description().toStdString();
    }

    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        // Missing parent folders are made first, so a test can place a file anywhere, even where
        // the manager expects a folder.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static std::optional<BackupDocument> decodeFile(const QString &path)
    {
        BackupError error = BackupError::invalidBackup();
        // Thumbnails are kept so decoded documents compare whole against generated ones.
        auto document = SalonDatabaseBackupManager::readBackupFile(path, BackupDecoder::Thumbnails::keep, &error);
        EXPECT_TRUE(document) << error.description().toStdString();
        return document;
    }

    // Runs the event loop until the condition holds or two seconds have passed.
    static bool waitUntil(const std::function<bool()> &condition)
    {
        QDeadlineTimer deadline(30000);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The condition is checked once more after the loop, so a deadline that passes just as the
        // condition becomes true still reports success.
        return condition();
    }

private:
    QByteArray m_previousDataHome;
};
