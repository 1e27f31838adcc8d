#pragma once

// The one field in which a date is edited: day, month and year as digits in the order of the
// widget's locale, with a calendar to pick from. The keys are DateTyping's: what is typed is what
// the field takes, a day is kept as typed until the date is whole, and a date that cannot be taken
// brings back the one held before the typing with a word saying why. The word stays in a line
// beside the field (withMessage()) after the focus has moved on, until the field takes a date or
// is edited again. A pasted text is taken only whole, as one date. A click selects the section under it, so digits
// typed next replace that section and move on to the following one when it is complete; the up
// and down keys step the selected section. The field is one Tab stop, from either side: Tab and
// Shift+Tab leave it, and entering it by either selects its first section; F4 and Alt+Down open
// the calendar. What the field shows
// once editing ends is the date it holds and reports.

#include <QDateEdit>
#include <QPointer>

#include "platform/DateTyping.h"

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

protected:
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
    // Takes the date typed when it changed and shows the typing: its text, and the selected
    // section or the cursor after the digits being typed.
    // Takes over the field's range, and its date when one was set without a signal.
    void catchUp();
    // Hands the date typed to the owner and shows the typing. An edit (a key, a paste, a step)
    // clears the message a refusal left; the focus coming or going does not.
    enum class Cause { edit, focus };
    void apply(Cause cause);
    void setMessage(const QString &message);
    void showTyping();
    void openCalendar();

    DateTyping m_typing;
    bool m_applying = false;
    QString m_refusal;
    QString m_message;
    QPointer<QWidget> m_withMessage;
    QPointer<QLabel> m_messageLabel;
};
