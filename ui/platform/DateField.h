#pragma once

// The one field in which a date is edited: day, month and year as digits in the order of the
// widget's locale, with a calendar to pick from. A click selects the section under it, so digits
// typed next replace that section and move on to the following one when it is complete; the up
// and down keys step the selected section. What the field shows once editing ends is the date it
// holds and reports.

#include <QDateEdit>

class DateField : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateField(QWidget *parent = nullptr);

    // The field's format for a locale: the locale's order of day, month and year and its
    // separator, with two-digit day and month and a four-digit year (so that every section is
    // complete after a fixed number of digits).
    static QString formatFor(const QLocale &locale);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
};
