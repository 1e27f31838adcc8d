#pragma once

// The last step to the BPE Crown Award application PDF: what the form will carry (applicant,
// application summary, evidence rows), a save panel, the generator, and the written file's path.
// The sheet stays open after a generation; a failure raises the alert "BPE application could not
// be prepared" and keeps an earlier path. Window-modal, 720 × 680.

#include <QDialog>
#include <optional>

#include "documents/BPECrownApplicationPDFGenerator.h"

class AlertPresenter;
class BusyIndicator;
class FilePanelPresenter;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableView;

class BPECrownApplicationReviewSheet : public QDialog
{
    Q_OBJECT

public:
    BPECrownApplicationReviewSheet(const BPECrownApplicationPDFSnapshot &snapshot, const QString &givenNames,
                                   const QString &surname, FilePanelPresenter &filePanels, AlertPresenter &alerts,
                                   QWidget *parent = nullptr);

    // "Generate PDF…": the save panel, then the generator.
    void generatePDF();
    QString suggestedFileName() const;

    // The form template to fill; the bundled one unless a test gives another.
    void setTemplatePath(const QString &path) { m_templatePath = path; }
    // The busy feedback while the PDF is written beside the windows; none by default.
    void setBusyIndicator(BusyIndicator *busy) { m_busy = busy; }

    const std::optional<BPECrownApplicationPDFGenerationResult> &generationResult() const { return m_result; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *generateButton() const { return m_generate; }
    QTableView *evidenceTable() const { return m_table; }
    // The "Generated PDF" section, hidden until a generation succeeded, and its path line.
    QWidget *generatedSection() const { return m_generated; }
    QLabel *generatedPath() const { return m_path; }
    QLabel *undrawnLettersNote() const { return m_undrawn; }

private:
    QWidget *section(const QString &title, QWidget *content);

    BPECrownApplicationPDFSnapshot m_snapshot;
    QString m_givenNames;
    QString m_surname;
    FilePanelPresenter &m_filePanels;
    AlertPresenter &m_alerts;
    QString m_templatePath;
    BusyIndicator *m_busy = nullptr;
    std::optional<BPECrownApplicationPDFGenerationResult> m_result;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_generate = nullptr;
    QTableView *m_table = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_generated = nullptr;
    QLabel *m_path = nullptr;
    QLabel *m_undrawn = nullptr;
};
