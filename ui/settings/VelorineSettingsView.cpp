/*
 * Builds the fixed-size Settings widget as a tab widget in document mode, filling the window with
 * no margins. Each tab gets a symbol icon drawn in the palette's window-text colour. The
 * photographer pane receives the defaults and the entry source, the import-and-export pane the
 * file panels and alerts, and the application pane the defaults alone. recordsChanged only
 * forwards to the photographer pane.
 */
#include "settings/VelorineSettingsView.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ControlTitle.h"
#include "platform/SymbolIcons.h"
#include "settings/ApplicationSettingsPane.h"
#include "settings/ImportExportSettingsPane.h"

VelorineSettingsView::VelorineSettingsView(UserDefaults &defaults,
                                           PhotographerSettingsPane::EntrySource entries,
                                           FilePanelPresenter &panels, AlertPresenter &alerts,
                                           QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Settings"));
    setFixedSize(fixedWidth, fixedHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setDocumentMode(true);
    // The panes are made without a parent; addTab reparents each one to the tab widget, which then
    // owns and deletes it.
    m_photographer = new PhotographerSettingsPane(defaults, std::move(entries));
    m_importExport = new ImportExportSettingsPane(panels, alerts);
    m_application = new ApplicationSettingsPane(defaults);
    // The colour is read once here, so all three icons share the palette of construction time.
    const QColor symbolColour = palette().color(QPalette::WindowText);
    m_tabs->addTab(m_photographer, SymbolIcons::icon(QStringLiteral("person.crop.circle"), symbolColour),
                   ControlTitle::literal(QStringLiteral("Photographer")));
    m_tabs->addTab(m_importExport, SymbolIcons::icon(QStringLiteral("arrow.left.arrow.right"), symbolColour),
                   ControlTitle::literal(QStringLiteral("Import & Export")));
    m_tabs->addTab(m_application, SymbolIcons::icon(QStringLiteral("gearshape"), symbolColour),
                   ControlTitle::literal(QStringLiteral("Application")));
    layout->addWidget(m_tabs);
}

void VelorineSettingsView::recordsChanged()
{
    m_photographer->refreshDistinctions();
}
