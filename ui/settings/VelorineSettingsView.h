#pragma once

// The Settings window: the "Photographer", "Import & Export" and "Application" tabs, 660 × 470
// whichever tab is shown. Every control writes its setting at once; nothing is saved by a button.

#include <QWidget>

#include "settings/PhotographerSettingsPane.h"

class AlertPresenter;
class ApplicationSettingsPane;
class FilePanelPresenter;
class ImportExportSettingsPane;
class QTabWidget;
class UserDefaults;

class VelorineSettingsView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int fixedWidth = 660;
    static constexpr int fixedHeight = 470;

    VelorineSettingsView(UserDefaults &defaults, PhotographerSettingsPane::EntrySource entries,
                         FilePanelPresenter &panels, AlertPresenter &alerts, QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    PhotographerSettingsPane *photographerPane() const { return m_photographer; }
    ImportExportSettingsPane *importExportPane() const { return m_importExport; }
    ApplicationSettingsPane *applicationPane() const { return m_application; }

public Q_SLOTS:
    // The records changed: the photographer's calculated letters follow them.
    void recordsChanged();

private:
    QTabWidget *m_tabs = nullptr;
    PhotographerSettingsPane *m_photographer = nullptr;
    ImportExportSettingsPane *m_importExport = nullptr;
    ApplicationSettingsPane *m_application = nullptr;
};
