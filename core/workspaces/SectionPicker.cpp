/*
 * Derives the section picker's tooltip and enabled state from the navigation state, and defers a
 * change of section to the event loop.
 */
#include "workspaces/SectionPicker.h"

#include <QMetaObject>
#include <QPointer>

namespace SectionPicker {

QString toolTip(const AppNavigationState &navigation)
{
    if (navigation.isDatabaseResetInProgress())
        return QStringLiteral("Velorine is starting a new database");
    if (navigation.isDraftOpen())
        return QStringLiteral("Finish or cancel the current edit before changing sections");
    return QStringLiteral("Choose an app section");
}

bool isEnabled(const AppNavigationState &navigation)
{
    return navigation.canChangeSection();
}

bool choose(AppNavigationState &navigation, AppSection section)
{
    if (navigation.selectedSection() == section)
        return false;
    // The queued call runs in the navigation state's thread, and the QPointer drops it if that
    // state is destroyed before the event loop reaches it.
    QPointer<AppNavigationState> target(&navigation);
    QMetaObject::invokeMethod(
        &navigation,
        [target, section] {
            if (target)
                target->selectSection(section);
        },
        Qt::QueuedConnection);
    return true;
}

} // namespace SectionPicker
