#include "dates/DateReading.h"

#include <QList>
#include <QRegularExpression>
#include <QStringView>

#include "dates/DateTyping.h"

namespace {

// The text with every decimal digit of any script written as a Latin digit.
QString latinDigits(const QString &text)
{
    QString latin;
    latin.reserve(text.size());
    for (const uint character : text.toUcs4()) {
        if (QChar::isDigit(character))
            latin.append(QChar(char16_t(u'0' + QChar::digitValue(character))));
        else
            latin.append(QStringView(QChar::fromUcs4(character)));
    }
    return latin;
}

// The marks of writing direction an Arabic or Hebrew date carries around its separators.
bool isMark(QChar character)
{
    return character.category() == QChar::Other_Format;
}

QString withoutOuterMarks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && (text.at(first).isSpace() || isMark(text.at(first))))
        ++first;
    while (last > first && (text.at(last - 1).isSpace() || isMark(text.at(last - 1))))
        --last;
    return text.mid(first, last - first);
}

// The numbers a text in the field's own form writes, in the field's order, before they are checked
// as a date.
struct Numbers {
    int day = 0;
    int month = 0;
    int year = 0;
    // How many digits each part was written with.
    int dayDigits = 0;
    int monthDigits = 0;
    int yearDigits = 0;
};

// The field's own form: three groups of digits in the field's order, between runs of the
// separators the locale's short date and the field use (with spaces and direction marks), and
// perhaps one such run at the end ("2025. 03. 05."); or the three run together at their full
// widths, with a year of four digits or two ("05032025", "050325").
std::optional<Numbers> fieldFormNumbers(const QString &latin, const QLocale &locale, const QString &fieldFormat)
{
    QString order;
    QString separators;
    for (const QString &pattern : {fieldFormat, locale.dateFormat(QLocale::ShortFormat)}) {
        for (const QChar character : pattern) {
            if (pattern == fieldFormat && (character == u'd' || character == u'M' || character == u'y')) {
                if (!order.contains(character))
                    order.append(character);
            } else if (!character.isLetter() && character != u'\'' && !character.isDigit()
                       && !separators.contains(character)) {
                separators.append(character);
            }
        }
    }
    if (order.size() != 3)
        return std::nullopt;
    QList<QStringView> groups;
    qsizetype at = 0;
    const qsizetype end = latin.size();
    while (at < end) {
        const qsizetype start = at;
        while (at < end && latin.at(at).isDigit())
            ++at;
        if (at == start)
            return std::nullopt;
        groups.append(QStringView(latin).mid(start, at - start));
        const qsizetype gap = at;
        while (at < end && (separators.contains(latin.at(at)) || latin.at(at).isSpace() || isMark(latin.at(at))))
            ++at;
        // Groups are parted by separators; a run of them may close the text.
        if (at == gap && at < end)
            return std::nullopt;
    }
    if (groups.size() == 1 && (groups.front().size() == 8 || groups.front().size() == 6)) {
        const QStringView digits = groups.front();
        const qsizetype yearWidth = digits.size() - 4;
        groups.clear();
        qsizetype from = 0;
        for (const QChar part : order) {
            const qsizetype width = part == u'y' ? yearWidth : 2;
            groups.append(digits.mid(from, width));
            from += width;
        }
    }
    if (groups.size() != 3)
        return std::nullopt;
    Numbers numbers;
    for (int i = 0; i < 3; ++i) {
        const QStringView digits = groups.at(i);
        // Bounded, so that a long run of digits is a large number rather than an overflow.
        const int value = digits.size() > 6 ? 1000000 : digits.toInt();
        const int count = int(digits.size());
        if (order.at(i) == u'y') {
            numbers.year = value;
            numbers.yearDigits = count;
        } else if (order.at(i) == u'd') {
            numbers.day = value;
            numbers.dayDigits = count;
        } else {
            numbers.month = value;
            numbers.monthDigits = count;
        }
    }
    return numbers;
}

