/*
 * Builds the main window around the root view and the menu bar's commands, and makes closing it
 * end the application, with unsaved work settled first.
 */
#include "app/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>

#include "app/AppActions.h"
#include "app/VelorineCommands.h"
#include "app/VelorineRootView.h"

MainWindow::MainWindow(const AppServices &services, bool forceWelcomeForTesting, QWidget *parent)
    : QMainWindow(parent), m_services(services),
      m_root(new VelorineRootView(services, forceWelcomeForTesting)),
      m_commands(new VelorineCommands(services, menuBar(), this))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Velorine"));
    setCentralWidget(m_root);
    setMinimumSize(1400, 760);
    resize(1400, 760);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!AppActions::settleUnsavedWork(m_services)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // closeAllWindows is queued so that it runs from the event loop after this close has finished,
    // and only when the close was accepted.
    if (event->isAccepted())
        QTimer::singleShot(0, qApp, &QApplication::closeAllWindows);
}
