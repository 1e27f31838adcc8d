/*
 * Runs the CSV import flow: start asks for a file, reads and analyses it while a busy scope is
 * held, then either shows the failure or hands the result to presentPreview. presentPreview builds
 * a self-deleting preview window whose close and import callbacks reach it through a shared
 * QPointer holder and a copy of the coordinator. Each window is recorded in a process-wide list of
 * plain QObject pointers, which openPreviewWindows filters back to preview views.
 */
#include "import/VelorineCSVImportCoordinator.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <memory>

#include "import/CSVImportAnalysis.h"
#include "import/CSVImportCommit.h"
#include "import/VelorineCSVImportPreviewView.h"
#include "import/VelorineCSVReader.h"
#include "platform/AlertPresenter.h"
#include "platform/BusyIndicator.h"
#include "platform/FilePanelPresenter.h"
#include "platform/WindowPlacement.h"
#include "store/ModelContainer.h"

namespace {

// Held as plain objects: a window leaves the list from its destroyed signal, when it is no
// longer a preview view.
QList<QPointer<QObject>> &previewWindows()
{
    // A function-local static, created on first use and shared by every coordinator.
    static QList<QPointer<QObject>> windows;
    return windows;
}

} // namespace

VelorineCSVImportCoordinator::VelorineCSVImportCoordinator(ModelContainer &container, AlertPresenter &alerts,
                                                           FilePanelPresenter &panels,
                                                           UnsavedWorkRegistry *unsavedWork)
    : m_container(container), m_alerts(alerts), m_panels(panels), m_unsavedWork(unsavedWork)
{
}

void VelorineCSVImportCoordinator::start()
{
    OpenPanelRequest request;
    request.title = QStringLiteral("Import Velorine CSV");
    request.prompt = QStringLiteral("Analyse CSV");
    request.allowedExtensions = {QStringLiteral("csv")};
    const std::optional<QString> path = m_panels.runOpenPanel(request);
    // A cancelled panel or an empty path reads nothing and shows nothing.
    if (!path || path->isEmpty())
        return;

    std::optional<CSVImportAnalysisResult> result;
    QString failure;
    {
        // A large file takes a while: the windows show the wait cursor, then a progress window,
        // and repaint while the file is read and analysed beside them.
        const BusyIndicator::Scope busy(m_busy, QStringLiteral("Reading the CSV file…"));
        result = VelorineCSVImport::readAndAnalyse(*path, m_container.mainContext(), &failure);
    }
    // A null result shows an alert only when failure text came back.
    if (!result) {
        // No sentence: Velorine is ending.
        if (!failure.isEmpty())
            showAnalysisFailure(failure);
        return;
    }
    presentPreview(*result);
}

VelorineCSVImportPreviewView *VelorineCSVImportCoordinator::presentPreview(const CSVImportAnalysisResult &result)
{
    // The holder lets the window's actions reach the window they belong to.
    auto holder = std::make_shared<QPointer<VelorineCSVImportPreviewView>>();
    // The window's import callback holds this copy, which keeps the same container, alerts and
    // panels references and the same busy indicator pointer.
    const VelorineCSVImportCoordinator coordinator = *this;
    auto *window = new VelorineCSVImportPreviewView(
        result,
        [holder] {
            if (*holder)
                (*holder)->close();
        },
        [holder, coordinator](const CSVImportAnalysisResult &effective) {
            const bool imported = coordinator.importReadyRecords(effective);
            // Only a successful import closes the window, without asking; a declined or failed
            // import leaves it open and returns false.
            if (imported && *holder)
                (*holder)->closeAfterImport();
            return imported;
        });
    *holder = window;
    // Closing deletes the window, which sends destroyed and takes it off the list.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setUnsavedWorkRegistry(m_unsavedWork, &m_alerts);
    WindowPlacement::centre(window, QGuiApplication::primaryScreen());
    QObject *const listed = window;
    previewWindows().append(listed);
    // Matches on the pointer captured at listing, so this window's entry goes whether or not its
    // QPointer is already cleared; entries already null go too.
    QObject::connect(window, &QObject::destroyed, [listed] {
        previewWindows().removeIf(
            [listed](const QPointer<QObject> &open) { return open.isNull() || open.data() == listed; });
    });
    // Shown, raised and activated so the new window comes to the front with the focus.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void VelorineCSVImportCoordinator::showAnalysisFailure(const QString &description) const
{
    m_alerts.showCriticalAlert(QStringLiteral("Velorine CSV Could Not Be Analysed"), description);
}

bool VelorineCSVImportCoordinator::importReadyRecords(const CSVImportAnalysisResult &result) const
{
    return VelorineCSVImport::importReadyRecords(result, m_container.mainContext(), m_alerts, m_busy);
}

QList<VelorineCSVImportPreviewView *> VelorineCSVImportCoordinator::openPreviewWindows()
{
    QList<VelorineCSVImportPreviewView *> windows;
    // Entries that are null or no longer cast to a preview view are skipped; list order is the
    // order the windows were opened.
    for (const QPointer<QObject> &window : std::as_const(previewWindows())) {
        if (auto *preview = qobject_cast<VelorineCSVImportPreviewView *>(window.data()))
            windows.append(preview);
    }
    return windows;
}
