/*
 * Builds a VelorineSettingsView over the application's services and, when a record store exists,
 * keeps its photographer pane following the store's changes.
 */
#include "settings/SettingsWindow.h"

#include "app/AppServices.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "settings/VelorineSettingsView.h"

namespace SettingsWindow {

QWidget *create(const AppServices &services)
{
    ModelContext *context = services.container ? &services.container->mainContext() : nullptr;
    // Each call asks the context anew; without a store it yields an empty list.
    auto entries = [context] { return context ? context->fetchEntries() : QList<EntryModel *>{}; };
    auto *view =
        new VelorineSettingsView(*services.defaults, entries, *services.filePanels, *services.alerts);
    if (context)
        QObject::connect(context, &ModelContext::didChange, view, &VelorineSettingsView::recordsChanged);
    return view;
}

} // namespace SettingsWindow
