#pragma once

// The "Velorine CSV Import Preview" window: the file, its ignored columns, the counts of the
// effective result, one table line per analysed row with the flagged fields as pickers, and the
// footer's "Resolve…", "Import Ready Records…" and "Close". Every correction is kept in the
// window's review state until the import. While the window is open its decisions are unsaved work
// (ReviewWindowSession): closing the window ("Close", Escape, the window manager's close) or
// quitting asks first, and "Save" imports them, "Don't Save" drops them with the window.

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "import/CSVImportRowResolverView.h"
#include "import/ReviewWindowSession.h"
#include "platform/TableViewColumnFitter.h"
#include "workspaces/UnsavedWork.h"
#include "workspaces/import/CSVImportPreviewState.h"

class CSVImportPreviewTableModel;
class ImportSummarySection;
class QLabel;
class QPushButton;
class QTimer;
class QTableView;

class VelorineCSVImportPreviewView : public QWidget, public UnsavedWork
{
    Q_OBJECT

public:
    using CloseAction = std::function<void()>;
    // Given the effective result; true when records were imported.
    using ImportAction = std::function<bool(const CSVImportAnalysisResult &)>;

    VelorineCSVImportPreviewView(CSVImportAnalysisResult result, CloseAction closeAction, ImportAction importAction,
                                 QWidget *parent = nullptr);
    ~VelorineCSVImportPreviewView() override;

    const CSVImportPreviewState &state() const { return m_state; }
    QTableView *table() const { return m_table; }
    QPushButton *resolveButton() const { return m_resolveButton; }
    QPushButton *importButton() const { return m_importButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    // The count label of a summary tile by its caption ("Rows read", …), for tests.
    QLabel *summaryCount(const QString &caption) const;
    // The open resolver sheet, if any.
    CSVImportRowResolverView *resolver() const { return m_resolver; }

    // Opens the resolver for the selected row ("Resolve…").
    void resolveSelectedRow();
    // A double click on a line: the resolver when its effective state is Needs Review.
    void openResolverForLine(int line);
    // "Import Ready Records…": hands the effective result to the import action; true when records
    // were imported.
    bool importResolvedResult();

    // Registers the window's decisions as unsaved work, settled through these alerts when the
    // window closes.
    void setUnsavedWorkRegistry(UnsavedWorkRegistry *registry, AlertPresenter *alerts);
    // Closes the window after its decisions were imported, without asking.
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
    void choose(CSVPreviewField field, qsizetype line, int index);
    void setResolution(const CSVImportReviewResolution &resolution);
    void openResolver(qsizetype line);
    void refresh();
    void selectionChanged();
    // How the table's columns share its width (TableViewColumnFitter).
    QList<TableViewColumnFitter::Column> fittedColumns() const;
    void keepLeastWidths(int column, int newSize);

    CSVImportPreviewState m_state;
    CloseAction m_closeAction;
    ImportAction m_importAction;
    CSVImportPreviewTableModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    ImportSummarySection *m_summary = nullptr;
    QPushButton *m_resolveButton = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPointer<CSVImportRowResolverView> m_resolver;
    // The picker cell clicked last, opened when no double click follows.
    QTimer *m_pickerTimer = nullptr;
    QPersistentModelIndex m_pendingPicker;
    TableViewColumnFitter *m_fitter = nullptr;
    ReviewWindowSession m_session;
};
