#pragma once

// The review window of a workbook import: the header, the summary counts, the table of analysed
// rows with their review controls, and the footer with "Import Ready Records…" and "Close". It
// never touches the record store: closing it changes nothing, and importing hands the reviewed
// result to the import action. The window deletes itself when it closes. While it is open its
// review choices are unsaved work (ReviewWindowSession): closing the window ("Close", Escape, the
// window manager's close) or quitting asks first, and "Save" imports them.

#include <QWidget>
#include <functional>

#include "import/ReviewWindowSession.h"
#include "platform/TableViewColumnFitter.h"
#include "workspaces/import/FIAPPixorooImportPreviewState.h"

class FIAPPixorooImportCellDelegate;
class FIAPPixorooImportTableModel;
class ImportSummarySection;
class QPushButton;
class QTableView;

class FIAPPixorooImportPreviewView : public QWidget, public UnsavedWork
{
public:
    using CloseAction = std::function<void()>;
    // Given the reviewed result; true when records were imported.
    using ImportAction = std::function<bool(const ImportAnalysisResult &)>;

    FIAPPixorooImportPreviewView(ImportAnalysisResult result, CloseAction closeAction, ImportAction importAction,
                                 QWidget *parent = nullptr);
    ~FIAPPixorooImportPreviewView() override;

    const FIAPPixorooImportPreviewState &state() const { return m_state; }
    QTableView *table() const { return m_table; }
    FIAPPixorooImportTableModel *model() const { return m_model; }
    FIAPPixorooImportCellDelegate *delegate() const { return m_delegate; }
    ImportSummarySection *summary() const { return m_summary; }
    QPushButton *importButton() const { return m_importButton; }
    QPushButton *closeButton() const { return m_closeButton; }

    // Registers the window's review choices as unsaved work, settled through these alerts when
    // the window closes.
    void setUnsavedWorkRegistry(UnsavedWorkRegistry *registry, AlertPresenter *alerts);
    // Closes the window after its review choices were imported, without asking.
    void closeAfterImport();
    bool hasUnsavedChanges() const override;
    QString unsavedChangesSubject() const override;
    // "Import Ready Records…": the import asks for its own confirmation and shows its own alerts.
    bool saveUnsavedChanges(AlertPresenter &alerts) override;
    // "Close".
    void discardUnsavedChanges() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void reviewChanged();
    // How the table's columns share its width (TableViewColumnFitter).
    QList<TableViewColumnFitter::Column> fittedColumns();

    FIAPPixorooImportPreviewState m_state;
    CloseAction m_closeAction;
    ImportAction m_importAction;
    ImportSummarySection *m_summary = nullptr;
    QTableView *m_table = nullptr;
    FIAPPixorooImportTableModel *m_model = nullptr;
    FIAPPixorooImportCellDelegate *m_delegate = nullptr;
    TableViewColumnFitter *m_fitter = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    ReviewWindowSession m_session;
};
