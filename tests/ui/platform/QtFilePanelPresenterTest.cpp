#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/QtFilePanelPresenter.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

TEST(QtFilePanelPresenter, PanelsOpenWhereAFileOfTheirKindWasLastChosenElseInDocumentsOrHome)
{
    QTemporaryDir folder;
    const QString settingsFile = folder.filePath(u"File Panels.conf"_s);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString fallback = QDir(documents).exists() ? documents : QDir::homePath();
    const QString workbooks = folder.filePath(u"workbooks"_s);
    QDir().mkpath(workbooks);
    {
        QtFilePanelPresenter panels(settingsFile);
        EXPECT_EQ(panels.startingFolder({u"xlsx"_s}), fallback);
        panels.rememberChoice({u"xlsx"_s}, workbooks + u"/Crown.xlsx"_s);
        EXPECT_EQ(panels.startingFolder({u"XLSX"_s}), workbooks);
        EXPECT_EQ(panels.startingFolder({u"csv"_s}), fallback);
    }
    // Remembered for the next run; a folder that has gone falls back again.
    QtFilePanelPresenter next(settingsFile);
    EXPECT_EQ(next.startingFolder({u"xlsx"_s}), workbooks);
    QDir(workbooks).removeRecursively();
    EXPECT_EQ(next.startingFolder({u"xlsx"_s}), fallback);
}
