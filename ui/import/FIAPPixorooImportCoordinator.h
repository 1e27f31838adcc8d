#pragma once

// The spine of the workbook import: the open panel, the reading and analysis of the chosen
// workbook against the stored records, the review window, and the import when the user presses
// "Import Ready Records…" there. A coordinator is made per use; once its review window is open,
// the window owns it and deletes it when it closes. Every open review window is kept in
// openPreviewWindows until it closes.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "import/ImportAnalysisResult.h"

class AlertPresenter;
class BusyIndicator;
class FIAPPixorooImportPreviewView;
class FilePanelPresenter;
class ModelContainer;
class SalonDatabaseBackupManager;
class UnsavedWorkRegistry;

class FIAPPixorooImportCoordinator : public QObject
{
public:
    // The review windows' choices are registered as unsaved work with the registry, when one is
    // given.
    FIAPPixorooImportCoordinator(ModelContainer &container, SalonDatabaseBackupManager &backupManager,
                                 AlertPresenter &alerts, FilePanelPresenter &filePanels,
                                 UnsavedWorkRegistry *unsavedWork = nullptr);
    ~FIAPPixorooImportCoordinator() override;

    // The busy feedback shown while the workbook is read and analysed (none when not set).
    void setBusyIndicator(BusyIndicator *indicator) { m_busy = indicator; }

    // Asks for a workbook, reads and analyses it, and opens its review window. True when a
    // window opened and took this coordinator over; false when the panel was cancelled or the
    // workbook could not be analysed (the alert has then been shown), and the caller keeps it.
    bool start();
    // Opens a review window for the result; the window owns this coordinator from then on.
    FIAPPixorooImportPreviewView *presentPreview(ImportAnalysisResult result);
    void showAnalysisFailure(const QString &description);
    // Runs the import of the reviewed result; true only when it completed.
    bool importReadyRecords(const ImportAnalysisResult &result);

    // The review windows that are open now, in the order they opened.
    static QList<QPointer<QWidget>> &openPreviewWindows();

private:
    ModelContainer &m_container;
    SalonDatabaseBackupManager &m_backupManager;
    AlertPresenter &m_alerts;
    FilePanelPresenter &m_filePanels;
    UnsavedWorkRegistry *m_unsavedWork;
    BusyIndicator *m_busy = nullptr;
};
