#include "app/VelorineApplication.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTextStream>
#include <cstdio>

#include "app/AppIcon.h"
#include "app/AppWindows.h"
#include "app/MainWindow.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "store/ModelContainer.h"
#include "platform/NotificationCenter.h"
#include "platform/QtAlertPresenter.h"
#include "platform/QtFilePanelPresenter.h"
#include "platform/UserDefaults.h"
#include "platform/WindowRegistry.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/AppStartup.h"

VelorineApplication::VelorineApplication() : VelorineApplication(Options{})
{
}

VelorineApplication::VelorineApplication(Options options) : m_options(options)
{
}

VelorineApplication::~VelorineApplication()
{
    // Windows go before the services they borrow.
    m_mainWindow.reset();
    m_windows.reset();
}

namespace {

// Whether alerts can be shown: a real display, not the offscreen or minimal platform.
bool hasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

bool VelorineApplication::start()
{
    QApplication::setApplicationName(QStringLiteral("Velorine"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velorine"));
    QApplication::setApplicationVersion(QStringLiteral(VELORINE_VERSION));
    QApplication::setWindowIcon(AppIcon::icon());

    m_navigation = std::make_unique<AppNavigationState>();
    m_alerts = std::make_unique<QtAlertPresenter>();
    m_filePanels = std::make_unique<QtFilePanelPresenter>();
    // Once a restore is staged the application quits; the restore is applied at the next start.
    m_backupManager = std::make_unique<SalonDatabaseBackupManager>(*m_alerts, *m_filePanels, [] {
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });

    QTextStream output(stdout);
    AppStartup::Result opened = AppStartup::openStore(ModelContainer::defaultStorePath(), output);
    if (!opened.container) {
        QTextStream(stderr) << opened.fatalMessage << Qt::endl;
        if (hasDisplay())
            QMessageBox::critical(nullptr, QStringLiteral("Velorine"), opened.fatalMessage);
        return false;
    }
    m_container = std::move(opened.container);

    m_windows = std::make_unique<WindowRegistry>();
    m_services.navigation = m_navigation.get();
    m_services.container = m_container.get();
    m_services.backupManager = m_backupManager.get();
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
