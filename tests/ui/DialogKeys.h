#pragma once

// What a dialog's keys do, checked as a keyboard user meets them: one button at most is drawn as
// the default, Tab (Ctrl+Tab out of a text that keeps Tab) reaches every button that can be
// pressed, and Return in a field clicks the button drawn as the default (none when that button is
// disabled or there is none). The area checked is a dialog, a window that is no dialog, or a form
// that is part of a window (the new image's editor in the main window).

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

namespace DialogKeys {

// A button's title as read: "Save && Close" shows "Save & Close", and a lone "&" marks a key.
inline QString title(const QAbstractButton *button)
{
    QString text = button->text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The buttons of the area a user sees.
inline QList<QPushButton *> shownButtons(const QWidget *dialog)
{
    QList<QPushButton *> shown;
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->isVisibleTo(dialog) && button->window() == dialog->window())
            shown.append(button);
    }
    return shown;
}

// The buttons drawn as the default.
inline QStringList drawnDefaults(const QWidget *dialog)
{
    QStringList drawn;
    for (const QPushButton *button : shownButtons(dialog)) {
        if (button->isDefault())
            drawn.append(title(button));
    }
    return drawn;
}

// The first field (a line, a spin box, a picker) in the area's Tab order: where Return is pressed.
inline QWidget *firstField(QWidget *dialog)
{
    QWidget *widget = dialog;
    for (int step = 0; step < 1000; ++step) {
        widget = widget->nextInFocusChain();
        if (widget == dialog)
            break;
        if (widget->window() == dialog->window() && dialog->isAncestorOf(widget) && widget->isVisibleTo(dialog)
            && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus)
            && (qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
                || qobject_cast<QComboBox *>(widget)))
            return widget;
    }
    return nullptr;
}

// Tab, from the field, reaches every shown and enabled button of the area. Out of a form that is
// part of a window the focus goes on through the window and comes back.
inline void expectTabReachesEveryButton(QWidget *dialog, QWidget *start)
{
    QSet<QPushButton *> waiting;
    for (QPushButton *button : shownButtons(dialog)) {
        if (button->isEnabled())
            waiting.insert(button);
    }
    start->setFocus(Qt::TabFocusReason);
    for (int press = 0; press < 400 && !waiting.isEmpty(); ++press) {
        QWidget *focus = dialog->window()->focusWidget();
        ASSERT_TRUE(focus) << "the focus left the window";
        QTest::keyClick(focus, Qt::Key_Tab);
        // A control that keeps Tab for itself (a text of several lines) lets Ctrl+Tab leave it.
        if (dialog->window()->focusWidget() == focus)
            QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
        if (auto *button = qobject_cast<QPushButton *>(dialog->window()->focusWidget()))
            waiting.remove(button);
    }
    QStringList missed;
    for (const QPushButton *button : std::as_const(waiting))
        missed.append(title(button));
    EXPECT_TRUE(missed.isEmpty()) << "Tab never reaches " << missed.join(u", ").toStdString();
}

// Return in the field clicks the button drawn as the default (`drawn`, empty for none) and no
// other; a disabled default is clicked by nothing. Returns whether a button was clicked.
inline bool expectReturnClicksTheDrawnDefault(QWidget *dialog, QWidget *field, const QString &drawn)
{
    field->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(drawnDefaults(dialog), drawn.isEmpty() ? QStringList() : QStringList{drawn});
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
    QPushButton *drawnButton = nullptr;
    for (QPushButton *button : shownButtons(dialog)) {
        spies.emplace_back(title(button), std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
        if (button->isDefault())
            drawnButton = button;
    }
    const bool pressable = drawnButton && drawnButton->isEnabled();
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
    QStringList clicked;
    for (const auto &[name, spy] : spies) {
        if (spy->count() > 0)
            clicked.append(name);
    }
    EXPECT_EQ(clicked, pressable ? QStringList{drawn} : QStringList());
    return !clicked.isEmpty();
}

} // namespace DialogKeys
