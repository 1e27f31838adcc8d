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
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "05032025"},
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
