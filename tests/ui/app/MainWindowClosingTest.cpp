/*
 * Checks that closing the main window also closes the settings and about windows opened through
 * the window service, so neither is still reported as opened.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/MainWindow.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"

using namespace Qt::Literals::StringLiterals;

TEST(MainWindowClosing, ClosingTheMainWindowClosesSettingsAndAboutWithIt)
{
    TestServices test;
    MainWindow window(test.services());
    window.show();
    QWidget *settings = test.windows.openWindow(WindowIdentifiers::settings);
    QWidget *about = test.windows.openWindow(WindowIdentifiers::about);
    ASSERT_TRUE(settings && about);

    window.close();
    // Windows closed with the main window may only be queued for deletion; the wait and the sent
    // DeferredDelete events destroy them before openedWindow is asked.
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(test.windows.openedWindow(WindowIdentifiers::settings));
    EXPECT_FALSE(test.windows.openedWindow(WindowIdentifiers::about));
}
