/*
 * Fills the window registry with one factory per window identifier: About, Quick Start, Help and
 * Settings. Each factory returns a new top-level widget with its title set, and only the Settings
 * factory needs the services, which it keeps in its own copy.
 */
#include "app/AppWindows.h"

#include <QVBoxLayout>

#include "app/AboutView.h"
#include "app/AppServices.h"
#include "help/HelpView.h"
#include "help/QuickStartView.h"
#include "platform/WindowRegistry.h"
#include "settings/SettingsWindow.h"
#include "workspaces/AboutContent.h"

namespace AppWindows {

void registerAll(WindowRegistry &registry, const AppServices &services)
{
    registry.registerWindow(WindowIdentifiers::about, [] {
        auto *window = new QWidget;
        window->setWindowTitle(QStringLiteral("About Velorine"));
        auto *layout = new QVBoxLayout(window);
        // Zero margins let the AboutView reach the window's edges, so the fixed size set below is
        // the view's own size.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new AboutView(AboutContent::supportEmail, AboutContent::websiteURL,
                                        AboutContent::supportContributionURL));
        // The window takes its content's size: 560 wide, as tall as the wrapped texts need.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        return window;
    });
    registry.registerWindow(WindowIdentifiers::quickStart, [] {
        auto *window = new QuickStartView;
        window->setWindowTitle(QStringLiteral("Velorine Quick Start"));
        // Quick Start and Help get no size constraint, so these sizes are only where they start.
        window->resize(920, 660);
        return window;
    });
    registry.registerWindow(WindowIdentifiers::help, [] {
        auto *window = new HelpView;
        window->setWindowTitle(QStringLiteral("Velorine Help"));
        window->resize(960, 700);
        return window;
    });
    // The services are captured by value because the reference parameter need not outlive
    // registerAll, while the factory may be called after it returns.
    registry.registerWindow(WindowIdentifiers::settings,
                            [services] { return SettingsWindow::create(services); });
}

} // namespace AppWindows
