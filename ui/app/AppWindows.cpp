#include "app/AppWindows.h"

#include <QVBoxLayout>

#include "app/AboutView.h"
#include "app/AppServices.h"
#include "platform/ContentUnavailableView.h"
#include "platform/WindowRegistry.h"
#include "settings/SettingsWindow.h"
#include "workspaces/AboutContent.h"

namespace AppWindows {

namespace {

// A window for a part of the application that is not built yet.
QWidget *placeholderWindow(const QString &title, const QSize &size, const QString &symbol)
{
    auto *window = new QWidget;
    window->setWindowTitle(title);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(new ContentUnavailableView(
        title, symbol, QStringLiteral("This part of Velorine is not available in this build."), window));
    window->resize(size);
    return window;
}

} // namespace

void registerAll(WindowRegistry &registry, const AppServices &services)
{
    registry.registerWindow(WindowIdentifiers::about, [] {
        auto *window = new QWidget;
        window->setWindowTitle(QStringLiteral("About Velorine"));
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new AboutView(AboutContent::supportEmail, AboutContent::websiteURL,
                                        AboutContent::supportContributionURL));
        // The window takes its content's size: 560 wide, as tall as the wrapped texts need.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        return window;
    });
    registry.registerWindow(WindowIdentifiers::quickStart, [] {
        return placeholderWindow(QStringLiteral("Velorine Quick Start"), QSize(920, 660),
                                 QStringLiteral("book"));
    });
    registry.registerWindow(WindowIdentifiers::help, [] {
        return placeholderWindow(QStringLiteral("Velorine Help"), QSize(960, 700),
                                 QStringLiteral("questionmark.circle"));
    });
    registry.registerWindow(WindowIdentifiers::settings,
                            [services] { return SettingsWindow::create(services); });
}

} // namespace AppWindows
