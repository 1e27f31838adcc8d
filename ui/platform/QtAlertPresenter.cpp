/*
 * Shows an AlertRequest as a modal QMessageBox parented to the active window. The box takes its
 * style, plain-text message and one button for each requested button. If no buttons are given, a
 * single OK button is used. The result is the index of the clicked button in the order it was
 * requested.
 */
#include "platform/QtAlertPresenter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ControlTitle.h"

int QtAlertPresenter::runModal(const AlertRequest &request)
{
    QMessageBox box(QApplication::activeWindow());
    switch (request.style) {
    case AlertStyle::informational: box.setIcon(QMessageBox::Information); break;
    case AlertStyle::warning: box.setIcon(QMessageBox::Warning); break;
    case AlertStyle::critical: box.setIcon(QMessageBox::Critical); break;
    }
    box.setWindowTitle(QApplication::applicationDisplayName());
    // Alert texts carry file paths and workbook values: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.message);
    box.setInformativeText(request.informativeText);
    // The informative text has its own label, so each label in the box is also set to plain text
    // once both texts exist.
    for (QLabel *label : box.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);

    const QList<AlertButton> buttons =
        request.buttons.isEmpty() ? QList<AlertButton>{AlertButton{QStringLiteral("OK")}} : request.buttons;
    QList<QPushButton *> created;
    for (const AlertButton &button : buttons) {
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        if (button.role == AlertButton::Role::destructive)
            role = QMessageBox::DestructiveRole;
        else if (button.role == AlertButton::Role::cancel)
            role = QMessageBox::RejectRole;
        QPushButton *pushButton = box.addButton(ControlTitle::literal(button.title), role);
        created.append(pushButton);
        // A cancel-role button becomes the Escape button, so Escape clicks it and its index is
        // returned.
        if (button.role == AlertButton::Role::cancel)
            box.setEscapeButton(pushButton);
    }
    // Return and the first focus go to the default button, never to a destructive one.
    const int defaultIndex = request.buttons.isEmpty() ? 0 : request.defaultButtonIndex();
    if (defaultIndex >= 0) {
        box.setDefaultButton(created.at(defaultIndex));
    } else {
        // A negative index leaves no default. Turning off autoDefault stops a focused button from
        // becoming default, so Return clicks nothing.
        for (QPushButton *button : created)
            button->setAutoDefault(false);
    }
    box.exec();
    // indexOf gives -1 when the clicked button is not one of the created ones.
    return int(created.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
}
