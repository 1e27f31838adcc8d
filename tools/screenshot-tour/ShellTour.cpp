// The shell's tour: the main window in each section, locked by a draft and while a new database
// is started, the About window and the Settings window's tabs.

#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include "TourSteps.h"
#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "app/VelorineApplication.h"
#include "platform/WindowRegistry.h"
#include "settings/VelorineSettingsView.h"
#include "workspaces/AppNavigationState.h"

namespace {

void mainWindowTour(TourContext &tour)
{
    for (AppSection section : allCases<AppSection>()) {
        tour.navigation.setSelectedSection(section);
        tour.settle();
        tour.save(tour.window, QStringLiteral("main-") + rawValue(section).toLower());
    }

    tour.navigation.setIsEditingSalonDraft(true);
    tour.settle();
    tour.save(tour.window, QStringLiteral("main-locked-by-draft"));
    tour.navigation.setIsEditingSalonDraft(false);

    tour.navigation.beginDatabaseReset();
    tour.settle();
    tour.save(tour.window, QStringLiteral("main-starting-new-database"));
    tour.navigation.endDatabaseReset();
}

void aboutAndSettingsTour(TourContext &tour)
{
    QWidget *about = tour.velorine.services().windows->openWindow(WindowIdentifiers::about);
    tour.settle();
    tour.save(about, QStringLiteral("about"));
    if (about)
        about->close();

    // The Settings window, every tab at its one size; the Photographer tab also scrolled to its
    // award sections and to its name preview.
    auto *settings = qobject_cast<VelorineSettingsView *>(
        tour.velorine.services().windows->openWindow(WindowIdentifiers::settings));
    tour.ok &= settings != nullptr;
    if (!settings)
        return;
    tour.settle();
    tour.save(settings, QStringLiteral("settings-photographer"));
    if (auto *scroll = settings->photographerPane()->findChild<QScrollArea *>()) {
        QScrollBar *bar = scroll->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        tour.settle();
        tour.save(settings, QStringLiteral("settings-photographer-awards"));
        bar->setValue(bar->maximum());
        tour.settle();
        tour.save(settings, QStringLiteral("settings-photographer-preview"));
    }
    settings->tabs()->setCurrentIndex(1);
    tour.settle();
    tour.save(settings, QStringLiteral("settings-import-export"));
    settings->tabs()->setCurrentIndex(2);
    tour.settle();
    tour.save(settings, QStringLiteral("settings-application"));
    settings->close();
}

const bool mainWindowRegistered = TourSteps::add(10, QStringLiteral("main window"), &mainWindowTour);
const bool aboutAndSettingsRegistered = TourSteps::add(90, QStringLiteral("about and settings"), &aboutAndSettingsTour);

} // namespace
