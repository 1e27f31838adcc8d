#pragma once

// The root of the main window: the content view, the one-time first-run check when the window
// first appears, the Welcome sheet over the window, and the opening of the Quick Start window
// when "VelorineOpenQuickStart" is posted.

#include <QPointer>
#include <QWidget>

#include "app/AppServices.h"
#include "app/FirstRunWelcomeView.h"

class ContentView;

class RootViewState;

class VelorineRootView : public QWidget
{
    Q_OBJECT

public:
    VelorineRootView(const AppServices &services, bool forceWelcomeForTesting = false,
                     QWidget *parent = nullptr);

    ContentView *contentView() const { return m_content; }
    RootViewState *state() const { return m_state; }
    // The Welcome sheet while it is shown, else nullptr.
    FirstRunWelcomeView *welcomeSheet() const { return m_welcome; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateWelcome();

    AppServices m_services;
    ContentView *m_content;
    RootViewState *m_state;
    QPointer<FirstRunWelcomeView> m_welcome;
};