// The date of the numbers, when they are one: a day and a month of one or two digits, a year of
// four, or of two for a year from 1950 to 2049.
std::optional<QDate> dateOf(const Numbers &numbers)
{
    if (numbers.dayDigits > 2 || numbers.monthDigits > 2 || (numbers.yearDigits != 4 && numbers.yearDigits != 2))
        return std::nullopt;
    const int year = numbers.yearDigits == 2 ? DateTyping::yearOfTwoDigits(numbers.year) : numbers.year;
    const QDate date(year, numbers.month, numbers.day);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// ISO 8601's calendar date with its hyphens.
std::optional<Numbers> isoNumbers(const QString &latin)
{
    static const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const QRegularExpressionMatch match = iso.match(latin);
    if (!match.hasMatch())
        return std::nullopt;
    return Numbers{match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt(), 2, 2, 4};
}

// A form of the locale read by the locale itself. A year written with two digits names a year
// from 1950 to 2049, as when it is typed.
std::optional<QDate> readLocaleForm(const QString &text, const QString &latin, const QLocale &locale,
                                    const QString &format)
{
    static const QRegularExpression twoDigitYear(QStringLiteral("(^|[^y])yy([^y]|$)"));
    for (const QString &candidate : {text, latin}) {
        QDate date = locale.toDate(candidate, format);
        if (!date.isValid())
            continue;
        if (twoDigitYear.match(format).hasMatch())
            date = QDate(DateTyping::yearOfTwoDigits(date.year() % 100), date.month(), date.day());
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

// Where the numbers of a date's writing in a format stand: the index among the runs of digits of
// the day, the month (-1 when the month is written in words) and the year. Empty when the format
// writes no day or no year in digits, writes a digit or a field other than the date's of its own,
// or sets two numbers side by side (their digits would run together).
struct NumberPlaces {
    int day = -1;
    int month = -1;
    int year = -1;
    int count = 0;
};

std::optional<NumberPlaces> numberPlaces(const QString &format)
{
    NumberPlaces places;
    bool afterNumber = false;
    for (qsizetype at = 0; at < format.size();) {
        const QChar letter = format.at(at);
        if (letter == u'\'') {
            // Quoted text, '' for a quotation mark.
            qsizetype end = format.indexOf(u'\'', at + 1);
            if (end < 0)
                end = format.size();
            for (qsizetype i = at + 1; i < end; ++i) {
                if (format.at(i).isDigit())
                    return std::nullopt;
            }
            afterNumber = false;
            at = end + 1;
            continue;
        }
        qsizetype length = 1;
        while (at + length < format.size() && format.at(at + length) == letter)
            ++length;
        at += length;
        // Any letter but the date's own may be a field that writes digits.
        if (letter.isDigit() || (letter.isLetter() && letter != u'd' && letter != u'M' && letter != u'y'))
            return std::nullopt;
        const bool number = (letter == u'd' && length <= 2) || (letter == u'M' && length <= 2) || letter == u'y';
        if (!number) {
            afterNumber = false;
            continue;
        }
        if (afterNumber)
            return std::nullopt;
        afterNumber = true;
        (letter == u'd' ? places.day : letter == u'M' ? places.month : places.year) = places.count++;
    }
    if (places.day < 0 || places.year < 0)
        return std::nullopt;
    return places;
}

// A form of the locale read back by writing: the date whose writing in this form, by the locale,
// is the text (its digits in any script, its spaces of any kind). Qt's reader cannot read some
// locales' own writing (Adlam's digits lie beyond the Basic Multilingual Plane); the numbers of the
// text, and the twelve months for a month written in words, are the candidates. When the format
// says where each number stands, only the dates of the numbers in their places are written.
std::optional<QDate> readByWriting(const QString &latin, const QLocale &locale, const QString &format)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    QList<int> numbers;
    for (QRegularExpressionMatchIterator it = digits.globalMatch(latin); it.hasNext();) {
        const QString run = it.next().captured();
        numbers.append(run.size() > 6 ? 1000000 : run.toInt());
        if (numbers.size() > 3)
            return std::nullopt;
    }
    if (numbers.size() < 2)
        return std::nullopt;
    QList<int> years = numbers;
    QList<int> months = numbers;
    for (int month = 1; month <= 12; ++month)
        months.append(month);
    QList<int> days = numbers;
    // With as many numbers as the form writes, each stands in its place; otherwise (a month's name
    // that holds a digit) every number is tried in every place.
    if (const std::optional<NumberPlaces> places = numberPlaces(format); places && numbers.size() == places->count) {
        years = {numbers.at(places->year)};
        days = {numbers.at(places->day)};
        if (places->month >= 0)
            months = {numbers.at(places->month)};
        else
            months = QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    }
    const QString wanted = latin.simplified();
    for (const int year : years) {
        for (const int month : months) {
            for (const int day : days) {
                const QDate date(year, month, day);
                if (date.isValid() && latinDigits(locale.toString(date, format)).simplified() == wanted) {
                    static const QRegularExpression twoDigitYear(QStringLiteral("(^|[^y])yy([^y]|$)"));
                    if (twoDigitYear.match(format).hasMatch())
                        return QDate(DateTyping::yearOfTwoDigits(year % 100), month, day);
                    return date;
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace

namespace DateReading {

std::optional<QDate> read(const QString &pasted, const QLocale &locale, const QString &fieldFormat)
{
    const QString text = withoutOuterMarks(pasted);
    if (text.isEmpty())
        return std::nullopt;
    const QString latin = latinDigits(text);
    QList<QDate> readings;
    if (const std::optional<Numbers> numbers = isoNumbers(latin)) {
        if (const std::optional<QDate> date = dateOf(*numbers))
            readings.append(*date);
    }
    if (const std::optional<Numbers> numbers = fieldFormNumbers(latin, locale, fieldFormat)) {
        if (const std::optional<QDate> date = dateOf(*numbers))
            readings.append(*date);
    }
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QString format = locale.dateFormat(type);
        if (std::optional<QDate> date = readLocaleForm(text, latin, locale, format);
            date || (date = readByWriting(latin, locale, format)))
            readings.append(*date);
    }
    if (readings.isEmpty())
        return std::nullopt;
    for (const QDate date : readings) {
        if (date != readings.front())
            return std::nullopt;
    }
    return readings.front();
}

QString whyNot(const QString &written, const QLocale &locale, const QString &fieldFormat)
{
    const QString latin = latinDigits(withoutOuterMarks(written));
    std::optional<Numbers> numbers = isoNumbers(latin);
    if (!numbers)
        numbers = fieldFormNumbers(latin, locale, fieldFormat);
    if (!numbers || dateOf(*numbers))
        return {};
    if (numbers->yearDigits != 4 && numbers->yearDigits != 2)
        return QStringLiteral("Type the year with four digits, or with two for a year from 1950 to 2049.");
    if (numbers->yearDigits == 4 && numbers->year == 0)
        return QStringLiteral("There is no year 0.");
    if (numbers->day < 1 || numbers->day > 31 || numbers->dayDigits > 2)
        return QStringLiteral("A day is a number from 1 to 31.");
    if (numbers->month < 1 || numbers->month > 12 || numbers->monthDigits > 2)
        return QStringLiteral("A month is a number from 1 to 12.");
    const int year = numbers->yearDigits == 2 ? DateTyping::yearOfTwoDigits(numbers->year) : numbers->year;
    return QStringLiteral("There is no %1.").arg(describe(numbers->day, numbers->month, year, locale));
}

QString describe(int day, int month, int year, const QLocale &locale)
{
    // In the locale's digits, as the field shows the date.
    QLocale digits = locale;
    digits.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString monthName =
        month >= 1 && month <= 12 ? locale.standaloneMonthName(month, QLocale::LongFormat) : digits.toString(month);
    return QStringLiteral("%1 %2 %3").arg(digits.toString(day), monthName, digits.toString(year));
}

} // namespace DateReading
