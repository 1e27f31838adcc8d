#pragma once

// The "Import & Export" tab: how a CSV file for the CSV import is laid out, the sixteen column
// headings, copying the heading line, and writing a small example file where the user chooses.
// It reads and writes no setting and no record.

#include <QWidget>

class AlertPresenter;
class FilePanelPresenter;
class QPushButton;
class QTableView;

class ImportExportSettingsPane : public QWidget
{
    Q_OBJECT

public:
    ImportExportSettingsPane(FilePanelPresenter &panels, AlertPresenter &alerts, QWidget *parent = nullptr);

    // Empties the clipboard, then puts the heading line on it as plain text.
    void copyExampleHeader();
    // Asks where to save, writes the example file there, and reports a failure in an alert.
    void createExampleCSV();
    void setFieldGuideShown(bool shown);
    bool isFieldGuideShown() const { return m_showFieldGuide; }

private:
    FilePanelPresenter &m_panels;
    AlertPresenter &m_alerts;
    bool m_showFieldGuide = true;
    QPushButton *m_guideButton = nullptr;
    QWidget *m_guide = nullptr;
};
