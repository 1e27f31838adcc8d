#include "app/VelorineApplication.h"

#include <QApplication>

#include "app/AppIcon.h"
#include "app/AppWindows.h"
#include "app/MainWindow.h"
#include "platform/NotificationCenter.h"
#include "platform/QtAlertPresenter.h"
#include "platform/QtFilePanelPresenter.h"
#include "platform/UserDefaults.h"
#include "platform/WindowRegistry.h"
#include "workspaces/AppNavigationState.h"

VelorineApplication::VelorineApplication() : VelorineApplication(Options{}) {}

VelorineApplication::VelorineApplication(Options options) : m_options(options) {}

VelorineApplication::~VelorineApplication()
{
    // Windows go before the services they borrow.
    m_mainWindow.reset();
    m_windows.reset();
}

bool VelorineApplication::start()
{
    QApplication::setApplicationName(QStringLiteral("Velorine"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velorine"));
    QApplication::setApplicationVersion(QStringLiteral(VELORINE_VERSION));
    QApplication::setWindowIcon(AppIcon::icon());

    m_navigation = std::make_unique<AppNavigationState>();
    m_alerts = std::make_unique<QtAlertPresenter>();
    m_filePanels = std::make_unique<QtFilePanelPresenter>();
    m_windows = std::make_unique<WindowRegistry>();

    m_services.navigation = m_navigation.get();
    m_services.alerts = m_alerts.get();
    m_services.filePanels = m_filePanels.get();
    m_services.windows = m_windows.get();
    m_services.defaults = &UserDefaults::standard();
    m_services.notifications = &NotificationCenter::defaultCenter();

    AppWindows::registerAll(*m_windows, m_services);
    m_mainWindow = std::make_unique<MainWindow>(m_services, m_options.forceWelcomeForTesting);
    m_mainWindow->show();
    return true;
}
