#include "platform/AlertPresenter.h"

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
