#pragma once

// The Enter Results sheet: every entry of the salon with its result and score in one table, the
// progress panel beside it, Cancel and Done.

#include <QDialog>
#include <memory>

#include "app/AppServices.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;
class SalonDetailState;
class SalonResultsEditor;

class SalonResultsEditorView : public QDialog
{
    Q_OBJECT

public:
    SalonResultsEditorView(const AppServices &services, SalonDetailState &detail, QWidget *parent = nullptr);
    ~SalonResultsEditorView() override;

    SalonResultsEditor &editor() const { return *m_editor; }
    QPushButton *doneButton() const { return m_done; }
    QLineEdit *scoreField(int row) const { return m_scoreFields.value(row); }
    QComboBox *statusPicker(int row) const { return m_statusPickers.value(row); }
    QLabel *scoreHint(int row) const { return m_hints.value(row); }
    QLabel *completionLabel() const { return m_percent; }
    QLabel *noteTitle() const { return m_noteTitle; }
    QLabel *noteText() const { return m_noteText; }
    QLabel *statisticValue(const QString &title) const;

    // Done: writes and saves; a failure shows its alert and keeps the sheet open.
    void finish();

Q_SIGNALS:
    void resultsSaved(const QList<QString> &entryIDs);

private:
    QWidget *makeTable();
    QWidget *makeProgressPanel();
    void refreshProgress();

    AppServices m_services;
    std::unique_ptr<SalonResultsEditor> m_editor;
    QList<QLineEdit *> m_scoreFields;
    QList<QComboBox *> m_statusPickers;
    QList<QLabel *> m_hints;
    QPushButton *m_done = nullptr;
    QWidget *m_panel = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_percent = nullptr;
    QLabel *m_noteTitle = nullptr;
    QLabel *m_noteText = nullptr;
};
