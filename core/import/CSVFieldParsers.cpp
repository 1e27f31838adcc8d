/*
 * Turns the trimmed text of single CSV fields into typed values for the import: closing dates,
 * countries, entry classes, image types, statuses, scores and PSA paths. Each public parser trims
 * its text and returns a CSVParseResult holding either the value or an issue whose description
 * ends with the rejected text; some fields treat blank text as a default value, others as absent,
 * and the entry class as an error. Named values are matched without regard to letter case against
 * each case's raw value. Date and integer parsing is done by hand, digit by digit, so no locale or
 * Qt format rules apply.
 */
#include "import/CSVFieldParsers.h"

#include <QHash>
#include <limits>

namespace VelorineCSVImport {

namespace {

// Only the first argument is lower-cased, so callers must pass the second already lower-cased, as
// every caller here does.
bool equalIgnoringCase(const QString &a, const QString &lowerCasedB)
{
    return a.toLower() == lowerCasedB;
}

// Reads exactly `count` ASCII digits (or between 1 and 2 when count is 0) from position.
std::optional<int> readDigits(const QString &text, qsizetype &position, int minimum, int maximum)
{
    // Reads at most `maximum` digits and stops early at the first non-digit; fewer than `minimum`
    // digits is a failure. Either way `position` has moved past the digits read, so "1234-" with 4
    // and 4 gives 1234 and leaves position on the dash.
    int value = 0;
    int read = 0;
    while (position < text.size() && read < maximum) {
        const char16_t unit = text.at(position).unicode();
        if (unit < u'0' || unit > u'9')
            break;
        value = value * 10 + int(unit - u'0');
        ++position;
        ++read;
    }
    if (read < minimum)
        return std::nullopt;
    return value;
}

bool readSeparator(const QString &text, qsizetype &position, QChar separator)
{
    if (position >= text.size() || text.at(position) != separator)
        return false;
    ++position;
    return true;
}

// Rejects a month or day that does not exist, such as month 13 or day 30 of month 2, instead of
// letting QDate produce an invalid date.
std::optional<QDate> dateFrom(int year, int month, int day)
{
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

// "yyyy-MM-dd"
std::optional<QDate> isoDay(const QString &text)
{
    qsizetype position = 0;
    const auto year = readDigits(text, position, 4, 4);
    if (!year || !readSeparator(text, position, u'-'))
        return std::nullopt;
    const auto month = readDigits(text, position, 2, 2);
    if (!month || !readSeparator(text, position, u'-'))
        return std::nullopt;
    const auto day = readDigits(text, position, 2, 2);
    // Any character left after the day, including a time part, makes the whole text unrecognised.
    if (!day || position != text.size())
        return std::nullopt;
    return dateFrom(*year, *month, *day);
}

// "dd/MM/yyyy" (digits 2 and 2) or "d/M/yyyy" (1 or 2 each): day before month.
std::optional<QDate> slashedDay(const QString &text, int minimumDigits)
{
    qsizetype position = 0;
    const auto day = readDigits(text, position, minimumDigits, 2);
    if (!day || !readSeparator(text, position, u'/'))
        return std::nullopt;
    const auto month = readDigits(text, position, minimumDigits, 2);
    if (!month || !readSeparator(text, position, u'/'))
        return std::nullopt;
    const auto year = readDigits(text, position, 4, 4);
    if (!year || position != text.size())
        return std::nullopt;
    return dateFrom(*year, *month, *day);
}

// The issue's description is the prefix followed by the trimmed text, so the user sees exactly
// what was rejected.
template <typename T>
CSVParseResult<T> notRecognised(CSVImportIssueKind kind, const QString &prefix, const QString &text)
{
    return CSVParseResult<T>{std::nullopt, CSVImportIssue::make(kind, prefix + text)};
}

} // namespace

// Forms are tried in order: ISO first, then two-digit slashed, then one-or-two-digit slashed.
// Slashed text is always day first, so "3/7/yyyy" reads as day 3 of month 7.
std::optional<QDate> parseClosingDay(const QString &trimmedText)
{
    if (auto day = isoDay(trimmedText))
        return day;
    if (auto day = slashedDay(trimmedText, 2))
        return day;
    return slashedDay(trimmedText, 1);
}

CSVParseResult<QDateTime> parseClosingDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Blank text is not an issue: the default result, with no value, is returned.
    if (trimmed.isEmpty())
        return {};
    if (const auto day = parseClosingDay(trimmed))
        return CSVParseResult<QDateTime>{csvClosingDateOfDay(*day), std::nullopt};
    return notRecognised<QDateTime>(CSVImportIssueKind::closingDate, QStringLiteral("Closing Date not recognised: "),
                                    trimmed);
}

namespace {

// Country::normalized compares the text with every canonical name; a file repeats a handful of
// countries over thousands of rows, so the answers are remembered (within a bound, since the
// texts come from outside).
std::optional<Country> normalizedCountry(const QString &trimmed)
{
    // Unrecognised texts are remembered too, as an empty answer, so a repeated bad country is not
    // compared again. When 4096 answers are held the whole cache is emptied instead of evicting
    // single entries.
    static QHash<QString, std::optional<Country>> answers;
    const auto found = answers.constFind(trimmed);
    if (found != answers.cend())
        return *found;
    if (answers.size() >= 4096)
        answers.clear();
    const std::optional<Country> country = Country::normalized(trimmed);
    answers.insert(trimmed, country);
    return country;
}

} // namespace

CSVParseResult<Country> parseCountry(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (auto country = normalizedCountry(trimmed))
        return CSVParseResult<Country>{std::move(country), std::nullopt};
    return notRecognised<Country>(CSVImportIssueKind::country, QStringLiteral("Country not recognised: "), trimmed);
}

CSVParseResult<EntryClass> parseEntryClass(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Unlike the other named fields, a blank entry class is an error rather than a default or an
    // absent value.
    if (trimmed.isEmpty())
        return CSVParseResult<EntryClass>{std::nullopt, CSVImportIssue::make(CSVImportIssueKind::entryClass,
                                                                             QStringLiteral("Entry Class is required"))};
    const QString lowered = trimmed.toLower();
    for (EntryClass entryClass : allCases<EntryClass>()) {
        if (equalIgnoringCase(rawValue(entryClass), lowered))
            return CSVParseResult<EntryClass>{entryClass, std::nullopt};
    }
    return notRecognised<EntryClass>(CSVImportIssueKind::entryClass, QStringLiteral("Entry Class not recognised: "),
                                     trimmed);
}

CSVParseResult<ImageType> parseImageType(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A blank image type defaults to projectedImage.
    if (trimmed.isEmpty())
        return CSVParseResult<ImageType>{ImageType::projectedImage, std::nullopt};
    const QString lowered = trimmed.toLower();
    for (ImageType type : allCases<ImageType>()) {
        if (equalIgnoringCase(rawValue(type), lowered))
            return CSVParseResult<ImageType>{type, std::nullopt};
    }
    return notRecognised<ImageType>(CSVImportIssueKind::imageType, QStringLiteral("Image Type not recognised: "),
                                    trimmed);
}

CSVParseResult<EntryStatus> parseStatus(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return CSVParseResult<EntryStatus>{EntryStatus::pending, std::nullopt};
    const QString lowered = trimmed.toLower();
    // Only statuses in resultPickerOrder() are accepted; a blank status defaults to pending.
    for (EntryStatus status : resultPickerOrder()) {
        if (equalIgnoringCase(rawValue(status), lowered))
            return CSVParseResult<EntryStatus>{status, std::nullopt};
    }
    return notRecognised<EntryStatus>(CSVImportIssueKind::status, QStringLiteral("Status not recognised: "), trimmed);
}

std::optional<qint64> parseScoreInteger(const QString &trimmedText)
{
    qsizetype position = 0;
    bool negative = false;
    if (position < trimmedText.size() && (trimmedText.at(0) == u'+' || trimmedText.at(0) == u'-')) {
        negative = trimmedText.at(0) == u'-';
        ++position;
    }
    // A lone sign with no digits is rejected.
    if (position == trimmedText.size())
        return std::nullopt;
    // Accumulates towards the negative side, whose range is one larger, so that the minimum
    // reads without overflow.
    qint64 value = 0;
    constexpr qint64 minimum = std::numeric_limits<qint64>::min();
    for (; position < trimmedText.size(); ++position) {
        const char16_t unit = trimmedText.at(position).unicode();
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        const int digit = int(unit - u'0');
        // Checks before multiplying that value * 10 - digit stays at or above the minimum. For
        // "-9223372036854775808" the last step has value -922337203685477580 and digit 8, the
        // bound (minimum + 8) / 10 equals value, so the minimum is reached exactly; digit 9 gives
        // a bound of -922337203685477579, which value is below, so the text is rejected.
        if (value < (minimum + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so "9223372036854775808" without a minus sign
        // is rejected here rather than overflowing on negation.
        if (value == minimum)
            return std::nullopt;
        return -value;
    }
    return value;
}

CSVParseResult<qint64> parseScore(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (const auto score = parseScoreInteger(trimmed))
        return CSVParseResult<qint64>{*score, std::nullopt};
    return notRecognised<qint64>(CSVImportIssueKind::score, QStringLiteral("Score is not a valid integer: "), trimmed);
}

CSVParseResult<PSAStarPath> parsePSAPath(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString lowered = trimmed.toLower();
    for (PSAStarPath path : allCases<PSAStarPath>()) {
        // Either the raw value or the display name is accepted, both compared case-insensitively.
        if (equalIgnoringCase(rawValue(path), lowered) || equalIgnoringCase(displayName(path), lowered)) {
            // A notApplicable match counts as no path at all, the same as blank text, rather than
            // being stored as a value.
            if (path == PSAStarPath::notApplicable)
                return {};
            return CSVParseResult<PSAStarPath>{path, std::nullopt};
        }
    }
    return notRecognised<PSAStarPath>(CSVImportIssueKind::psaPath, QStringLiteral("PSA Path not recognised: "),
                                      trimmed);
}

} // namespace VelorineCSVImport
