#include "platform/DateReading.h"

#include <QList>
#include <QRegularExpression>
#include <QStringView>

#include "platform/DateTyping.h"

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

// The field's own form: three groups of digits in the field's order, between runs of the
// separators the locale's short date and the field use (with spaces and direction marks), and
// perhaps one such run at the end ("2025. 03. 05.").
std::optional<QDate> readFieldForm(const QString &latin, const QLocale &locale, const QString &fieldFormat)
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
    if (groups.size() != 3)
        return std::nullopt;
    int day = 0;
    int month = 0;
    int year = 0;
    for (int i = 0; i < 3; ++i) {
        const QStringView digits = groups.at(i);
        const int value = digits.toInt();
        if (order.at(i) == u'y') {
            if (digits.size() == 4)
                year = value;
            else if (digits.size() == 2)
                year = DateTyping::yearOfTwoDigits(value);
            else
                return std::nullopt;
        } else if (digits.size() > 2) {
            return std::nullopt;
        } else if (order.at(i) == u'd') {
            day = value;
        } else {
            month = value;
        }
    }
    const QDate date(year, month, day);
    return date.isValid() ? std::optional(date) : std::nullopt;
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

} // namespace

namespace DateReading {

std::optional<QDate> read(const QString &pasted, const QLocale &locale, const QString &fieldFormat)
{
    const QString text = withoutOuterMarks(pasted);
    if (text.isEmpty())
        return std::nullopt;
    const QString latin = latinDigits(text);
    QList<QDate> readings;
    static const QRegularExpression iso(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    if (iso.match(latin).hasMatch()) {
        if (const QDate date = QDate::fromString(latin, Qt::ISODate); date.isValid())
            readings.append(date);
    }
    if (const std::optional<QDate> date = readFieldForm(latin, locale, fieldFormat))
        readings.append(*date);
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        if (const std::optional<QDate> date = readLocaleForm(text, latin, locale, locale.dateFormat(type)))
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

} // namespace DateReading
