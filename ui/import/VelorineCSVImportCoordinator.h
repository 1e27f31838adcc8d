#pragma once

// Starts a CSV import: asks for the file, reads and analyses it against every stored record, and
// opens its preview window, or shows why the file could not be analysed. The window keeps its own
// copy of the coordinator for its import action and is deleted when it closes; the open preview
// windows are listed so that several, of one file or of different files, can be open at once.

#include <QList>
#include <QPointer>
#include <QString>

#include "import/CSVImportRecords.h"

class AlertPresenter;
class BusyIndicator;
class FilePanelPresenter;
class ModelContainer;
class QWidget;
class UnsavedWorkRegistry;
class VelorineCSVImportPreviewView;

class VelorineCSVImportCoordinator
{
public:
    // The import reads and writes the container's main context; its safety backup goes through the
    // backup service's automatic-backups folder.
    // The preview windows' decisions are registered as unsaved work with the registry, when one is
    // given.
    VelorineCSVImportCoordinator(ModelContainer &container, AlertPresenter &alerts,
                                 FilePanelPresenter &panels, UnsavedWorkRegistry *unsavedWork = nullptr);

    // The busy feedback shown while the file is read and analysed (none when not set).
    void setBusyIndicator(BusyIndicator *indicator) { m_busy = indicator; }

    // The open panel, the reading and the analysis, then the preview window or the failure alert.
    // Writes nothing.
    void start();

    // Opens the preview window of an analysed file; the window is listed until it closes.
    VelorineCSVImportPreviewView *presentPreview(const CSVImportAnalysisResult &result);
    // "Velorine CSV Could Not Be Analysed" with the description.
    void showAnalysisFailure(const QString &description) const;
    // The confirmed import of an effective result (see VelorineCSVImport::importReadyRecords).
    bool importReadyRecords(const CSVImportAnalysisResult &result) const;

    // The preview windows open now, oldest first.
    static QList<VelorineCSVImportPreviewView *> openPreviewWindows();

private:
    ModelContainer &m_container;
    AlertPresenter &m_alerts;
    FilePanelPresenter &m_panels;
    UnsavedWorkRegistry *m_unsavedWork;
    BusyIndicator *m_busy = nullptr;
};
