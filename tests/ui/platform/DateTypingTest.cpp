#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <functional>

#include "platform/DateField.h"
#include "platform/DateTyping.h"

namespace {

// Every format the field takes in some locale: the orders and separators the locales give.
QStringList everyLocalesFormat()
{
    QStringList formats;
    for (const QLocale &locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const QString format = DateField::formatFor(locale);
        if (!formats.contains(format))
            formats.append(format);
    }
    return formats;
}

// Every day of a leap year and of a common year.
QList<QDate> everyDayOf2024And2025()
{
    QList<QDate> days;
    for (QDate day(2024, 1, 1); day.year() <= 2025; day = day.addDays(1))
        days.append(day);
    return days;
}

// The last day of each month of 2025: typing a day or a month over it meets the months that
// lack the 29th, the 30th or the 31st.
QList<QDate> aDateInEveryMonth()
{
    QList<QDate> shown;
    for (int month = 1; month <= 12; ++month)
        shown.append(QDate(2025, month, 1).addMonths(1).addDays(-1));
    return shown;
}

enum class Spelling { digitsOnly, withSeparators, shortWithSeparators, twoDigitYear };

// What a user types for a date in a format: its sections in the format's order.
QString spell(const QString &format, QDate date, Spelling spelling)
{
    const QChar separator = format.at(format.indexOf(QRegularExpression(QStringLiteral("[^dMy]"))));
    QStringList sections;
    for (const QChar letter : {format.at(0), format.at(format.indexOf(separator) + 1), format.back()}) {
        const bool shortForm = spelling == Spelling::shortWithSeparators;
        if (letter == u'd')
            sections.append(shortForm ? QString::number(date.day()) : QStringLiteral("%1").arg(date.day(), 2, 10, QChar(u'0')));
        else if (letter == u'M')
            sections.append(shortForm ? QString::number(date.month()) : QStringLiteral("%1").arg(date.month(), 2, 10, QChar(u'0')));
        else if (spelling == Spelling::twoDigitYear)
            sections.append(QStringLiteral("%1").arg(date.year() % 100, 2, 10, QChar(u'0')));
        else
            sections.append(QString::number(date.year()));
    }
    return sections.join(spelling == Spelling::digitsOnly ? QString() : QString(separator));
}

struct Key {
    int key;
    QString text;
};

// The keys that type a text, as the field hands them over.
QList<Key> keysOf(const QString &typed)
{
    QList<Key> keys;
    for (const QChar character : typed)
        keys.append({character.isDigit() ? Qt::Key_0 + character.digitValue() : int(character.unicode()), QString(character)});
    return keys;
}

void typeKeys(DateTyping &typing, const QList<Key> &keys)
{
    for (const Key &key : keys)
        typing.press(key.key, Qt::NoModifier, key.text);
}

void typeKeys(DateTyping &typing, const QString &typed)
{
    typeKeys(typing, keysOf(typed));
}

QString shownText(const QString &format, QDate date)
{
    return QLocale::c().toString(date, format);
}

} // namespace

// The whole class of typed dates: every day of a leap and a common year, typed over a date of
// every month, in every order and separator the locales give, with and without separators and
// with the shortest sections. Entered from either side the field selects its first section, so
// every entry starts there.
TEST(DateTypingTest, EveryTypedDateIsTheDateTheFieldHoldsInEveryLocalesOrder)
{
    const QStringList formats = everyLocalesFormat();
    ASSERT_GE(formats.size(), 4);
    for (const char *expected : {"dd/MM/yyyy", "MM/dd/yyyy", "dd.MM.yyyy", "yyyy.MM.dd"})
        EXPECT_TRUE(formats.contains(QLatin1String(expected))) << expected;
    const QList<QDate> days = everyDayOf2024And2025();
    const QList<QDate> shown = aDateInEveryMonth();
    for (const QString &format : formats) {
        DateTyping typing(format);
        int failures = 0;
        for (const Spelling spelling : {Spelling::digitsOnly, Spelling::withSeparators, Spelling::shortWithSeparators}) {
            for (const QDate day : days) {
                const QString typed = spell(format, day, spelling);
                const QList<Key> keys = keysOf(typed);
                const QString expected = shownText(format, day);
                for (const QDate before : shown) {
                    typing.show(before);
                    typing.enter();
                    typeKeys(typing, keys);
                    // The date is whole once its last digit is typed, when that digit completes its
                    // section; a short last section waits for the end of the typing.
                    const bool held = spelling == Spelling::shortWithSeparators || typing.date() == day;
                    typing.finish();
                    if (!held || typing.date() != day || typing.text() != expected || !typing.refusal().isEmpty()) {
                        ADD_FAILURE() << format.toStdString() << ": typed " << typed.toStdString() << " over "
                                      << shownText(format, before).toStdString() << ", the field holds "
                                      << typing.date().toString(Qt::ISODate).toStdString() << " and shows "
                                      << typing.text().toStdString() << " ("
                                      << typing.refusal().toStdString() << ")";
                        if (++failures > 10)
                            return;
                    }
                }
            }
        }
    }
}

