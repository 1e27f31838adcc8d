#include "app/VelorineApplication.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMessageBox>
#include <QSessionManager>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "app/AppActions.h"
#include "app/AppIcon.h"
#include "app/AppWindows.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "app/SingleInstanceGuard.h"
#include "app/VelorineRootView.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "platform/AlertGate.h"
#include "platform/ApplicationStyle.h"
#include "platform/FilePermissions.h"
#include "platform/NotificationCenter.h"
#include "platform/QtAlertPresenter.h"
#include "platform/QtBusyIndicator.h"
#include "platform/QtFilePanelPresenter.h"
#include "photographs/StoredThumbnailImage.h"
#include "photographs/ThumbnailCache.h"
#include "platform/TerminationSignalWatcher.h"
#include "platform/UserDefaults.h"
#include "platform/WindowFit.h"
#include "platform/WindowRegistry.h"
#include "platform/WorkerThread.h"
#include "store/ModelContainer.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/AppStartup.h"
#include "workspaces/UnsavedWork.h"

VelorineApplication::VelorineApplication() : VelorineApplication(Options{})
{
}

VelorineApplication::VelorineApplication(Options options) : m_options(options)
{
}

namespace {

// The application whose start succeeded and which has not ended yet; only the main thread sets it.
VelorineApplication *runningApplication = nullptr;

// Run by exit() while the application runs: an end that does not come back through the event
// loop. Qt's X11 platform ends the process with exit(1) as soon as it finds the connection to the
// display broken (the X server died, a remote session was dropped), in whatever loop it is.
void settleAtExit()
{
    if (VelorineApplication *application = std::exchange(runningApplication, nullptr))
        application->settleAtExit();
}

} // namespace

VelorineApplication::~VelorineApplication()
{
    if (runningApplication == this)
        runningApplication = nullptr;
    // Windows go before the services they borrow; the lock goes last.
    m_mainWindow.reset();
    m_windows.reset();
    m_container.reset();
}

namespace {

// Whether alerts can be shown: a real display, not the offscreen or minimal platform.
bool hasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Runs `then` once, back in the event loop after the window's first paint (which draws and
// sends the window's pixels to the display as one piece of work), or after `latest` when the
// window has not painted by then (shown where nothing of it can be seen, such as another
// workspace of the desktop).
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget *window, std::chrono::milliseconds latest, std::function<void()> then)
        : QObject(window), m_then(std::move(then))
    {
        window->installEventFilter(this);
        m_latest.setSingleShot(true);
        connect(&m_latest, &QTimer::timeout, this, [this] { runOnce(); });
        m_latest.start(latest);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_then)
            QTimer::singleShot(0, this, [this] { runOnce(); });
        return false;
    }

private:
    void runOnce()
    {
        if (!m_then)
            return;
        parent()->removeEventFilter(this);
        m_latest.stop();
        deleteLater();
        std::exchange(m_then, {})();
    }

    std::function<void()> m_then;
    QTimer m_latest;
};

} // namespace

