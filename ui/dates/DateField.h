#pragma once

// The one field in which a date is edited: day, month and year as digits in the order of the
// widget's locale, with a calendar to pick from. The keys are DateTyping's: what is typed is a text,
// read whole when the typing ends (Tab, Return, a click elsewhere, a command, the window closing)
// by the same reader as a paste; until then the field holds, and its owner sees, the date it held
// before. A text that names no date brings back that date with a word saying why. The word stays
// in a line beside the field (withMessage()) after the focus has moved on, until the field takes a
// date or is edited again. Return on a refused text stays in the field: it goes on to the window
// (a default button, an owner's "create") only when the field holds what was typed.
//
// Entering the field from the keyboard selects its whole text; a click selects the section under
// it, so digits typed next replace that section and move on to the following one when it is
// complete; the up and down keys step the selected section. The field is one Tab stop, from either
// side; F4 and Alt+Down open the calendar. What the field shows once editing ends is the date it
// holds and reports.

#include <QDateEdit>
#include <QPointer>

#include "dates/DateTyping.h"

class QLabel;

class DateField : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateField(QWidget *parent = nullptr);

    // The field's format for a locale: the locale's order of day, month and year and its
    // separator (its first visible one), with two-digit day and month and a four-digit year (so
    // that every section is complete after a fixed number of digits).
    static QString formatFor(const QLocale &locale);

    // Why the last key or the end of editing was refused; empty when nothing was refused.
    QString refusal() const { return m_refusal; }
    // The reason shown beside the field: the last refusal, until the field takes a date or is
    // edited again.
    QString message() const { return m_message; }
    // The field with its line of message at its side, to be laid out in its place; made once,
    // the same widget at each call. Enabling or hiding it enables or hides the field.
    QWidget *withMessage();

    void stepBy(int steps) override;

    // Ends the typing in this field, as leaving it does. Returns false when the text typed was
    // refused (the field keeps its date and shows why).
    bool finishTyping();
    // Ends the typing of the date field that has the keyboard focus, if one has: whatever settles
    // the work of a window or runs a command calls this first, so that it sees what was typed.
    // Returns false when the text typed there was refused.
    static bool finishFocusedTyping();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;
    StepEnabled stepEnabled() const override;

private:
    // Takes over the field's range, and its date when one was set without a signal.
    void catchUp();
    // Hands the date held to the owner when it changed, and shows the typing. An edit (a key, a paste, a step)
    // clears the message a refusal left; the focus coming or going does not.
    enum class Cause { edit, focus };
    void apply(Cause cause);
    void setMessage(const QString &message);
    void showTyping();
    void openCalendar();

    DateTyping m_typing;
    bool m_applying = false;
    // The Return whose shortcut check ended the typing with a refusal: its key press stays here.
    bool m_returnRefused = false;
    QString m_refusal;
    QString m_message;
    QPointer<QWidget> m_withMessage;
    QPointer<QLabel> m_messageLabel;
};
