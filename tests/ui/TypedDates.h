#pragma once

// Types dates into a date field as a keyboard user does (a click on a section, then digits) in
// the British and the American order, and checks after each that the field shows, and its owner
// stores, the date typed.

#include <gtest/gtest.h>

#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <functional>

#include "platform/DateField.h"

namespace TypedDates {

enum class Section { day, month, year };

// A point of the field's text inside the section, found through the line edit's own mapping
// from points to cursor positions.
inline QPoint pointInSection(DateField *field, Section section)
{
    const QString format = field->displayFormat();
    const QString letters = section == Section::day ? QStringLiteral("dd")
                            : section == Section::month ? QStringLiteral("MM")
                                                        : QStringLiteral("yyyy");
    // The format has fixed widths, so a section stands at the same place in the text.
    const int inside = int(format.indexOf(letters)) + 1;
    QLineEdit *line = field->findChild<QLineEdit *>();
    const int middle = line->height() / 2;
    for (int x = 0; x < line->width(); ++x) {
        if (line->cursorPositionAt(QPoint(x, middle)) == inside)
            return {x, middle};
    }
    ADD_FAILURE() << "no point of the field's text lies in the section";
    return {};
}

inline void clickSection(DateField *field, Section section)
{
    QTest::mouseClick(field->findChild<QLineEdit *>(), Qt::LeftButton, {}, pointInSection(field, section));
}

struct Case {
    Section section;
    const char *typed;
    int value;
};

// Types each case over its section in both orders; `stored` reads the date the owner keeps.
inline void typeOverEverySection(DateField *field, const std::function<QDate()> &stored)
{
    const Case cases[] = {
        {Section::day, "09", 9},     {Section::day, "28", 28},     {Section::month, "02", 2},
        {Section::month, "11", 11},  {Section::year, "2025", 2025}, {Section::year, "1998", 1998},
    };
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedKingdom),
                                  QLocale(QLocale::English, QLocale::UnitedStates)}) {
        field->setLocale(locale);
        for (const Case &typed : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " typed " + typed.typed);
            const QDate before = field->date();
            const QDate expected(typed.section == Section::year ? typed.value : before.year(),
                                 typed.section == Section::month ? typed.value : before.month(),
                                 typed.section == Section::day ? typed.value : before.day());
            clickSection(field, typed.section);
            QTest::keyClicks(field, QString::fromLatin1(typed.typed));
            EXPECT_EQ(field->date(), expected);
            EXPECT_EQ(field->text(), locale.toString(expected, field->displayFormat()));
            EXPECT_EQ(stored(), expected);
        }
    }
}

} // namespace TypedDates
