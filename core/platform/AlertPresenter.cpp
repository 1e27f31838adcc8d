/*
 * Chooses a request's default button and builds the one-button alerts, whose runModal result is
 * ignored.
 */
#include "platform/AlertPresenter.h"

int AlertRequest::defaultButtonIndex() const
{
    if (buttons.isEmpty() || buttons.first().role != AlertButton::Role::destructive)
        return 0;
    int fallback = -1;
    // Example: (Delete destructive, Keep, Cancel cancel) sets fallback 1 at Keep, then returns 2
    // at Cancel; a cancel button wins wherever it stands.
    for (int index = 0; index < buttons.size(); ++index) {
        if (buttons.at(index).role == AlertButton::Role::cancel)
            return index;
        if (fallback < 0 && buttons.at(index).role != AlertButton::Role::destructive)
            fallback = index;
    }
    // -1 only when every button is destructive.
    return fallback;
}

void AlertPresenter::showInformationalAlert(const QString &title, const QString &message)
{
    runModal(AlertRequest{AlertStyle::informational, title, message, {AlertButton{QStringLiteral("OK")}}});
}

void AlertPresenter::showCriticalAlert(const QString &title, const QString &message)
{
    runModal(AlertRequest{AlertStyle::critical, title, message, {AlertButton{QStringLiteral("OK")}}});
}

void AlertPresenter::showErrorAlert(const QString &title, const QString &errorDescription)
{
    runModal(
        AlertRequest{AlertStyle::critical, title, errorDescription, {AlertButton{QStringLiteral("OK")}}});
}