bool VelorineApplication::start()
{
    QApplication::setApplicationName(QStringLiteral("Velorine"));
    // No display name: the desktop would add it to every window title ("Settings — Velorine").
    QApplication::setApplicationVersion(QStringLiteral(VELORINE_VERSION));
    // The accessibility bridge connects to the desktop's session bus the first time anything asks
    // whether it is active. Where no bus runs, the connection starts a helper process, and every
    // page the process holds then is copied when it is next written: asked now, while the
    // process is small, rather than by the first accessible name, after the records are read.
    QAccessible::isActive();
    QApplication::setStyle(new ApplicationStyle);
    // Every window from the first on fits the screen it is on.
    m_windowFit = std::make_unique<WindowFit>();
    // The image format plugins are looked up the first time any picture is read (an arrow the
    // style draws, a photograph): they are looked up beside the opening of the store, and the
    // look-up has ended before the windows are made (or whenever the start stops).
    WorkerThread pluginLookup("image-plugins", [] { QImageReader::supportedImageFormats(); });

    m_navigation = std::make_unique<AppNavigationState>();
    m_unsavedWork = std::make_unique<UnsavedWorkRegistry>();
    m_alerts = std::make_unique<QtAlertPresenter>();
    // Every alert passes through the gate, which is shut when the application ends with nobody to
    // answer.
    m_alertGate =
        std::make_unique<AlertGate>(m_options.alertsForTesting ? *m_options.alertsForTesting : *m_alerts);
    AlertPresenter *alerts = m_alertGate.get();
    m_filePanels = std::make_unique<QtFilePanelPresenter>(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
        QStringLiteral("/Velorine/File Panels.conf"));
    // Before a restore is staged the unsaved work is settled as for Quit; once it is staged the
    // application quits, and the restore is applied at the next start.
    m_backupManager =
        std::make_unique<SalonDatabaseBackupManager>(*alerts, *m_filePanels, &AppActions::closeAllWindows);
    m_backupManager->setUnsavedWorkSettling([this] { return AppActions::settleUnsavedWork(m_services); });
    m_busy = std::make_unique<QtBusyIndicator>([this]() -> QWidget * { return m_mainWindow.get(); });
    m_backupManager->setBusyIndicator(m_busy.get());

    // The store, the settings and the backups are the photographer's alone.
    FilePermissions::makeNewFilesPrivate();

    const QString storePath = ModelContainer::defaultStorePath();
    const auto reportFatal = [this](const QString &message) {
        QTextStream(stderr) << message << Qt::endl;
        if (hasDisplay()) {
            QApplication::setWindowIcon(AppIcon::icon());
            QMessageBox::critical(nullptr, QStringLiteral("Velorine"), message);
        }
        m_exitCode = 1;
        return false;
    };
    m_instanceGuard = std::make_unique<SingleInstanceGuard>(ModelContainer::defaultStoreFolder());
    // Without the lock the records are still opened, read-only: nothing is written beside a copy
    // that might run unseen, and the disk that refused the lock would refuse the records too.
    std::optional<QString> readOnlyReason;
    switch (m_instanceGuard->acquire()) {
    case SingleInstanceGuard::Outcome::acquired:
        break;
    case SingleInstanceGuard::Outcome::runningCopyActivated:
        m_exitCode = 0;
        return false;
    case SingleInstanceGuard::Outcome::runningCopyUnreachable:
        QTextStream(stderr) << SingleInstanceGuard::alreadyRunningMessage() << Qt::endl;
        if (hasDisplay()) {
            QApplication::setWindowIcon(AppIcon::icon());
            QMessageBox::information(nullptr, QStringLiteral("Velorine"), SingleInstanceGuard::alreadyRunningMessage());
        }
        m_exitCode = 0;
        return false;
    case SingleInstanceGuard::Outcome::lockUnavailable:
        readOnlyReason = m_instanceGuard->unavailableReason();
        break;
    }

    // The settings (a date of birth, an e-mail address) are tightened as the store's folder is;
    // a start that can write nothing changes nothing.
    if (!readOnlyReason)
        AppStartup::prepareSettingsFolder(QFileInfo(UserDefaults::standard().filePath()).absolutePath());

    QTextStream output(stdout);
    AppStartup::Result opened;
    {
        // Opening may apply a staged restore, which takes a while on a large backup.
        BusyIndicator::Scope busy(m_busy.get(), QStringLiteral("Opening the Velorine database…"));
        // The file's integrity check goes on while the main window is built and first painted;
        // its verdict comes before the window takes any input.
        opened = AppStartup::openStore(storePath, output, AppStartup::IntegrityVerdict::left, readOnlyReason);
    }
    if (!opened.container)
        return reportFatal(opened.fatalMessage);
    if (opened.readOnlyReason)
        QTextStream(stderr) << AppStartup::readOnlyAlert(*opened.readOnlyReason).message << Qt::endl
                            << *opened.readOnlyReason << Qt::endl;
    m_container = std::move(opened.container);
    pluginLookup.wait();

    m_windows = std::make_unique<WindowRegistry>();
    m_services.navigation = m_navigation.get();
    m_services.container = m_container.get();
    m_services.busy = m_busy.get();
    m_services.backupManager = m_backupManager.get();
    m_services.alerts = alerts;
    m_services.alertGate = m_alertGate.get();
    m_services.filePanels = m_filePanels.get();
    m_services.windows = m_windows.get();
    m_services.defaults = &UserDefaults::standard();
    m_services.notifications = &NotificationCenter::defaultCenter();
    m_services.unsavedWork = m_unsavedWork.get();

    AppWindows::registerAll(*m_windows, m_services);
    m_mainWindow = std::make_unique<MainWindow>(m_services, m_options.forceWelcomeForTesting);
    // The window needs the salons and the entries of the few it shows; the others are read once
    // it is on screen. So is its icon: the desktop is handed every size of it, each drawn from
    // the picture, which the first paint need not wait for. The photographs in it are drawn once
    // it is painted: the photograph decoder is started then, and each photograph shown when it
    // comes.
    StoredThumbnailImage::deferDecoding();
    ThumbnailCache::shared().holdDecoding();
    new AfterFirstPaint(m_mainWindow.get(), std::chrono::seconds(5), [this, storePath, reportFatal] {
        // The check's verdict is awaited here, after the first paint and before the window handles
        // any input: nothing the user does reaches records from a file that failed it (and no
        // save writes before it, whenever it comes). A failed check ends the run as a store that
        // cannot be opened does, with the window taken away and the file left as it was.
        const auto endRun = [&](const StoreError &failure) {
            m_mainWindow->hide();
            reportFatal(AppStartup::fatalMessage(storePath, failure.description()));
            QCoreApplication::exit(m_exitCode);
        };
        if (const auto failure = m_container->finishOpeningCheck()) {
            endRun(*failure);
            return;
        }
        ThumbnailCache::shared().releaseDecoding();
        if (StoredThumbnailImage::allowDecoding()) {
            // The photographs left waiting are asked for by painting again what showed them. A
            // window's own repaint leaves its opaque children (lists, tables) as they are on a
            // display server's window, so each of them is marked too, and all painted at once.
            for (QWidget *child : m_mainWindow->findChildren<QWidget *>())
                child->update();
            m_mainWindow->repaint();
        }
        QApplication::setWindowIcon(AppIcon::icon());
        try {
            m_container->mainContext().loadAllEntries();
        } catch (const StoreError &error) {
            endRun(error);
            return;
        }
        // With every record read, the Distinctions section's figures are made while the window
        // waits for input, so that its first showing does not run every engine.
        QTimer::singleShot(0, m_mainWindow.get(), [this] {
            if (ContentView *content = m_mainWindow->rootView()->contentView())
                content->prepareDistinctionsSummary();
        });
    });
    m_mainWindow->show();
    if (opened.readOnlyReason || opened.restoreNotAppliedAlert) {
        // Over the window of the records the user goes on with, once the start has returned to
        // the event loop: first that they were opened read-only, and why, before anything is
        // typed that could not be saved; then a restore that was not applied.
        // The restores set aside it tells of are forgotten once the user has answered it; an
        // end of the application meanwhile (the gate shut) leaves them for the next start.
        std::optional<AlertRequest> readOnly;
        if (opened.readOnlyReason)
            readOnly = AppStartup::readOnlyAlert(*opened.readOnlyReason);
        QTimer::singleShot(0, m_mainWindow.get(),
                           [this, alerts, readOnly, restore = opened.restoreNotAppliedAlert,
                            notices = opened.restoreNotices] {
                               if (readOnly)
                                   alerts->runModal(*readOnly);
                               if (!restore || m_alertGate->isShut())
                                   return;
                               alerts->runModal(*restore);
                               if (!m_alertGate->isShut())
                                   AppStartup::restoreNoticesSeen(notices);
                           });
    }
    // The desktop session is ending: unsaved changes are settled as for Quit, and "Cancel" asks
    // the session manager to cancel the end; without leave to ask, what can be stored is stored.
    QObject::connect(
        qApp, &QGuiApplication::commitDataRequest, m_mainWindow.get(), [this](QSessionManager &manager) {
            bool interacting = false;
            const bool mayEnd = AppActions::settleAtSessionEnd(m_services, [&manager, &interacting] {
                interacting = manager.allowsInteraction();
                return interacting;
            });
            // The cancellation goes with the end of the interaction.
            if (!mayEnd)
                manager.cancel();
            if (interacting)
                manager.release();
        });
    // A termination signal ends the application as a session end that allows no alert does.
    m_termination = std::make_unique<TerminationSignalWatcher>();
    QObject::connect(m_termination.get(), &TerminationSignalWatcher::received, m_mainWindow.get(),
                     [this] { AppActions::endOnTermination(m_services); });
    QObject::connect(m_instanceGuard.get(), &SingleInstanceGuard::activationRequested, m_mainWindow.get(), [this] {
        m_mainWindow->showNormal();
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    });
    // An end by exit() (a broken display connection) settles as a termination signal does.
    static const bool exitHookRegistered = std::atexit(::settleAtExit) == 0;
    if (exitHookRegistered)
        runningApplication = this;
    return true;
}

void VelorineApplication::settleAtExit()
{
    // The records live on the main thread; an exit() on another thread leaves them as they are.
    if (QThread::currentThread() != qApp->thread())
        return;
    QTextStream(stderr) << "Velorine is ending at once (the connection to the display may have been lost)."
                        << Qt::endl;
    // No event is handled from here on, so no alert or loop is left to close: what can be stored
    // is stored at once, and the store and the lock are closed as at every end. The windows stay:
    // the display they would be taken from may be gone.
    AppActions::settleWithoutAsking(m_services);
    m_termination.reset();
    m_container.reset();
    m_instanceGuard.reset();
}
