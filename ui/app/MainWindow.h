#pragma once

// The main window: the root view as its content, the application's menus in its menu bar, and a
// minimum size of 1400 × 760 (on a screen smaller than that, the screen's available area, the
// content scrolling inside: WindowFit).

#include <QMainWindow>

#include "app/AppServices.h"

class VelorineCommands;
class VelorineRootView;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(const AppServices &services, bool forceWelcomeForTesting = false,
                        QWidget *parent = nullptr);

    VelorineRootView *rootView() const { return m_root; }
    VelorineCommands *commands() const { return m_commands; }

protected:
    // Closing the main window ends the application. Unsaved changes of the edit sessions are
    // settled first ("Cancel", or a save that failed, keeps the window open); then every other
    // window (Settings, Help, About, import reviews) closes with it, so none is left behind
    // without the window it belongs to.
    void closeEvent(QCloseEvent *event) override;

private:
    AppServices m_services;
    VelorineRootView *m_root;
    VelorineCommands *m_commands;
};
