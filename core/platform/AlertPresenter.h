#pragma once

// Modal alerts, behind an interface so that tests can script the user's answers. The application
// shows them with message boxes; core code only describes what to ask.

#include <QList>
#include <QString>

enum class AlertStyle { informational, warning, critical };

struct AlertButton {
    enum class Role {
        normal,
        // Drawn as a destructive choice.
        destructive,
        // Chosen by the Escape key.
        cancel,
    };
    QString title;
    Role role = Role::normal;
};

struct AlertRequest {
    AlertStyle style = AlertStyle::informational;
    // The bold first line of the alert.
    QString message;
    // The explanatory text below it.
    QString informativeText;
    // In display order. Empty means one "OK" button.
    QList<AlertButton> buttons;

    // The button Return chooses: the first button, unless that one is destructive. An alert that
    // leads with its destructive action (delete, replace, clear) defaults to its cancel button, or
    // else to its first button that is not destructive, so that Return never deletes or discards;
    // an alert that leads with a safe action (Save, then Don't Save, then Cancel) keeps it as the
    // default. -1 when every button is destructive.
    int defaultButtonIndex() const;
};

class AlertPresenter
{
public:
    virtual ~AlertPresenter() = default;

    // Shows the alert and waits for the user. Returns the index of the chosen button in
    // request.buttons (0 for the implied "OK"), or -1 when the alert closed without a choice.
    virtual int runModal(const AlertRequest &request) = 0;

    // An informational alert with the one button "OK".
    void showInformationalAlert(const QString &title, const QString &message);
    // A critical alert with the one button "OK".
    void showCriticalAlert(const QString &title, const QString &message);
    // A critical alert whose informative text is the error's user-facing description, with the
    // one button "OK".
    void showErrorAlert(const QString &title, const QString &errorDescription);
};
