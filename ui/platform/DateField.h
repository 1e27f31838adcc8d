#pragma once

// The one field in which a date is edited: day, month and year as digits in the order of the
// widget's locale, with a calendar to pick from. The keys are DateTyping's: what is typed is what
// the field takes, a day is kept as typed until the date is whole, and a date that cannot be taken
// brings back the one held with a word saying why. A click selects the section under it, so digits
// typed next replace that section and move on to the following one when it is complete; the up
// and down keys step the selected section. The field is one Tab stop, from either side: Tab and
// Shift+Tab leave it, and entering it by either selects its first section; F4 and Alt+Down open
// the calendar. What the field shows
// once editing ends is the date it holds and reports.

#include <QDateEdit>

#include "platform/DateTyping.h"

class DateField : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateField(QWidget *parent = nullptr);

    // The field's format for a locale: the locale's order of day, month and year and its
    // separator (its first visible one), with two-digit day and month and a four-digit year (so
    // that every section is complete after a fixed number of digits).
    static QString formatFor(const QLocale &locale);

    // Why the last key or the end of editing was refused, shown beside the field; empty when
    // nothing was refused.
    QString refusal() const { return m_refusal; }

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
    void apply();
    void showTyping();
    void openCalendar();

    DateTyping m_typing;
    bool m_applying = false;
    QString m_refusal;
};
