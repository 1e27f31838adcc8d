#pragma once

// Types dates into a date field as a keyboard user does (a click on a section, then digits, then
// Tab) in the British and the American order, and checks after each that the owner saw no date
// while it was typed, and that the field shows, and its owner stores, the date typed once Tab has
// ended the typing.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <functional>

#include "dates/DateField.h"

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

// A date no calendar has, typed over the field entered by Tab, then Return: the editor stays as it
// was (shown, its dialog not ended), the field keeps the focus, its date and the reason beside it,
// and the owner stores nothing.
inline void refuseThenReturn(DateField *field, const std::function<QDate()> &stored)
{
    QWidget *window = field->window();
    auto *dialog = qobject_cast<QDialog *>(window);
    const bool shown = window->isVisible();
    const QDate held = field->date();
    const QDate storedBefore = stored();
    for (const char *typed : {"31/02/2025", "02/30/2024"}) {
        SCOPED_TRACE(field->locale().name().toStdString() + " typed " + typed + " then Return");
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->isVisible(), shown);
        if (dialog) {
            EXPECT_EQ(dialog->result(), 0);
        }
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->date(), held);
        EXPECT_EQ(stored(), storedBefore);
        EXPECT_FALSE(field->message().isEmpty());
    }
}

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
            const QDate storedBefore = stored();
            const QDate expected(typed.section == Section::year ? typed.value : before.year(),
                                 typed.section == Section::month ? typed.value : before.month(),
                                 typed.section == Section::day ? typed.value : before.day());
            clickSection(field, typed.section);
            QTest::keyClicks(field, QString::fromLatin1(typed.typed));
            EXPECT_EQ(field->date(), before);
            EXPECT_EQ(stored(), storedBefore);
            QTest::keyClick(field, Qt::Key_Tab);
            EXPECT_EQ(field->date(), expected);
            EXPECT_EQ(field->text(), locale.toString(expected, field->displayFormat()));
            EXPECT_EQ(stored(), expected);
        }
    }
    refuseThenReturn(field, stored);
}

} // namespace TypedDates
