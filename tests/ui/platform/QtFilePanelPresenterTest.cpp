/*
 * Tests how QtFilePanelPresenter remembers starting folders per file extension in an INI settings
 * file kept in a temporary directory. startingFolder falls back to Documents or home,
 * rememberChoice and fileSaved store a chosen file's folder, and a new presenter on the same file
 * reads it back. Folders that are gone, are not directories, or lie in a pseudo file system such
 * as /proc, /sys or /dev are never offered or stored. Stale entries are removed from the settings
 * the first time they would be used.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "platform/QtFilePanelPresenter.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

TEST(QtFilePanelPresenter, PanelsOpenWhereAFileOfTheirKindWasLastChosenElseInDocumentsOrHome)
{
    QTemporaryDir folder;
    const QString settingsFile = folder.filePath(u"File Panels.conf"_s);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The fallback is Documents when that folder exists, else the home folder.
    const QString fallback = QDir(documents).exists() ? documents : QDir::homePath();
    const QString workbooks = folder.filePath(u"workbooks"_s);
    QDir().mkpath(workbooks);
    {
        QtFilePanelPresenter panels(settingsFile);
        EXPECT_EQ(panels.startingFolder({u"xlsx"_s}), fallback);
        // Given a file path, the presenter stores the file's folder, workbooks, under the
        // extension.
        panels.rememberChoice({u"xlsx"_s}, workbooks + u"/Crown.xlsx"_s);
        // The extension lookup ignores case, so XLSX finds what was stored for xlsx. Another
        // extension, csv, still gets the fallback.
        EXPECT_EQ(panels.startingFolder({u"XLSX"_s}), workbooks);
        EXPECT_EQ(panels.startingFolder({u"csv"_s}), fallback);
    }
    // Remembered for the next run; a folder that has gone falls back again.
    QtFilePanelPresenter next(settingsFile);
    // A fresh presenter on the same settings file reads the folder back, so the choice outlives
    // the first presenter.
    EXPECT_EQ(next.startingFolder({u"xlsx"_s}), workbooks);
    QDir(workbooks).removeRecursively();
    // The stored folder no longer exists, so the fallback is offered again.
    EXPECT_EQ(next.startingFolder({u"xlsx"_s}), fallback);
}

TEST(QtFilePanelPresenter, ASavePanelRemembersItsFolderOnlyOnceTheCallerHasWrittenThere)
{
    QTemporaryDir folder;
    const QString settingsFile = folder.filePath(u"File Panels.conf"_s);
    const QString dossiers = folder.filePath(u"dossiers"_s);
    QDir().mkpath(dossiers);
    QtFilePanelPresenter panels(settingsFile);
    const QString fallback = panels.startingFolder({u"xlsx"_s});

    SavePanelRequest request;
    request.allowedExtensions = {u"xlsx"_s};
    request.suggestedName = u"AFIAP.xlsx"_s;
    const QString chosen = dossiers + u"/AFIAP.xlsx"_s;
    bool answered = false;
    // The answer polls every 10 ms until the file dialog is the active modal widget, because the
    // dialog opens only inside runSavePanel. The lambda is held in a std::function it captures by
    // reference, so it can queue itself again.
    std::function<void()> answer = [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, answer);
            return;
        }
        dialog->selectFile(chosen);
        static_cast<QDialog *>(dialog)->accept();
        answered = true;
    };
    QTimer::singleShot(0, answer);
    // runSavePanel returns the accepted path but, as the next checks show, does not store its
    // folder.
    EXPECT_EQ(panels.runSavePanel(request), chosen);
    ASSERT_TRUE(answered);

    // Nothing was written there yet (the write may still fail): the folder is not remembered.
    EXPECT_EQ(panels.startingFolder({u"xlsx"_s}), fallback);
    // A fresh presenter confirms the settings file has not been written either.
    EXPECT_EQ(QtFilePanelPresenter(settingsFile).startingFolder({u"xlsx"_s}), fallback);

    // fileSaved is the step that stores the folder, in memory and in the settings file.
    panels.fileSaved(request, chosen);
    EXPECT_EQ(panels.startingFolder({u"xlsx"_s}), dossiers);
    EXPECT_EQ(QtFilePanelPresenter(settingsFile).startingFolder({u"xlsx"_s}), dossiers);
}

TEST(QtFilePanelPresenter, PanelsNeverOpenInAPseudoFileSystemOrAFolderThatHasGone)
{
    QTemporaryDir folder;
    const QString linkToProc = folder.filePath(u"system"_s);
    // A symbolic link to /proc checks that the test looks through links to where they lead.
    ASSERT_TRUE(QFile::link(u"/proc"_s, linkToProc));
    const QString plainFile = folder.filePath(u"plain"_s);
    {
        QFile file(plainFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Case {
        QString folder;
        bool suits;
    };
    // Only the real temporary folder suits. Rejected are pseudo file system roots and paths below
    // them, paths reached through the link, a missing folder, a regular file and an empty string.
    const QList<Case> cases{
        {folder.path(), true},
        {u"/proc"_s, false},
        {u"/proc/self"_s, false},
        {u"/sys/kernel"_s, false},
        {u"/dev"_s, false},
        {linkToProc, false},
        {linkToProc + u"/self"_s, false},
        {folder.filePath(u"gone"_s), false},
        {plainFile, false},
        {QString(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QtFilePanelPresenter::suitsPanels(c.folder), c.suits) << c.folder.toStdString();

    // A choice there is not remembered, even after a successful write.
    const QString settingsFile = folder.filePath(u"File Panels.conf"_s);
    QtFilePanelPresenter panels(settingsFile);
    const QString fallback = panels.startingFolder({u"xlsx"_s});
    SavePanelRequest request;
    request.allowedExtensions = {u"xlsx"_s};
    // /dev/shm is rejected as a path under /dev.
    for (const QString &path : {u"/proc/x.xlsx"_s, linkToProc + u"/x.xlsx"_s, u"/dev/shm/x.xlsx"_s}) {
        panels.fileSaved(request, path);
        // Both storing calls are tried for each path, and the starting folder stays the fallback
        // after either.
        panels.rememberChoice({u"xlsx"_s}, path);
        EXPECT_EQ(panels.startingFolder({u"xlsx"_s}), fallback) << path.toStdString();
    }
    // Entries live under the INI key lastFolders/<extension>, and no entry was ever written.
    EXPECT_FALSE(QSettings(settingsFile, QSettings::IniFormat).contains(u"lastFolders/xlsx"_s));

    // Remembered by an earlier version, or a folder that became a file since: forgotten, in the
    // settings too, the first time a panel would open there.
    const QString workbooks = folder.filePath(u"workbooks"_s);
    QDir().mkpath(workbooks);
    // One entry points into /proc and one at a folder replaced by a file at the same path. In both
    // cases a new presenter offers the fallback and deletes the key.
    for (const QString &remembered : {u"/proc"_s, workbooks}) {
        SCOPED_TRACE(remembered.toStdString());
        {
            // The QSettings sits in its own block, so it is destroyed and written to disk before
            // the presenter reads the file.
            QSettings settings(settingsFile, QSettings::IniFormat);
            settings.setValue(u"lastFolders/xlsx"_s, remembered);
        }
        if (remembered == workbooks) {
            QDir(workbooks).removeRecursively();
            QFile file(workbooks);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QtFilePanelPresenter next(settingsFile);
        EXPECT_EQ(next.startingFolder({u"xlsx"_s}), fallback);
        EXPECT_FALSE(QSettings(settingsFile, QSettings::IniFormat).contains(u"lastFolders/xlsx"_s));
    }
}