// A two-digit year names the year of 1950 to 2049 ending in it, whether the year ends the date
// (and the field is left) or a separator ends it before the day and the month.
TEST(DateTypingTest, ATwoDigitYearIsTheYearFrom1950To2049EndingInIt)
{
    for (const QString &format : everyLocalesFormat()) {
        DateTyping typing(format);
        for (int year = 1950; year <= 2049; ++year) {
            // The last day of February: the leap day in a leap year.
            const QDate day = QDate(year, 3, 1).addDays(-1);
            typing.show(QDate(2025, 7, 31));
            typing.enter();
            const QString typed = spell(format, day, Spelling::twoDigitYear);
            typeKeys(typing, typed);
            typing.finish();
            EXPECT_EQ(typing.date(), day) << format.toStdString() << " typed " << typed.toStdString();
            EXPECT_TRUE(typing.refusal().isEmpty()) << typing.refusal().toStdString();
        }
    }
    EXPECT_EQ(DateTyping::yearOfTwoDigits(0), 2000);
    EXPECT_EQ(DateTyping::yearOfTwoDigits(49), 2049);
    EXPECT_EQ(DateTyping::yearOfTwoDigits(50), 1950);
    EXPECT_EQ(DateTyping::yearOfTwoDigits(99), 1999);
}

// A year of one or three digits names no year: the field keeps its year and says why.
TEST(DateTypingTest, AYearOfOneOrThreeDigitsIsRefusedWithAWord)
{
    for (const char *year : {"2", "202"}) {
        DateTyping typing(QStringLiteral("dd/MM/yyyy"));
        typing.show(QDate(2025, 5, 14));
        typing.select(2);
        typeKeys(typing, QLatin1String(year));
        EXPECT_EQ(typing.text(), QStringLiteral("14/05/") + QLatin1String(year));
        typing.finish();
        EXPECT_EQ(typing.date(), QDate(2025, 5, 14)) << year;
        EXPECT_EQ(typing.text(), QStringLiteral("14/05/2025"));
        EXPECT_FALSE(typing.refusal().isEmpty()) << year;
    }
}

// A day typed over a month that lacks it is kept as typed, not refused digit by digit: the date
// is whole, and taken, once the month is typed after it; left alone it is refused with a word and
// the field keeps its date.
TEST(DateTypingTest, ADayIsKeptAsTypedUntilTheDateIsWhole)
{
    for (const QDate before : aDateInEveryMonth()) {
        for (int day = 1; day <= 31; ++day) {
            SCOPED_TRACE(before.toString(Qt::ISODate).toStdString() + " day " + std::to_string(day));
            DateTyping typing(QStringLiteral("dd/MM/yyyy"));
            typing.show(before);
            typing.select(0);
            typeKeys(typing, QStringLiteral("%1").arg(day, 2, 10, QChar(u'0')));
            EXPECT_EQ(typing.text().left(2).toInt(), day);
            const QDate whole(before.year(), before.month(), day);
            EXPECT_EQ(typing.date(), whole.isValid() ? whole : before);
            if (whole.isValid())
                continue;
            // The month is typed next: March has every day.
            DateTyping other = typing;
            typeKeys(other, QStringLiteral("03"));
            EXPECT_EQ(other.date(), QDate(before.year(), 3, day));
            typing.finish();
            EXPECT_EQ(typing.date(), before);
            EXPECT_EQ(typing.refusal(), QStringLiteral("There is no %1 %2 %3.")
                                            .arg(day)
                                            .arg(QLocale().standaloneMonthName(before.month()))
                                            .arg(before.year()));
        }
    }
}

