#pragma once

// Return in a window that is no dialog, where Qt gives the button drawn as the default no key:
// Return or Enter (on the keypad too) that no control of the area took clicks the area's default
// button when it is enabled and nothing when it is not, as in a dialog; a push button of the area
// that has the focus takes the key itself, as a dialog's buttons do, so that Return on "Cancel"
// never creates or imports.

#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

class DefaultButtonReturn : public QObject
{
public:
    // Installs the key on the area (a window, or a form that is part of one) for the button, which
    // is drawn as the default; the object lives as long as the area.
    static void install(QWidget *area, QPushButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DefaultButtonReturn(QWidget *area, QPushButton *button);

    QWidget *m_area;
    QPointer<QPushButton> m_button;
};
