#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <functional>

#include "dates/DateField.h"
#include "dates/DateTyping.h"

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

// A locale whose field takes the format, writing Latin digits: a field reads what is typed in its
// own locale, whose short form has the field's order (a day-first locale never holds a month-first
// field, where "01/02/2024" would be two dates).
QLocale aLocaleOf(const QString &format)
{
    for (const QLocale &locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        if (DateField::formatFor(locale) == format && locale.zeroDigit() == QStringLiteral("0"))
            return locale;
    }
    return QLocale();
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

// The tables typed over every locale or every format are typed in shards, one process each (a
// parameterised row is a CTest test of its own), so that CTest runs them side by side: the shard
// takes every locale or format whose index leaves it as the remainder. Together the shards type
// every row of the table.
constexpr int shards = 6;

template <typename T>
QList<T> shardOf(const QList<T> &all, int shard)
{
    QList<T> part;
    for (qsizetype i = shard; i < all.size(); i += shards)
        part.append(all.at(i));
    return part;
}

class DateTypingInEveryOrder : public testing::TestWithParam<int> {};

} // namespace

TEST(DateTypingTest, TheLocalesGiveTheOrdersAndSeparatorsOfEveryKind)
{
    const QStringList formats = everyLocalesFormat();
    ASSERT_GE(formats.size(), 4);
    for (const char *expected : {"dd/MM/yyyy", "MM/dd/yyyy", "dd.MM.yyyy", "yyyy.MM.dd"})
        EXPECT_TRUE(formats.contains(QLatin1String(expected))) << expected;
}

// The whole class of typed dates: every day of a leap and a common year, typed over a date of
// every month, in every order and separator the locales give, with and without separators and
// with the shortest sections. Entered from either side the field selects its whole text, so every
// entry replaces it; until the typing ends the field holds the date it held before.
TEST_P(DateTypingInEveryOrder, EveryTypedDateIsTheDateTheFieldHolds)
{
    const QStringList formats = shardOf(everyLocalesFormat(), GetParam());
    const QList<QDate> days = everyDayOf2024And2025();
    const QList<QDate> shown = aDateInEveryMonth();
    for (const QString &format : formats) {
        DateTyping typing(format, aLocaleOf(format));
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
                    // No date leaves the field before the typing ends.
                    const bool held = typing.date() == before;
                    typing.finish();
                    if (!held || typing.date() != day || typing.text() != expected || !typing.refusal().isEmpty()) {
                        ADD_FAILURE() << format.toStdString() << ": typed " << typed.toStdString() << " over "
                                      << shownText(format, before).toStdString() << ", the field holds "
                                      << typing.date().toString(Qt::ISODate).toStdString() << " and shows "
                                      << typing.text().toStdString() << " ("
                                      << typing.refusal().toStdString() << ")" << (held ? "" : ", a date before the end");
                        if (++failures > 10)
                            return;
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, DateTypingInEveryOrder, testing::Range(0, shards));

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
// is whole, and taken when the typing ends, once the month is typed after it; left alone it is
// refused with a word and the field keeps its date. Until the end the field holds its date.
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
            EXPECT_EQ(typing.date(), before);
            const QDate whole(before.year(), before.month(), day);
            // The month is selected next, and March has every day.
            DateTyping other = typing;
            typeKeys(other, QStringLiteral("03"));
            EXPECT_EQ(other.date(), before);
            other.finish();
            EXPECT_EQ(other.date(), QDate(before.year(), 3, day));
            typing.finish();
            if (whole.isValid()) {
                EXPECT_EQ(typing.date(), whole);
                continue;
            }
            EXPECT_EQ(typing.date(), before);
            EXPECT_EQ(typing.refusal(), QStringLiteral("There is no %1 %2 %3.")
                                            .arg(day)
                                            .arg(QLocale().standaloneMonthName(before.month()))
                                            .arg(before.year()));
        }
    }
}

