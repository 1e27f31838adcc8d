/*
 * Runs one workbook import from file choice to review window. start asks for an .xlsx path, reads
 * and analyses it against the main context inside a busy scope, and on success passes the result
 * to presentPreview. The window then calls back into this coordinator to import, and closes itself
 * through a shared guarded pointer. presentPreview makes the coordinator a child of the window, so
 * the window's deletion takes the coordinator with it. A static list shared by all coordinators
 * tracks the open windows and drops each one when it is destroyed.
 */
#include "import/FIAPPixorooImportCoordinator.h"

#include <QTimer>

#include "import/FIAPPixorooImportAnalysis.h"
#include "import/FIAPPixorooImportCommit.h"
#include "import/FIAPPixorooImportPreviewView.h"
#include "import/FIAPPixorooWorkbookReading.h"
#include "platform/AlertPresenter.h"
#include "platform/BusyIndicator.h"
#include "platform/FilePanelPresenter.h"
#include "store/ModelContainer.h"

FIAPPixorooImportCoordinator::FIAPPixorooImportCoordinator(ModelContainer &container,
                                                           SalonDatabaseBackupManager &backupManager,
                                                           AlertPresenter &alerts,
                                                           FilePanelPresenter &filePanels,
                                                           UnsavedWorkRegistry *unsavedWork)
    : m_container(container), m_backupManager(backupManager), m_alerts(alerts), m_filePanels(filePanels),
      m_unsavedWork(unsavedWork)
{
}

FIAPPixorooImportCoordinator::~FIAPPixorooImportCoordinator() = default;

QList<QPointer<QWidget>> &FIAPPixorooImportCoordinator::openPreviewWindows()
{
    // A function-local static, created on first call and shared by every coordinator.
    static QList<QPointer<QWidget>> windows;
    return windows;
}

bool FIAPPixorooImportCoordinator::start()
{
    OpenPanelRequest request;
    request.title = QStringLiteral("Import from FIAP App / Pixoroo");
    request.prompt = QStringLiteral("Analyse Workbook");
    request.allowedExtensions = {QStringLiteral("xlsx")};
    const auto path = m_filePanels.runOpenPanel(request);
    // A cancelled panel and an empty path both end here, without any alert.
    if (!path || path->isEmpty())
        return false;

    std::optional<ImportAnalysisResult> result;
    QString failure;
    {
        // A large workbook takes a while: the windows show the wait cursor, then a progress window,
        // and repaint while the workbook is read and analysed beside them.
        const BusyIndicator::Scope busy(m_busy, QStringLiteral("Reading the workbook…"));
        // Failure comes back as an empty optional, with a description in failure when there is
        // one.
        result = FIAPPixorooImport::readAndAnalyse(*path, m_container.mainContext(), &failure);
    }
    if (!result) {
        // No sentence: Velorine is ending.
        if (!failure.isEmpty())
            showAnalysisFailure(failure);
        return false;
    }
    presentPreview(std::move(*result));
    return true;
}

FIAPPixorooImportPreviewView *FIAPPixorooImportCoordinator::presentPreview(ImportAnalysisResult result)
{
    // The window's two actions act on their own window only, through this guarded holder.
    auto holder = std::make_shared<QPointer<FIAPPixorooImportPreviewView>>();
    auto *window = new FIAPPixorooImportPreviewView(
        std::move(result),
        [holder] {
            if (*holder)
                (*holder)->close();
        },
        [this, holder](const ImportAnalysisResult &reviewed) {
            const bool imported = importReadyRecords(reviewed);
            // closeAfterImport settles the window's session before closing, so a completed import
            // does not ask about unsaved work.
            if (imported && *holder)
                (*holder)->closeAfterImport();
            return imported;
        });
    window->setUnsavedWorkRegistry(m_unsavedWork, &m_alerts);
    *holder = window;
    // The window deletes itself on close, and as the parent it deletes this coordinator with it.
    setParent(window);

    QList<QPointer<QWidget>> &windows = openPreviewWindows();
    windows.append(window);
    // The entry is matched both by being null and by its address, so it is removed whether or not
    // the pointer was already cleared when destroyed fires.
    connect(window, &QObject::destroyed, [window] {
        QList<QPointer<QWidget>> &open = openPreviewWindows();
        open.removeIf([window](const QPointer<QWidget> &entry) { return entry.isNull() || entry.data() == window; });
    });
    // The window is shown, then raised and activated so the new review comes to the front.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void FIAPPixorooImportCoordinator::showAnalysisFailure(const QString &description)
{
    m_alerts.showCriticalAlert(QStringLiteral("FIAP/Pixoroo Workbook Could Not Be Analysed"), description);
}

bool FIAPPixorooImportCoordinator::importReadyRecords(const ImportAnalysisResult &result)
{
    return FIAPPixorooImport::importReadyRecords(result, m_container.mainContext(), m_alerts, m_busy);
}