// Digits that no day or month could be are refused as typed; letters are no key of the field.
TEST(DateTypingTest, DigitsNoSectionCouldHoldAreRefused)
{
    const struct {
        int section;
        const char *typed;
        const char *shown;
    } cases[] = {
        {0, "32", "3/05/2025"}, {0, "00", "0/05/2025"}, {1, "13", "14/1/2025"}, {1, "00", "14/0/2025"},
        {2, "0000", "14/05/000"},
    };
    for (const auto &c : cases) {
        DateTyping typing(QStringLiteral("dd/MM/yyyy"));
        typing.show(QDate(2025, 5, 14));
        typing.select(c.section);
        typeKeys(typing, QLatin1String(c.typed));
        EXPECT_EQ(typing.text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_FALSE(typing.refusal().isEmpty()) << c.typed;
        EXPECT_EQ(typing.date(), QDate(2025, 5, 14));
    }
    DateTyping typing(QStringLiteral("dd/MM/yyyy"));
    EXPECT_FALSE(typing.press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    EXPECT_FALSE(typing.press(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")));
}

// The arrows move between sections and step the selected one; Backspace takes back a digit and,
// with none typed, goes back a section.
TEST(DateTypingTest, ArrowsAndBackspaceMoveAndStepWithinTheDate)
{
    DateTyping typing(QStringLiteral("dd/MM/yyyy"));
    typing.show(QDate(2025, 1, 31));
    typing.select(1);
    typing.press(Qt::Key_Up, Qt::NoModifier, {});
    // February has no 31st: a step gives its last day.
    EXPECT_EQ(typing.date(), QDate(2025, 2, 28));
    typing.press(Qt::Key_Left, Qt::NoModifier, {});
    EXPECT_EQ(typing.section(), 0);
    typing.press(Qt::Key_Up, Qt::NoModifier, {});
    EXPECT_EQ(typing.date(), QDate(2025, 2, 1));
    typing.press(Qt::Key_End, Qt::NoModifier, {});
    typing.press(Qt::Key_PageDown, Qt::NoModifier, {});
    EXPECT_EQ(typing.date(), QDate(2015, 2, 1));

    typeKeys(typing, QStringLiteral("20"));
    EXPECT_EQ(typing.text(), QStringLiteral("01/02/20"));
    typing.press(Qt::Key_Backspace, Qt::NoModifier, {});
    typing.press(Qt::Key_Backspace, Qt::NoModifier, {});
    EXPECT_EQ(typing.text(), QStringLiteral("01/02/2015"));
    EXPECT_TRUE(typing.isSectionSelected());
    typing.press(Qt::Key_Backspace, Qt::NoModifier, {});
    EXPECT_EQ(typing.section(), 1);
    EXPECT_EQ(typing.sectionStart(1), 3);
    EXPECT_EQ(typing.sectionAt(4), 1);
    EXPECT_EQ(typing.sectionAt(9), 2);
}

// A date outside the field's range is not taken.
TEST(DateTypingTest, ADateOutsideTheRangeIsRefused)
{
    DateTyping typing(QStringLiteral("dd/MM/yyyy"));
    typing.setRange(QDate(1752, 9, 14), QDate(9999, 12, 31));
    typing.show(QDate(2025, 5, 14));
    typing.enter();
    typeKeys(typing, QStringLiteral("01/01/1700"));
    EXPECT_EQ(typing.date(), QDate(2025, 1, 1));
    typing.finish();
    EXPECT_EQ(typing.date(), QDate(2025, 1, 1));
    EXPECT_FALSE(typing.refusal().isEmpty());
}