// Digits that no day, month or year could be are shown as typed and refused, with the reason for
// their section, when the typing ends; the field keeps its date throughout. Letters are typed
// too (a month's name), and read with the rest; a key with Ctrl is the window's.
TEST(DateTypingTest, DigitsNoSectionCouldHoldAreRefusedWhenTheTypingEnds)
{
    const struct {
        int section;
        const char *typed;
        const char *shown;
        const char *reason;
    } cases[] = {
        {0, "32", "32/05/2025", "A day is a number from 1 to 31."},
        {0, "00", "00/05/2025", "A day is a number from 1 to 31."},
        {1, "13", "14/13/2025", "A month is a number from 1 to 12."},
        {1, "00", "14/00/2025", "A month is a number from 1 to 12."},
        {2, "0000", "14/05/0000", "There is no year 0."},
        {2, "202", "14/05/202", "Type the year with four digits, or with two for a year from 1950 to 2049."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        DateTyping typing(QStringLiteral("dd/MM/yyyy"));
        typing.show(QDate(2025, 5, 14));
        typing.select(c.section);
        typeKeys(typing, QLatin1String(c.typed));
        EXPECT_EQ(typing.text(), QLatin1String(c.shown));
        EXPECT_TRUE(typing.refusal().isEmpty());
        EXPECT_EQ(typing.date(), QDate(2025, 5, 14));
        typing.finish();
        EXPECT_EQ(typing.refusal(), QLatin1String(c.reason));
        EXPECT_EQ(typing.date(), QDate(2025, 5, 14));
        EXPECT_EQ(typing.text(), QStringLiteral("14/05/2025"));
    }
    DateTyping typing(QStringLiteral("dd/MM/yyyy"), QLocale(QLocale::English, QLocale::UnitedKingdom));
    typing.show(QDate(2025, 5, 14));
    typing.enter();
    const QString longForm = QLocale(QLocale::English, QLocale::UnitedKingdom).toString(QDate(2025, 3, 5), QLocale::LongFormat);
    typing.selectAll();
    for (const QChar letter : longForm)
        EXPECT_TRUE(typing.press(0, Qt::NoModifier, QString(letter)));
    EXPECT_EQ(typing.text(), longForm);
    typing.finish();
    EXPECT_EQ(typing.date(), QDate(2025, 3, 5));
    EXPECT_FALSE(typing.press(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")));
}

// The arrows move between sections and step the selected one, after ending the typing; Backspace
// takes back what was typed, a character at a time.
TEST(DateTypingTest, ArrowsAndBackspaceMoveAndStepWithinTheDate)
{
    DateTyping typing(QStringLiteral("dd/MM/yyyy"));
    typing.show(QDate(2025, 1, 31));
    typing.select(1);
    typing.press(Qt::Key_Up, Qt::NoModifier, {});
    // February has no 31st: a step gives its last day.
    EXPECT_EQ(typing.date(), QDate(2025, 2, 28));
    typing.press(Qt::Key_Left, Qt::NoModifier, {});
    EXPECT_EQ(typing.sectionAt(typing.selectionStart()), 0);
    EXPECT_EQ(typing.selectionLength(), 2);
    typing.press(Qt::Key_Up, Qt::NoModifier, {});
    EXPECT_EQ(typing.date(), QDate(2025, 2, 1));
    typing.press(Qt::Key_End, Qt::NoModifier, {});
    typing.press(Qt::Key_PageDown, Qt::NoModifier, {});
    EXPECT_EQ(typing.date(), QDate(2015, 2, 1));

    typeKeys(typing, QStringLiteral("20"));
    EXPECT_EQ(typing.text(), QStringLiteral("01/02/20"));
    typing.press(Qt::Key_Backspace, Qt::NoModifier, {});
    typing.press(Qt::Key_Backspace, Qt::NoModifier, {});
    EXPECT_EQ(typing.text(), QStringLiteral("01/02/"));
    typeKeys(typing, QStringLiteral("1999"));
    EXPECT_EQ(typing.date(), QDate(2015, 2, 1));
    // A step ends the typing first: the year typed is taken, then stepped.
    typing.press(Qt::Key_Up, Qt::NoModifier, {});
    EXPECT_EQ(typing.date(), QDate(2000, 2, 1));
    EXPECT_EQ(typing.sectionStart(1), 3);
    EXPECT_EQ(typing.sectionAt(4), 1);
    EXPECT_EQ(typing.sectionAt(9), 2);
}

// A date outside the field's range is not taken, typed or pasted: the date held before it stays,
// not the day and month typed on the way with the held year.
TEST(DateTypingTest, ADateOutsideTheRangeIsRefused)
{
    DateTyping typing(QStringLiteral("dd/MM/yyyy"));
    typing.setRange(QDate(1752, 9, 14), QDate(9999, 12, 31));
    typing.show(QDate(2025, 5, 14));
    typing.enter();
    typeKeys(typing, QStringLiteral("01/01/1700"));
    EXPECT_EQ(typing.date(), QDate(2025, 5, 14));
    typing.finish();
    EXPECT_EQ(typing.date(), QDate(2025, 5, 14));
    EXPECT_EQ(typing.text(), QStringLiteral("14/05/2025"));
    EXPECT_FALSE(typing.refusal().isEmpty());
    typing.type(QStringLiteral("1700-01-01"));
    EXPECT_EQ(typing.date(), QDate(2025, 5, 14));
    EXPECT_TRUE(typing.refusal().startsWith(QStringLiteral("Choose a date from"))) << typing.refusal().toStdString();
}

namespace {

// The keys that type a text, one character each, some beyond the Basic Multilingual Plane.
QStringList charactersOf(const QString &text)
{
    QStringList characters;
    for (const uint character : text.toUcs4())
        characters.append(QStringView(QChar::fromUcs4(character)).toString());
    return characters;
}

// Types the characters as keys; the ones the field refuses as no key of its own (letters, marks
// of writing direction) are not typed, as in the field.
void typeCharacters(DateTyping &typing, const QString &text)
{
    for (const QString &character : charactersOf(text))
        typing.press(0, Qt::NoModifier, character);
}

QString iso(QDate date)
{
    return date.toString(Qt::ISODate);
}

// A date as a field in the locale shows it.
QString shownInLocale(const QLocale &locale, QDate date)
{
    DateTyping typing(DateField::formatFor(locale), locale);
    typing.show(date);
    return typing.text();
}

bool onlyDigitsAndSeparators(const QString &text)
{
    for (const uint character : text.toUcs4()) {
        if (QChar::isLetter(character))
            return false;
    }
    return true;
}

} // namespace

// Every locale's own dates: its short date as the field shows it and as the locale writes it,
// typed and pasted; its long date and ISO 8601 pasted. Each is the date it names, over a held date
// whose day and month would otherwise mix in; a form the locale itself cannot read back may be
// refused, and then the held date stays.
TEST(DateTypingTest, EveryLocalesOwnDatesAreTheDatesTheyNameTypedOrPasted)
{
    const QDate held(2026, 12, 15);
    const QList<QDate> named{QDate(2025, 3, 5), QDate(2024, 2, 29), QDate(2031, 11, 28)};
    QStringList failures;
    const auto check = [&](const QLocale &locale, const char *how, const QString &text, QDate expected,
                           DateTyping &typing, bool mayRefuse) {
        const bool named = typing.date() == expected && typing.refusal().isEmpty();
        const bool refused = mayRefuse && typing.date() == held && !typing.refusal().isEmpty();
        if (!named && !refused)
            failures.append(QStringLiteral("%1 %2 “%3”: holds %4, expected %5 (%6)")
                                .arg(locale.name(), QLatin1String(how), text, iso(typing.date()), iso(expected),
                                     typing.refusal()));
    };
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GE(locales.size(), 600);
    for (const QLocale &locale : locales) {
        DateTyping typing(DateField::formatFor(locale), locale);
        for (const QDate date : named) {
            const auto typeOver = [&](const QString &text) {
                typing.show(held);
                typing.enter();
                typeCharacters(typing, text);
                typing.finish();
            };
            const auto pasteOver = [&](const QString &text) {
                typing.show(held);
                typing.enter();
                typing.type(text);
            };
            const QString shown = shownInLocale(locale, date);
            typeOver(shown);
            check(locale, "shown, typed", shown, date, typing, false);
            pasteOver(shown);
            check(locale, "shown, pasted", shown, date, typing, false);

            const QString shortForm = locale.toString(date, QLocale::ShortFormat);
            // Qt reads its own short form back except where the form drops the century.
            const bool readable = locale.toDate(shortForm, QLocale::ShortFormat).isValid();
            if (onlyDigitsAndSeparators(shortForm)) {
                typeOver(shortForm);
                check(locale, "short, typed", shortForm, date, typing, false);
            }
            pasteOver(shortForm);
            check(locale, "short, pasted", shortForm, date, typing, !readable);

            const QString longForm = locale.toString(date, QLocale::LongFormat);
            pasteOver(longForm);
            check(locale, "long, pasted", longForm, date, typing, !locale.toDate(longForm, QLocale::LongFormat).isValid());

            pasteOver(iso(date));
            check(locale, "ISO 8601, pasted", iso(date), date, typing, false);
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " failures, the first:\n"
                                    << failures.mid(0, 25).join(u'\n').toStdString();
}

// Texts that are no date of any form a locale knows are refused whole: the field keeps its date
// and says why, and no date is made of the digits they hold.
TEST(DateTypingTest, APastedTextInNoKnownFormIsRefusedAndTheHeldDateStays)
{
    const QDate held(2026, 12, 15);
    const struct {
        QLocale locale;
        const char *pasted;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "March 5, 2025"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "2025/03/05"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "05-03-2025"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "5/3/2025 and 6/3/2025"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "5/3/202"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "31/04/2025"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "2025-02-29"},
        {QLocale(QLocale::German, QLocale::Germany), "5. März"},
        {QLocale(QLocale::Hungarian, QLocale::Hungary), "2025. 13. 05."},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " “" + c.pasted + "”");
        DateTyping typing(DateField::formatFor(c.locale), c.locale);
        typing.show(held);
        typing.enter();
        typing.type(QString::fromUtf8(c.pasted));
        EXPECT_EQ(typing.date(), held);
        EXPECT_EQ(typing.text(), shownInLocale(c.locale, held));
        EXPECT_FALSE(typing.refusal().isEmpty());
    }
}

namespace {

// Every impossible date of 2025: 29 February of a common year, 30 and 31 February, the 31st of
// each month of thirty days, and a thirteenth month.
struct Impossible {
    int day;
    int month;
};

QList<Impossible> everyImpossibleDate()
{
    QList<Impossible> dates{{29, 2}, {30, 2}, {31, 2}};
    for (const int month : {4, 6, 9, 11})
        dates.append({31, month});
    dates.append({15, 13});
    return dates;
}

// A date's sections as digits in the format's order, with a four- or two-digit year.
QString digitsOf(const QString &format, int day, int month, int year, bool twoDigitYear)
{
    QString typed;
    for (const QChar letter : format) {
        if (letter == u'd' && !typed.contains(u'd'))
            typed.append(u'd');
        else if (letter == u'M' && !typed.contains(u'M'))
            typed.append(u'M');
        else if (letter == u'y' && !typed.contains(u'y'))
            typed.append(u'y');
    }
    QString digits;
    for (const QChar letter : typed) {
        if (letter == u'd')
            digits += QStringLiteral("%1").arg(day, 2, 10, QChar(u'0'));
        else if (letter == u'M')
            digits += QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
        else
            digits += twoDigitYear ? QStringLiteral("%1").arg(year % 100, 2, 10, QChar(u'0')) : QString::number(year);
    }
    return digits;
}

} // namespace

// An impossible date typed whole over a held date with which its first sections would make a
// date (15 December 2026 takes the day 29 or 31, and the year and month 2025-02) is refused when
// the typing ends, in every order of the sections and with either year: the date held before the
// typing stays, never a mix of the typed sections with the held ones, and the field says why.
TEST(DateTypingTest, AnImpossibleDateTypedOverAHeldDateLeavesTheHeldDate)
{
    const QList<QDate> heldDates{QDate(2026, 12, 15), QDate(2024, 1, 31), QDate(2026, 3, 31)};
    QStringList failures;
    for (const QString &format : everyLocalesFormat()) {
        DateTyping typing(format);
        for (const Impossible date : everyImpossibleDate()) {
            for (const bool twoDigitYear : {false, true}) {
                for (const bool separators : {false, true}) {
                    // A year first with two digits ends only at a separator: "2502" is a year.
                    if (twoDigitYear && !separators && format.startsWith(u'y'))
                        continue;
                    QString typed = digitsOf(format, date.day, date.month, 2025, twoDigitYear);
                    if (separators) {
                        const QChar separator = format.at(format.indexOf(QRegularExpression(QStringLiteral("[^dMy]"))));
                        const int first = format.startsWith(u'y') ? (twoDigitYear ? 2 : 4) : 2;
                        typed.insert(first + 2, separator).insert(first, separator);
                    }
                    for (const QDate held : heldDates) {
                        typing.show(held);
                        typing.enter();
                        typeKeys(typing, typed);
                        typing.finish();
                        if (typing.date() != held || typing.refusal().isEmpty() || typing.text() != shownText(format, held))
                            failures.append(QStringLiteral("%1: %2 over %3: holds %4, shows %5, says “%6”")
                                                .arg(format, typed, iso(held), iso(typing.date()), typing.text(),
                                                     typing.refusal()));
                    }
                }
            }
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " failures, the first:\n"
                                    << failures.mid(0, 25).join(u'\n').toStdString();
}

// The field shows its digits in the locale's own, as the locale writes its dates everywhere else
// in the window; a day the locale writes with digits beyond the Basic Multilingual Plane takes two
// UTF-16 units a digit, and the sections are found by them.
TEST(DateTypingTest, TheFieldShowsTheDigitsTheLocaleWritesDatesIn)
{
    const QDate date(2025, 3, 5);
    QStringList failures;
    for (const QLocale &locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const auto digitsIn = [](const QString &text) {
            QSet<uint> digits;
            for (const uint character : text.toUcs4()) {
                if (QChar::isDigit(character))
                    digits.insert(character - uint(QChar::digitValue(character)));
            }
            return digits;
        };
        const QString shown = shownInLocale(locale, date);
        const QSet<uint> written = digitsIn(locale.toString(date, QLocale::ShortFormat));
        if (!written.isEmpty() && digitsIn(shown) != written)
            failures.append(locale.name() + u' ' + shown + u' ' + locale.toString(date, QLocale::ShortFormat));
        DateTyping typing(DateField::formatFor(locale), locale);
        typing.show(date);
        QString sections;
        for (int section = 0; section < 3; ++section)
            sections += typing.text().mid(typing.sectionStart(section), typing.sectionLength(section));
        QString joined = typing.text();
        joined.remove(typing.sectionStart(2) - 1, 1).remove(typing.sectionStart(1) - 1, 1);
        if (sections != joined)
            failures.append(locale.name() + QStringLiteral(": sections ") + sections + QStringLiteral(" in ") + typing.text());
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.mid(0, 25).join(u'\n').toStdString();
}

namespace {

// What a text gives the field: the date it then holds, and whether it was refused.
struct Outcome {
    QDate date;
    bool refused = false;
    bool operator==(const Outcome &) const = default;
};

Outcome pasted(DateTyping &typing, QDate held, const QString &text)
{
    typing.show(held);
    typing.enter();
    typing.type(text);
    return {typing.date(), !typing.refusal().isEmpty()};
}

Outcome typedKeyByKey(DateTyping &typing, QDate held, const QString &text, QDate *during = nullptr)
{
    typing.show(held);
    typing.enter();
    typeCharacters(typing, text);
    if (during)
        *during = typing.date();
    typing.finish();
    return {typing.date(), !typing.refusal().isEmpty()};
}

// The texts a locale's paste table holds: each named date as the field shows it, as the locale
// writes it short and long, and in ISO 8601; an impossible ISO date; texts of no known form; and
// each of these with spaces and separators before and after it.
QStringList pasteTable(const QLocale &locale)
{
    QStringList texts;
    for (const QDate date : {QDate(2025, 3, 5), QDate(2024, 2, 29), QDate(2031, 11, 28)}) {
        texts << shownInLocale(locale, date) << locale.toString(date, QLocale::ShortFormat)
              << locale.toString(date, QLocale::LongFormat) << iso(date);
    }
    texts << QStringLiteral("2025-02-31") << QStringLiteral("2025-13-05") << QStringLiteral("05032025")
          << QStringLiteral("5/3/202") << QStringLiteral("5/3/2025 and 6/3/2025") << QStringLiteral("31/04/2025")
          << QStringLiteral("04/31/2025") << QStringLiteral("1/3/98");
    const QString separator = DateField::formatFor(locale).at(2);
    QStringList surrounded;
    for (const QString &text : std::as_const(texts)) {
        surrounded << text << u' ' + text << text + u' ' << separator + text << text + separator
                   << QStringLiteral("/") + text << QStringLiteral(" ") + text + QStringLiteral("  ");
    }
    return surrounded;
}

class DateTypingInEveryLocale : public testing::TestWithParam<int> {};

} // namespace

TEST(DateTypingTest, QtHasTheLocalesOfTheWorld)
{
    EXPECT_GE(QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory).size(), 600);
}

// The class of the faults where typing differed from pasting: a leading space or separator that
// shifted every section, an ISO date typed into a day-first or a month-first field read section by
// section. Every text of the paste table, typed key by key over a held date, gives what pasting it
// gives, in every locale Qt has: the same date, refused or not. No date leaves the field before
// the typing ends, so the date held is the whole text's date or the held one, never a third.
TEST_P(DateTypingInEveryLocale, EveryTextTypedKeyByKeyGivesWhatPastingItGives)
{
    const QDate held(2026, 12, 15);
    QStringList failures;
    const QList<QLocale> locales = shardOf(
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory), GetParam());
    int iso = 0;
    int dayOrMonthFirst = 0;
    for (const QLocale &locale : locales) {
        if (!DateField::formatFor(locale).startsWith(u'y'))
            ++dayOrMonthFirst;
        DateTyping typing(DateField::formatFor(locale), locale);
        for (const QString &text : pasteTable(locale)) {
            const Outcome paste = pasted(typing, held, text);
            QDate during;
            const Outcome typed = typedKeyByKey(typing, held, text, &during);
            if (typed != paste || during != held)
                failures.append(QStringLiteral("%1 “%2”: typed holds %3%4, pasted %5%6; while typing %7")
                                    .arg(locale.name(), text, typed.date.toString(Qt::ISODate),
                                         typed.refused ? QStringLiteral(" (refused)") : QString(),
                                         paste.date.toString(Qt::ISODate),
                                         paste.refused ? QStringLiteral(" (refused)") : QString(),
                                         during.toString(Qt::ISODate)));
            if (text == QStringLiteral(" 2025-03-05") && !DateField::formatFor(locale).startsWith(u'y')
                && typed == Outcome{QDate(2025, 3, 5), false})
                ++iso;
        }
    }
    // ISO 8601 typed with a space before it is read in day-first and month-first fields alike.
    EXPECT_GE(iso * 10, dayOrMonthFirst * 9) << iso << " of " << dayOrMonthFirst;
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " failures, the first:\n"
                                    << failures.mid(0, 25).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shards, DateTypingInEveryLocale, testing::Range(0, shards));

// What the faults looked like in the British and American fields: each typed text is the date it
// names, or refused with the held date kept and a reason that names the impossible day in words.
TEST(DateTypingTest, LeadingSeparatorsAndISODatesTypedByHandAreReadWhole)
{
    const QDate held(2026, 12, 15);
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    const QLocale american(QLocale::English, QLocale::UnitedStates);
    const struct {
        QLocale locale;
        const char *typed;
        QDate stored;
        const char *reason;
    } cases[] = {
        {british, " 05/03/2026", QDate(2026, 3, 5), ""},
        {british, "05/03/2026 ", QDate(2026, 3, 5), ""},
        {british, "/05/03/2026", held, "“/05/03/2026” is not a date this field reads. Write a date as 15/12/2026 or 2026-12-15."},
        {british, "2026-04-07", QDate(2026, 4, 7), ""},
        {american, "2025-03-05", QDate(2025, 3, 5), ""},
        {american, " 03/05/2025", QDate(2025, 3, 5), ""},
        {british, "2025-02-31", held, "There is no 31 February 2025."},
        {british, "31/02/2025", held, "There is no 31 February 2025."},
        {american, "02/30/2024", held, "There is no 30 February 2024."},
        {british, "05032025", QDate(2025, 3, 5), ""},
        {QLocale(QLocale::Arabic, QLocale::Egypt), "2025-02-31", held, "There is no ٣١ فبراير ٢٠٢٥."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " “" + c.typed + "”");
        DateTyping typing(DateField::formatFor(c.locale), c.locale);
        const QString text = QString::fromUtf8(c.typed);
        for (const bool paste : {false, true}) {
            const Outcome outcome = paste ? pasted(typing, held, text) : typedKeyByKey(typing, held, text);
            EXPECT_EQ(outcome.date, c.stored) << (paste ? "pasted" : "typed");
            EXPECT_EQ(typing.refusal(), QString::fromUtf8(c.reason)) << (paste ? "pasted" : "typed");
        }
    }
}
