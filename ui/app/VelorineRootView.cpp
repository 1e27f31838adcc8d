#include "app/VelorineRootView.h"

#include <QTimer>
#include <QVBoxLayout>

#include "app/ContentView.h"
#include "app/FirstRunWelcomeView.h"
#include "platform/NotificationCenter.h"
#include "platform/WindowRegistry.h"
#include "workspaces/RootViewState.h"

VelorineRootView::VelorineRootView(const AppServices &services, bool forceWelcomeForTesting, QWidget *parent)
    : QWidget(parent), m_services(services), m_content(new ContentView(services)),
      m_state(new RootViewState(*services.defaults, *services.notifications, forceWelcomeForTesting, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);

    connect(m_state, &RootViewState::showWelcomeChanged, this, &VelorineRootView::updateWelcome);
    connect(m_services.notifications, &NotificationCenter::posted, this, [this](const QString &name) {
        if (name == WelcomePreferences::openQuickStartNotification)
            m_services.windows->openWindow(WindowIdentifiers::quickStart);
    });
}

void VelorineRootView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The check runs once the window is on screen, so the sheet has a window to sit on.
    if (!m_state->hasCheckedFirstRun())
        QTimer::singleShot(0, m_state, &RootViewState::checkFirstRun);
}

void VelorineRootView::updateWelcome()
{
    if (m_state->showWelcome()) {
        if (m_welcome)
            return;
        // Built afresh each time it is presented, so its import choices start collapsed.
        m_welcome = new FirstRunWelcomeView(
            m_services, [this] { m_state->openQuickStartAfterWelcome(); },
            [this] { m_state->dismissWelcome(); }, window());
        // Shown rather than opened: open() would make it window-modal, and the sheet blocks its
        // window's input itself.
        m_welcome->show();
    } else if (m_welcome) {
        m_welcome->hide();
        m_welcome->deleteLater();
        m_welcome = nullptr;
    }
}
