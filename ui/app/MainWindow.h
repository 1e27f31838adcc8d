#pragma once

// The main window: the root view as its content, the application's menus in its menu bar, and a
// minimum size of 1400 × 760.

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
    // Closing the main window ends the application: every other window (Settings, Help, About)
    // closes with it, so none is left behind without the window it belongs to.
    void closeEvent(QCloseEvent *event) override;

private:
    VelorineRootView *m_root;
    VelorineCommands *m_commands;
};
