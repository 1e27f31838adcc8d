#pragma once

// The Enter Results sheet: every entry of the salon with its result and score in one table, the
// progress panel beside it, Cancel and Done. Changed results are unsaved work for the end of the
// application.

#include <QDialog>
#include <QStringList>
#include <memory>

#include "app/AppServices.h"
#include "workspaces/UnsavedWork.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class SalonDetailState;
class SalonResultsEditor;

class SalonResultsEditorView : public QDialog, public UnsavedWork
{
    Q_OBJECT

public:
    SalonResultsEditorView(const AppServices &services, SalonDetailState &detail, QWidget *parent = nullptr);
    ~SalonResultsEditorView() override;

    SalonResultsEditor &editor() const { return *m_editor; }
    QPushButton *doneButton() const { return m_done; }
    // A row's widgets, or null while the row has not been built: rows are built as they scroll
    // into view (and the first screen when the sheet is made).
    QLineEdit *scoreField(int row) const { return m_scoreFields.value(row); }
    QComboBox *statusPicker(int row) const { return m_statusPickers.value(row); }
    QLabel *scoreHint(int row) const { return m_hints.value(row); }
    qsizetype builtRowCount() const { return m_scoreFields.size(); }
    QScrollArea *scrollArea() const { return m_scroll; }
    QLabel *completionLabel() const { return m_percent; }
    QLabel *noteTitle() const { return m_noteTitle; }
    QLabel *noteText() const { return m_noteText; }
    // "All results entered" beside its symbol, shown once no entry is pending.
    QWidget *allEnteredNote() const { return m_allEntered; }
    QLabel *allEnteredSymbol() const { return m_allEnteredSymbol; }
    QLabel *statisticValue(const QString &title) const;

    // Done: writes and saves; a failure shows its alert and keeps the sheet open. True when saved.
    bool finish();

    bool hasUnsavedChanges() const override;
    QString unsavedChangesSubject() const override;
    // Done; a score that is not a whole number is explained in an alert.
    bool saveUnsavedChanges(AlertPresenter &alerts) override;
    // Cancel: the sheet closes and nothing is written.
    void discardUnsavedChanges() override;

Q_SIGNALS:
    void resultsSaved(const QList<QString> &entryIDs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeTable();
    // Builds rows in table order until the visible part of the list and one more screen are filled.
    void buildVisibleRows();
    void buildRowsThrough(qsizetype index);
    class ListLayoutHold;
    void buildRow(ListLayoutHold &hold);
    QWidget *makeProgressPanel();
    void refreshProgress();

    AppServices m_services;
    std::unique_ptr<SalonResultsEditor> m_editor;
    QList<QLineEdit *> m_scoreFields;
    QList<QComboBox *> m_statusPickers;
    QList<QLabel *> m_hints;
    // The allowed results as the pickers list them.
    QStringList m_statusTexts;
    // The width of the Status column: 170, or what the longest result needs to show whole.
    int m_statusWidth = 170;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_rows = nullptr;
    // The list: pages of rows, then a stretch; the page rows are added to now.
    QVBoxLayout *m_rowsLayout = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    bool m_building = false;
    // The height of the rows built so far with their dividers, as the list lays them out.
    int m_builtHeight = 0;
    QPushButton *m_done = nullptr;
    QWidget *m_panel = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_percent = nullptr;
    QLabel *m_noteTitle = nullptr;
    QLabel *m_noteText = nullptr;
    QWidget *m_allEntered = nullptr;
    QLabel *m_allEnteredSymbol = nullptr;
    QString m_salonName;
};
