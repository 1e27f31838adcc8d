/*
 * Parses the JSON document of a backup one window at a time with simdjson's on-demand parser,
 * filling a BackupDocument. Each public BackupRecordParser method forwards to one Reader, which
 * owns the parser, the document being built and the first failure. memberName reads a root key's
 * name and records which of rootKeys it is. memberValue then reads that key's value, while records
 * reads the elements of the images, salons or entries list into records. finishDocument checks
 * that every root key was given and not null. Every value, known or not, is checked in full:
 * escapes, surrogate pairs, duplicate keys, integer ranges and nesting depth.
 */
#include "backup/BackupRecordParser.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <unordered_set>

#include "formats/Base64Decoder.h"
#include "platform/BusyIndicator.h"
#include "store/SharedTexts.h"

namespace {

using namespace Qt::Literals::StringLiterals;
namespace od = simdjson::ondemand;

// ---- Strings

// What the scan of one JSON string found.
struct StringScan {
    // unpairedSurrogate becomes a plain BackupError::invalidBackup in scanFailure; invalidJson
    // becomes a JSON failure located at `end`.
    enum class Problem { none, invalidJson, unpairedSurrogate };

    // The closing quote, or the byte where a problem was met.
    const char *end = nullptr;
    // Set on any backslash, so that the caller asks the parser to unescape the text instead of
    // taking its bytes as they stand.
    bool escaped = false;
    Problem problem = Problem::none;
};

// Scans the string whose opening quote is at `quote`: finds its closing quote, checks every escape
// sequence, that every \u escape of a UTF-16 surrogate is one of a high-low pair, and that no
// control character stands unescaped. The parser has found the closing quote already.
StringScan scanString(const char *quote)
{
    StringScan scan;
    // The loop has no length bound: it relies on the closing quote the parser has already found,
    // and no escape is allowed to step past it.
    const char *p = quote + 1;
    // Keeps where the scan stopped, so that a failure can be reported at that byte of the file.
    const auto stop = [&](StringScan::Problem problem) {
        scan.end = p;
        scan.problem = problem;
        return scan;
    };
    for (;;) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"')
            return stop(StringScan::Problem::none);
        // JSON requires characters below 0x20 to be escaped. Bytes of 0x80 and above (UTF-8) pass
        // here unchecked.
        if (c < 0x20)
            return stop(StringScan::Problem::invalidJson);
        if (c != '\\') {
            ++p;
            continue;
        }
        scan.escaped = true;
        // The byte after the backslash. An escaped quote is stepped over here, so it never ends
        // the scan.
        const char kind = p[1];
        if (kind == '"' || kind == '\\' || kind == '/' || kind == 'b' || kind == 'f' || kind == 'n' || kind == 'r'
            || kind == 't') {
            p += 2;
            continue;
        }
        if (kind != 'u')
            return stop(StringScan::Problem::invalidJson);
        const int unit = Base64Decoder::hexValue(p + 2, 4);
        if (unit < 0)
            return stop(StringScan::Problem::invalidJson);
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return stop(StringScan::Problem::unpairedSurrogate);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (p[6] != '\\' || p[7] != 'u')
                return stop(StringScan::Problem::unpairedSurrogate);
            const int low = Base64Decoder::hexValue(p + 8, 4);
            if (low < 0)
                return stop(StringScan::Problem::invalidJson);
            if (low < 0xDC00 || low > 0xDFFF)
                return stop(StringScan::Problem::unpairedSurrogate);
            p += 12;
            continue;
        }
        p += 6;
    }
}

// An integer as JSON writes it: an optional minus sign and digits without a leading zero.
bool isIntegerLiteral(std::string_view text)
{
    // Traces: "-0" and "42" pass. "007", "-" and the empty text fail.
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    if (text.empty() || (text.size() > 1 && text.front() == '0'))
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- Where a value was met

struct Place {
    // "the backup", or a record kind numbered from 1.
    QStringView kind;
    // Zero means no number, so text() gives the kind alone ("the backup"). Otherwise it gives, for
    // example, "salon 4".
    qsizetype number = 0;

    QString text() const { return number == 0 ? kind.toString() : u"%1 %2"_s.arg(kind).arg(number); }
};

// The members of the document's object, in the order their failures are reported.
template <std::size_t N>
struct Keys {
    // Indexed like the bits of `required`. At most 32 names fit.
    std::array<std::string_view, N> names;
    // The keys that must be present and not null, one bit per name.
    quint32 required;

    // A linear search. Unknown keys give -1.
    int indexOf(std::string_view key) const
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == key)
                return int(i);
        }
        return -1;
    }
};

// A mask of the low `count` bits: 10 gives 0x3FF. At 32 or more it is all ones, because shifting a
// 32-bit value by 32 is undefined.
constexpr quint32 allOf(std::size_t count)
{
    return count >= 32 ? ~quint32(0) : (quint32(1) << count) - 1;
}

// `index` must lie in 0..31.
constexpr quint32 bitOf(int index)
{
    return quint32(1) << index;
}

using Member = BackupRecordParser::Member;
// rootValue turns an index here into a Member, so this order must match that enumeration's. All
// ten keys are required.
constexpr Keys<10> rootKeys{{"formatVersion", "backupID", "createdAt", "appName", "appVersion", "appBuild",
                             "systemVersion", "images", "salons", "entries"},
                            allOf(10)};

// Converts a UTF-8 key into text for failure messages.
QString keyText(std::string_view key)
{
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

// `list` is a Member value. Anything that is neither images nor salons is named "entry".
QStringView recordKind(int list)
{
    switch (list) {
    case Member::images:
        return u"image";
    case Member::salons:
        return u"salon";
    default:
        return u"entry";
    }
}

// Gives, for example, "it is not valid JSON (… at byte 1200)."
BackupError invalidJsonAt(const QString &problem, qint64 offset)
{
    return BackupError::unreadable(u"it is not valid JSON (%1 at byte %2)."_s.arg(problem).arg(offset));
}

// Shared by scanFailure and photograph, for texts the scan refused.
const QString textProblem = u"an invalid escape sequence or control character in a text"_s;

} // namespace

// Reads the values of one window at a time; the first failure is kept and ends the reading.
class BackupRecordParser::Reader
{
public:
    // `thumbnails` decides whether photographs are kept and whether their text positions are
    // recorded for deferred reading. `photographLimit` caps the size of one decoded photograph. A
    // failed allocation is kept and reported by the first eachValue.
    Reader(BackupDecoder::Thumbnails thumbnails, qint64 photographLimit)
        : m_thumbnails(thumbnails), m_photographLimit(photographLimit)
    {
        // One parser for every window: its buffers grow to the largest window and are kept. They
        // start small, so that a small document never has the buffers a large one needs.
        m_parserError = m_parser.allocate(std::size_t(4) << 10, BackupDecoder::maximumDepth + 1);
    }

    // The window holds one value: the name of a root key. `member` becomes its index in rootKeys,
    // or -1 for a key not in rootKeys.
    bool memberName(BackupWindow &window, int &member)
    {
        const Place place{u"the backup"};
        return eachValue(window, [&](od::value &value) {
            QString name;
            if (!text(value, {}, place, u"is not a text"_s, name))
                return false;
            // The unescaped name goes back to UTF-8 so that it can be compared with the names in
            // rootKeys.
            const std::string key = name.toStdString();
            member = rootKeys.indexOf(key);
            if (member < 0) {
                // Unknown names are remembered too, so that an unknown key given twice is refused
                // like a known one.
                if (!m_unknownMembers.insert(key).second)
                    return duplicateKey(key, place);
                return true;
            }
            // m_seen counts a key as given even when its value is null. Only m_present needs a
            // value.
            if (m_seen & bitOf(member))
                return duplicateKey(key, place);
            m_seen |= bitOf(member);
            return true;
        });
    }

    // Reads the value of the key that memberName just named. An unknown key's value is checked at
    // depth 2 (the root object, then its value) and dropped.
    bool memberValue(BackupWindow &window, int member)
    {
        return eachValue(window, [&](od::value &value) {
            if (member < 0)
                return skipValue(value, 2);
            od::json_type type;
            if (const auto error = value.type().get(type))
                return jsonFailure(error);
            if (type == od::json_type::null) {
                bool isNull = false;
                if (const auto error = value.is_null().get(isNull))
                    return jsonFailure(error);
                // A token typed as null that is_null refuses starts like null but is not it.
                return isNull || jsonFailure(simdjson::N_ATOM_ERROR);
            }
            // A null value leaves the key absent from m_present, so finishDocument reports it
            // missing.
            m_present |= bitOf(member);
            return rootValue(value, member);
        });
    }

    // A list arrives record by record through records() rather than through memberValue, so it is
    // marked present here.
    void listGiven(int member) { m_present |= bitOf(member); }

    // Each element of the window is one record of `list`. m_recordsRead is indexed from
    // Member::images, so the three list members must follow each other in Member.
    bool records(BackupWindow &window, int list)
    {
        return eachValue(window, [&](od::value &item) {
            BusyIndicator::pulse();
            // Numbers count from 1 per list and carry on across windows: the third image read
            // overall is "image 3".
            const Place place{recordKind(list), ++m_recordsRead[list - Member::images]};
            od::json_type type;
            if (const auto error = item.type().get(type))
                return jsonFailure(error);
            // A record that is not an object fails with a message like "entry 2 is not an
            // object.".
            if (type != od::json_type::object)
                return fail(BackupError::unreadable(u"%1 is not an object."_s.arg(place.text())));
            od::object object;
            if (const auto error = item.get_object().get(object))
                return jsonFailure(error);
            switch (list) {
            case Member::images:
                // The record is appended before it is read, so readImage can take its index from
                // the list's size.
                return readImage(object, place, m_document.images.emplace_back());
            case Member::salons:
                return readSalon(object, place, m_document.salons.emplace_back());
            default:
                return readEntry(object, place, m_document.entries.emplace_back());
            }
        });
    }

    // Reports the first required root key, in rootKeys order, that was missing or null.
    // "appBuild": null, for example, gives "the key “appBuild” is missing in the backup.".
    bool finishDocument()
    {
        for (std::size_t i = 0; i < rootKeys.names.size(); ++i) {
            if ((rootKeys.required & bitOf(int(i))) && !(m_present & bitOf(int(i))))
                return fail(BackupError::unreadable(u"the key “%1” is missing in the backup."_s.arg(keyText(rootKeys.names[i]))));
        }
        return true;
    }

    bool otherDocument(BackupWindow &window)
    {
        // Checks the whole top-level value at depth 1. A JSON failure met there is the one kept.
        const bool valid = eachValue(window, [&](od::value &value) { return skipValue(value, 1); });
        // Even a valid value fails here, because a backup must be an object.
        return valid && fail(BackupError::unreadable(u"it does not hold a JSON object."_s));
    }

    // Only the first failure is kept; later ones are dropped. Always returns false, so callers can
    // return its result directly.
    bool fail(const BackupError &error)
    {
        if (!m_failure)
            m_failure = error;
        return false;
    }

    // Records a JSON failure at a byte offset in the file.
    bool failAt(const QString &problem, qint64 offset) { return fail(invalidJsonAt(problem, offset)); }

    // Gives the generic invalidBackup when nothing more specific was recorded.
    BackupError failure() const { return m_failure.value_or(BackupError::invalidBackup()); }
    bool failed() const { return m_failure.has_value(); }
    // Moves the document out, so it is meant to be taken once, after reading ends.
    BackupDocument takeDocument() { return std::move(m_document); }
    // The deferred photograph texts recorded by photograph(), in the order they were met.
    const QList<PhotographText> &photographTexts() const { return m_photographTexts; }

private:
    // One key of a kind of record: its name, whether it must be present and not null, and what
    // reads its value into the record.
    template <typename Record> struct Field {
        // Passed to `read` as the key, so failure messages name the field.
        std::string_view name;
        // A required field must be present and not null; readFields reports it missing otherwise.
        bool required;
        bool (*read)(Reader &reader, od::value &value, std::string_view key, const Place &place,
                     Record &record);
    };
    // Names for the `required` column of the field tables.
    static constexpr bool required = true;
    static constexpr bool optional = false;
    // The record of the values of unknown keys, which are checked and dropped.
    struct Unknown {
    };

    // Reads a value with the reader `Read` into the record's member `Member`.
    template <auto Member, auto Read, typename Record>
    static bool into(Reader &reader, od::value &value, std::string_view key, const Place &place,
                     Record &record)
    {
        // Adapts a member pointer and a reader method to the single function-pointer type that
        // Field holds, so one table can mix strings, dates, booleans and integers.
        return (reader.*Read)(value, key, place, record.*Member);
    }

    // Parses the window and reads each of its values; fails unless it holds as many values as
    // were put in it, and nothing else.
    template <typename Read>
    bool eachValue(BackupWindow &window, Read read)
    {
        // Cleared until iterate succeeds, so jsonFailure never asks a document from an earlier
        // window for a location.
        m_window = &window;
        m_iterating = false;
        if (m_parserError)
            return jsonFailure(m_parserError);
        // The window is closed with room for the padding before it is parsed. The parser may read
        // up to SIMDJSON_PADDING bytes past the data, and capacity() tells it they are there.
        window.close(simdjson::SIMDJSON_PADDING);
        if (const auto error =
                m_parser.iterate(simdjson::padded_string_view(window.data(), window.size(), window.capacity())).get(m_json))
            return jsonFailure(error);
        m_iterating = true;
        od::array array;
        // The window's values are read as the elements of one JSON array.
        if (const auto error = m_json.get_array().get(array))
            return jsonFailure(error);
        qsizetype count = 0;
        for (auto element : array) {
            od::value value;
            if (const auto error = std::move(element).get(value))
                return jsonFailure(error);
            // Stops one element past window.values(). The count then differs, and that is reported
            // below as a missing comma.
            if (++count > window.values() || !read(value))
                break;
        }
        // A failure recorded by `read` comes first, ahead of any count problem.
        if (m_failure)
            return false;
        // For example, two values run together without a comma are parsed as one element, so the
        // count falls short. The failure is placed at the window's last byte.
        if (count != window.values())
            return failAt(u"a value is not followed by a comma"_s, window.fileOffset(window.size() - 1));
        // Past the last token the parser has no location left.
        const char *location = nullptr;
        // OUT_OF_BOUNDS means everything was consumed. Any other answer means bytes follow the
        // last value.
        if (m_json.current_location().get(location) == simdjson::OUT_OF_BOUNDS)
            return true;
        return jsonFailure(simdjson::TRAILING_CONTENT);
    }

    // ---- Failures

    bool jsonFailure(simdjson::error_code code)
    {
        // simdjson's own message, without its final period, is put into the sentence below.
        QString problem = QString::fromUtf8(simdjson::error_message(code));
        if (problem.endsWith(u'.'))
            problem.chop(1);
        const char *location = nullptr;
        // The location is used only when this window is being iterated and the location lies
        // within it. A zero error_code means success.
        if (m_iterating && !m_json.current_location().get(location) && location >= m_window->data())
            return failAt(problem, m_window->fileOffset(std::size_t(location - m_window->data())));
        return fail(BackupError::unreadable(u"it is not valid JSON (%1)."_s.arg(problem)));
    }

    // Gives, for example, "the value of “score” in entry 3 is not a whole number.".
    bool valueFailure(std::string_view key, const Place &place, const QString &problem)
    {
        return fail(BackupError::unreadable(u"the value of “%1” in %2 %3."_s.arg(keyText(key), place.text(), problem)));
    }

    // An unpaired surrogate gives the generic invalidBackup without an offset. Other problems are
    // located at the byte where the scan stopped.
    bool scanFailure(const StringScan &scan)
    {
        if (scan.problem == StringScan::Problem::unpairedSurrogate)
            return fail(BackupError::invalidBackup());
        return failAt(textProblem, m_window->fileOffset(std::size_t(scan.end - m_window->data())));
    }

    // ---- Values

    // A string value: its text, or a failure with `problem` when the value is of another type.
    // With `shared`, a text met before is the same string again (for values that repeat across
    // records: a class, a result, the identifier of an entry's image), which saves a copy of it
    // per record.
    bool text(od::value &value, std::string_view key, const Place &place, const QString &problem, QString &out,
              bool shared = false)
    {
        // The raw token starts at the value's first byte, so a leading quote tells a string from
        // any other type.
        const std::string_view token = value.raw_json_token();
        if (token.empty() || token.front() != '"')
            return valueFailure(key, place, problem);
        const StringScan scan = scanString(token.data());
        if (scan.problem != StringScan::Problem::none)
            return scanFailure(scan);
        // With no escapes, the bytes between the quotes are the text itself, so the parser's
        // unescaping is skipped.
        if (!scan.escaped) {
            // Read straight from the window's bytes.
            od::raw_json_string raw;
            // Consumes the value, so the on-demand iterator moves past it. The bytes themselves
            // are taken from the token.
            if (const auto error = value.get_raw_json_string().get(raw))
                return jsonFailure(error);
            // Runs from after the opening quote up to the closing quote that the scan found.
            const std::string_view bytes(token.data() + 1, std::size_t(scan.end - token.data() - 1));
            out = shared ? m_sharedTexts.text(bytes) : QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
            return true;
        }
        std::string_view unescaped;
        // Escaped texts are unescaped by the parser and are never shared.
        if (const auto error = value.get_string().get(unescaped))
            return jsonFailure(error);
        out = QString::fromUtf8(unescaped.data(), qsizetype(unescaped.size()));
        return true;
    }

    bool string(od::value &value, std::string_view key, const Place &place, QString &out)
    {
        return text(value, key, place, u"is not a text"_s, out);
    }

    bool sharedString(od::value &value, std::string_view key, const Place &place, QString &out)
    {
        return text(value, key, place, u"is not a text"_s, out, true);
    }

    bool optionalSharedString(od::value &value, std::string_view key, const Place &place,
                              std::optional<QString> &out)
    {
        QString text;
        if (!this->text(value, key, place, u"is not a text"_s, text, true))
            return false;
        out = std::move(text);
        return true;
    }

    bool date(od::value &value, std::string_view key, const Place &place, QDateTime &out)
    {
        // Used both for a value that is not a text and for one that is not a date.
        const QString problem = u"is not an ISO 8601 date and time without fractional seconds"_s;
        std::optional<QDateTime> date;
        const std::string_view token = value.raw_json_token();
        // The first quote after the opening one. If a backslash comes before it, the slower path
        // below handles the escapes, so an escaped quote cannot cut a date short.
        const std::size_t close = token.size() > 1 ? token.find('"', 1) : std::string_view::npos;
        if (!token.empty() && token.front() == '"' && close != std::string_view::npos
            && token.substr(1, close - 1).find('\\') == std::string_view::npos) {
            // A date without escapes, the only kind a backup writes, is read from its bytes.
            od::raw_json_string raw;
            // Consumes the value; the date is parsed from the token's bytes.
            if (const auto error = value.get_raw_json_string().get(raw))
                return jsonFailure(error);
            const std::string_view bytes = token.substr(1, close - 1);
            date = BackupDecoder::parseDate(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        } else {
            QString text;
            if (!this->text(value, key, place, problem, text))
                return false;
            date = BackupDecoder::parseDate(text);
        }
        // Both parseDate overloads give none when the text is not a valid date.
        if (!date)
            return valueFailure(key, place, problem);
        out = *date;
        return true;
    }

    // Stores the date only when it was read. A failure leaves `out` as it was.
    bool optionalDate(od::value &value, std::string_view key, const Place &place, std::optional<QDateTime> &out)
    {
        QDateTime date;
        if (!this->date(value, key, place, date))
            return false;
        out = date;
        return true;
    }

    bool boolean(od::value &value, std::string_view key, const Place &place, bool &out)
    {
        od::json_type type;
        if (const auto error = value.type().get(type))
            return jsonFailure(error);
        // Checking the type first gives a message about the value rather than a JSON failure.
        if (type != od::json_type::boolean)
            return valueFailure(key, place, u"is not true or false"_s);
        if (const auto error = value.get_bool().get(out))
            return jsonFailure(error);
        return true;
    }

    // A whole number within 64 bits. Written as an integer it is kept exactly; written with a
    // fraction or an exponent it is accepted only when its value is whole.
    bool integer(od::value &value, std::string_view key, const Place &place, qint64 &out)
    {
        od::json_type type;
        if (const auto error = value.type().get(type))
            return jsonFailure(error);
        if (type != od::json_type::number)
            return valueFailure(key, place, u"is not a whole number"_s);
        const std::string_view token = value.raw_json_token();
        // The raw token can carry trailing whitespace, which is cut before the literal is checked.
        const std::string_view literal = token.substr(0, token.find_first_of(" \t\r\n"));
        // Decides the reading: an exact integer, or a double that must be whole.
        const bool writtenAsInteger = literal.find_first_of(".eE") == std::string_view::npos;
        const QString outOfRange = u"is not a whole number between −9223372036854775808 and 9223372036854775807"_s;
        od::number number;
        if (const auto error = value.get_number().get(number)) {
            // The parser gives up on integers of too many digits; those that are well formed are
            // only out of range.
            if (writtenAsInteger && isIntegerLiteral(literal))
                return valueFailure(key, place, outOfRange);
            return jsonFailure(error);
        }
        if (writtenAsInteger) {
            // For example, 9223372036854775808 parses as an unsigned integer and is refused as out
            // of range.
            if (number.get_number_type() != od::number_type::signed_integer)
                return valueFailure(key, place, outOfRange);
            out = number.get_int64();
            return true;
        }
        // Traces: "1e3" gives 1000.0, which is whole and kept as 1000. "1.5" fails on trunc.
        const double real = number.as_double();
        // The bounds lie just inside the range of qint64, so the cast below stays defined.
        if (std::isfinite(real) && std::trunc(real) == real && real >= -9.2233720368547e18 && real <= 9.2233720368547e18) {
            out = static_cast<qint64>(real);
            return true;
        }
        return valueFailure(key, place, u"is not a whole number"_s);
    }

    bool optionalInteger(od::value &value, std::string_view key, const Place &place, std::optional<qint64> &out)
    {
        qint64 number = 0;
        if (!integer(value, key, place, number))
            return false;
        out = number;
        return true;
    }

    // A photograph. Its text was decoded (or checked) as the file was read, and stands in the
    // window as an empty string with its verdict beside it; one written in a way the reading did
    // not foresee (under an escaped key) is decoded here from the window.
    bool photograph(od::value &value, std::string_view key, const Place &place, std::optional<QByteArray> &out)
    {
        const std::string_view token = value.raw_json_token();
        if (token.empty() || token.front() != '"')
            return valueFailure(key, place, u"is not a text"_s);
        // Looks up, by the token's offset in the window, a photograph whose text was handled as
        // the file was read.
        ExcisedPhotograph *excised = m_window->photographAt(std::size_t(token.data() - m_window->data()));
        Base64Decoder::Outcome outcome = Base64Decoder::Outcome::valid;
        qint64 problemOffset = -1;
        QByteArray bytes;
        if (excised) {
            outcome = excised->outcome;
            problemOffset = excised->problemOffset;
            bytes = std::move(excised->bytes);
        } else {
            // Bytes are kept unless thumbnails are only checked. The limit caps the decoded size.
            Base64Decoder decoder(m_thumbnails != BackupDecoder::Thumbnails::checkOnly, m_photographLimit);
            // Starts after the opening quote, so the decoder reads the text up to its closing
            // quote.
            outcome = decoder.decodeJsonString(QByteArrayView(token.data() + 1, qsizetype(token.size()) - 1), bytes);
            if (decoder.problemOffset() >= 0)
                problemOffset = m_window->fileOffset(std::size_t(token.data() + 1 - m_window->data()))
                                + decoder.problemOffset();
        }
        switch (outcome) {
        case Base64Decoder::Outcome::valid:
            break;
        case Base64Decoder::Outcome::unpairedSurrogate:
            // Reported like an unpaired surrogate met by scanString: the generic invalidBackup
            // without an offset.
            return fail(BackupError::invalidBackup());
        case Base64Decoder::Outcome::invalidJson:
            return failAt(textProblem, problemOffset);
        case Base64Decoder::Outcome::tooLarge:
            return valueFailure(key, place,
                                u"is a photograph larger than the %1 that Velorine keeps for one image"_s.arg(
                                    BackupDecoder::photographLimitText(m_photographLimit)));
        case Base64Decoder::Outcome::invalid:
            return valueFailure(key, place, u"is not valid Base64"_s);
        }
        od::raw_json_string raw;
        // Consumes the value, so the iterator moves past it.
        if (const auto error = value.get_raw_json_string().get(raw))
            return jsonFailure(error);
        // Only a text handled as the file was read, in deferred mode, is recorded with its image
        // index, offset and length for BackupPhotographReader. A text decoded here from the window
        // is not recorded.
        if (excised && m_thumbnails == BackupDecoder::Thumbnails::deferred)
            m_photographTexts.append({m_imageIndex, excised->textOffset, excised->textLength});
        out = std::move(bytes);
        return true;
    }

    // Any JSON value, checked in full and dropped: the values of unknown keys.
    bool skipValue(od::value &value, int depth)
    {
        // Nesting deeper than maximumDepth fails even inside unknown values.
        if (depth > BackupDecoder::maximumDepth)
            return jsonFailure(simdjson::DEPTH_ERROR);
        od::json_type type;
        if (const auto error = value.type().get(type))
            return jsonFailure(error);
        switch (type) {
        case od::json_type::object: {
            od::object object;
            if (const auto error = value.get_object().get(object))
                return jsonFailure(error);
            static constexpr std::array<Field<Unknown>, 0> noFields{};
            Unknown ignored;
            // With no fields, every key is unknown. Keys are still checked for escapes and
            // duplicates, and every value is checked in full one level deeper.
            return readFields(object, noFields, Place{u"an unknown value"}, depth, ignored);
        }
        case od::json_type::array: {
            od::array array;
            if (const auto error = value.get_array().get(array))
                return jsonFailure(error);
            for (auto element : array) {
                od::value item;
                if (const auto error = std::move(element).get(item))
                    return jsonFailure(error);
                if (!skipValue(item, depth + 1))
                    return false;
            }
            return true;
        }
        case od::json_type::string: {
            QString ignored;
            // Strings are scanned for escapes and surrogates like known texts, then dropped.
            return text(value, {}, Place{u"an unknown value"}, u"is not a text"_s, ignored);
        }
        case od::json_type::number: {
            od::number number;
            if (const auto error = value.get_number().get(number))
                return jsonFailure(error);
            return true;
        }
        case od::json_type::boolean: {
            bool ignored = false;
            if (const auto error = value.get_bool().get(ignored))
                return jsonFailure(error);
            return true;
        }
        case od::json_type::null: {
            bool isNull = false;
            if (const auto error = value.is_null().get(isNull))
                return jsonFailure(error);
            return isNull || jsonFailure(simdjson::N_ATOM_ERROR);
        }
        }
        // Reached only by a type none of the cases above handles.
        return jsonFailure(simdjson::INCORRECT_TYPE);
    }

    // Walks the members of an object: reads the value of each key of `fields` that is not null
    // into the record, checks the values of other keys in full, refuses a key given twice, and at
    // the end reports the first required key that is missing or null.
    template <typename Record, std::size_t N>
    bool readFields(od::object &object, const std::array<Field<Record>, N> &fields, const Place &place,
                    int depth, Record &record)
    {
        // `seen` and `present` are 32-bit masks with one bit per field.
        static_assert(N <= 32, "one bit per key");
        quint32 seen = 0;
        quint32 present = 0;
        // Created only when the first unknown key is met, so records holding only known keys build
        // no set.
        std::optional<std::unordered_set<std::string>> unknownKeys;
        for (auto member : object) {
            od::field field;
            if (const auto error = std::move(member).get(field))
                return jsonFailure(error);
            // raw() points just past the key's opening quote, so the scan is given the quote
            // before it.
            const char *keyStart = field.key().raw();
            const StringScan scan = scanString(keyStart - 1);
            if (scan.problem != StringScan::Problem::none)
                return scanFailure(scan);
            std::string_view key(keyStart, std::size_t(scan.end - keyStart));
            if (scan.escaped) {
                if (const auto error = field.unescaped_key().get(key))
                    return jsonFailure(error);
            }
            od::value &value = field.value();
            const int index = indexOf(fields, key);
            if (index < 0) {
                if (!unknownKeys)
                    unknownKeys.emplace();
                // A second unknown key with the same name is refused, just as a known one is.
                if (!unknownKeys->emplace(key).second)
                    return duplicateKey(key, place);
                if (!skipValue(value, depth + 1))
                    return false;
                continue;
            }
            if (seen & bitOf(index))
                return duplicateKey(key, place);
            seen |= bitOf(index);
            od::json_type type;
            if (const auto error = value.type().get(type))
                return jsonFailure(error);
            // A null value counts as given but not present, so a required key given as null is
            // reported missing below.
            if (type == od::json_type::null) {
                bool isNull = false;
                if (const auto error = value.is_null().get(isNull))
                    return jsonFailure(error);
                if (!isNull)
                    return jsonFailure(simdjson::N_ATOM_ERROR);
                continue;
            }
            present |= bitOf(index);
            const Field<Record> &known = fields[std::size_t(index)];
            // The table's name is passed as the key, so messages use the field's spelling.
            if (!known.read(*this, value, known.name, place, record))
                return false;
        }
        // Missing keys are reported in table order; only the first is reported.
        for (std::size_t i = 0; i < N; ++i) {
            if (fields[i].required && !(present & bitOf(int(i))))
                return fail(BackupError::unreadable(
                    u"the key “%1” is missing in %2."_s.arg(keyText(fields[i].name), place.text())));
        }
        return true;
    }

    template <typename Record, std::size_t N>
    static int indexOf(const std::array<Field<Record>, N> &fields, std::string_view key)
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (fields[i].name == key)
                return int(i);
        }
        return -1;
    }

    bool duplicateKey(std::string_view key, const Place &place)
    {
        return fail(BackupError::unreadable(u"the key “%1” appears more than once in %2."_s.arg(keyText(key), place.text())));
    }

    bool rootValue(od::value &value, int member)
    {
        const Place place{u"the backup"};
        // `member` comes from rootKeys.indexOf, so it is a valid index here.
        const std::string_view key = rootKeys.names[std::size_t(member)];
        switch (Member(member)) {
        case Member::formatVersion:
            return integer(value, key, place, m_document.formatVersion);
        case Member::backupID: {
            QString text;
            if (!string(value, key, place, text))
                return false;
            // Only the 8-4-4-4-12 hex form is accepted before the text is converted. Braces and
            // other forms are refused.
            static const QRegularExpression uuidPattern(
                u"^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"_s);
            if (!uuidPattern.match(text).hasMatch())
                return valueFailure(key, place, u"is not a UUID"_s);
            m_document.backupID = QUuid::fromString(text);
            return true;
        }
        case Member::createdAt:
            return date(value, key, place, m_document.createdAt);
        case Member::appName:
            return string(value, key, place, m_document.appName);
        case Member::appVersion:
            return string(value, key, place, m_document.appVersion);
        case Member::appBuild:
            return string(value, key, place, m_document.appBuild);
        case Member::systemVersion:
            return string(value, key, place, m_document.systemVersion);
        case Member::images:
        case Member::salons:
        case Member::entries:
            // A list is read record by record; any other value comes here.
            return valueFailure(key, place, u"is not a list"_s);
        }
        return true;
    }

    // ---- The records' fields, in the order their failures are reported

    bool readImage(od::object &object, const Place &place, ImageRecord &image)
    {
        static constexpr std::array<Field<ImageRecord>, 6> fields{{
            {"id", required, &into<&ImageRecord::id, &Reader::string>},
            {"title", required, &into<&ImageRecord::title, &Reader::string>},
            {"originalFilename", required, &into<&ImageRecord::originalFilename, &Reader::string>},
            {"thumbnailData", optional, &into<&ImageRecord::thumbnailData, &Reader::photograph>},
            {"notes", required, &into<&ImageRecord::notes, &Reader::string>},
            {"dateAdded", required, &into<&ImageRecord::dateAdded, &Reader::date>},
        }};
        // records() has appended the record already, so its index is the last one. photograph()
        // pairs a deferred text with this index.
        m_imageIndex = m_document.images.size() - 1;
        // Depth 3 counts the root object, the list and the record.
        return readFields(object, fields, place, 3, image);
    }

    bool readSalon(od::object &object, const Place &place, SalonRecord &salon)
    {
        static constexpr std::array<Field<SalonRecord>, 20> fields{{
            {"id", required, &into<&SalonRecord::id, &Reader::string>},
            {"name", required, &into<&SalonRecord::name, &Reader::string>},
            {"countryValue", required, &into<&SalonRecord::countryValue, &Reader::sharedString>},
            {"closingDate", optional, &into<&SalonRecord::closingDate, &Reader::optionalDate>},
            {"judgingDate", optional, &into<&SalonRecord::judgingDate, &Reader::optionalDate>},
            {"resultsDate", optional, &into<&SalonRecord::resultsDate, &Reader::optionalDate>},
            {"hasFIAPPatronage", required, &into<&SalonRecord::hasFIAPPatronage, &Reader::boolean>},
            {"fiapReference", required, &into<&SalonRecord::fiapReference, &Reader::sharedString>},
            {"hasPSAPatronage", required, &into<&SalonRecord::hasPSAPatronage, &Reader::boolean>},
            {"psaReference", required, &into<&SalonRecord::psaReference, &Reader::sharedString>},
            {"hasIAAPPatronage", required, &into<&SalonRecord::hasIAAPPatronage, &Reader::boolean>},
            {"iaapReference", required, &into<&SalonRecord::iaapReference, &Reader::sharedString>},
            {"iaapTypeValue", required, &into<&SalonRecord::iaapTypeValue, &Reader::sharedString>},
            {"hasGPUPatronage", required, &into<&SalonRecord::hasGPUPatronage, &Reader::boolean>},
            {"gpuReference", required, &into<&SalonRecord::gpuReference, &Reader::sharedString>},
            {"hasBPEPatronage", required, &into<&SalonRecord::hasBPEPatronage, &Reader::boolean>},
            {"bpeReference", required, &into<&SalonRecord::bpeReference, &Reader::sharedString>},
            {"hasUKICPGPatronage", required, &into<&SalonRecord::hasUKICPGPatronage, &Reader::boolean>},
            {"ukicpgReference", required, &into<&SalonRecord::ukicpgReference, &Reader::sharedString>},
            {"notes", required, &into<&SalonRecord::notes, &Reader::sharedString>},
        }};
        // The table order is the order in which missing keys are reported.
        return readFields(object, fields, place, 3, salon);
    }

    bool readEntry(od::object &object, const Place &place, EntryRecord &entry)
    {
        static constexpr std::array<Field<EntryRecord>, 13> fields{{
            {"id", required, &into<&EntryRecord::id, &Reader::string>},
            {"submittedTitle", required, &into<&EntryRecord::submittedTitle, &Reader::sharedString>},
            {"entryClassValue", required, &into<&EntryRecord::entryClassValue, &Reader::sharedString>},
            {"customEntryClass", optional,
             &into<&EntryRecord::customEntryClass, &Reader::optionalSharedString>},
            {"psaDivisionValue", required, &into<&EntryRecord::psaDivisionValue, &Reader::sharedString>},
            {"psaStarPathValue", required, &into<&EntryRecord::psaStarPathValue, &Reader::sharedString>},
            {"score", optional, &into<&EntryRecord::score, &Reader::optionalInteger>},
            {"statusValue", required, &into<&EntryRecord::statusValue, &Reader::sharedString>},
            {"imageTypeValue", required, &into<&EntryRecord::imageTypeValue, &Reader::sharedString>},
            {"entryDate", required, &into<&EntryRecord::entryDate, &Reader::date>},
            {"notes", required, &into<&EntryRecord::notes, &Reader::sharedString>},
            {"imageID", optional, &into<&EntryRecord::imageID, &Reader::optionalSharedString>},
            {"salonID", optional, &into<&EntryRecord::salonID, &Reader::optionalSharedString>},
        }};
        // Depth 3 is the same as for images: the root object, the list and the record.
        return readFields(object, fields, place, 3, entry);
    }

    // Decides whether photographs are kept, and whether deferred texts are recorded.
    BackupDecoder::Thumbnails m_thumbnails;
    qint64 m_photographLimit;
    od::parser m_parser;
    // An allocation failure, reported by every eachValue call.
    simdjson::error_code m_parserError = simdjson::SUCCESS;
    od::document m_json;
    bool m_iterating = false;
    // The window being read. Failure offsets and photograph lookups are taken relative to it.
    BackupWindow *m_window = nullptr;
    BackupDocument m_document;
    // The members of the document's object given so far, and those whose value was not null.
    quint32 m_seen = 0;
    quint32 m_present = 0;
    std::unordered_set<std::string> m_unknownMembers;
    SharedTexts m_sharedTexts;
    // One counter per list, in Member order from images. Each numbers records from 1 in messages.
    qsizetype m_recordsRead[3] = {0, 0, 0};
    // The index of the image record being read, for deferred photograph texts.
    qsizetype m_imageIndex = 0;
    QList<PhotographText> m_photographTexts;
    // The first failure. Once set, every later failure is dropped.
    std::optional<BackupError> m_failure;
};

// Reader is defined in this file, so it is held through a pointer and the destructor is defined
// here.
BackupRecordParser::BackupRecordParser(BackupDecoder::Thumbnails thumbnails, qint64 photographLimit)
    : m_reader(std::make_unique<Reader>(thumbnails, photographLimit))
{
}

BackupRecordParser::~BackupRecordParser() = default;

// Each method below forwards to the one Reader, which keeps the state between calls.
bool BackupRecordParser::memberName(BackupWindow &window, int &member)
{
    return m_reader->memberName(window, member);
}

bool BackupRecordParser::memberValue(BackupWindow &window, int member)
{
    return m_reader->memberValue(window, member);
}

void BackupRecordParser::listGiven(int member)
{
    m_reader->listGiven(member);
}

bool BackupRecordParser::records(BackupWindow &window, int list)
{
    return m_reader->records(window, list);
}

bool BackupRecordParser::finishDocument()
{
    return m_reader->finishDocument();
}

bool BackupRecordParser::otherDocument(BackupWindow &window)
{
    return m_reader->otherDocument(window);
}

bool BackupRecordParser::fail(const BackupError &error)
{
    return m_reader->fail(error);
}

bool BackupRecordParser::failAt(const QString &problem, qint64 offset)
{
    return m_reader->failAt(problem, offset);
}

BackupError BackupRecordParser::failure() const
{
    return m_reader->failure();
}

bool BackupRecordParser::failed() const
{
    return m_reader->failed();
}

BackupDocument BackupRecordParser::takeDocument()
{
    return m_reader->takeDocument();
}

const QList<BackupRecordParser::PhotographText> &BackupRecordParser::photographTexts() const
{
    return m_reader->photographTexts();
}

// Gives, for example, "image 2", or "the backup" when `number` is 0.
QString BackupRecordParser::recordName(int list, qsizetype number)
{
    return Place{recordKind(list), number}.text();
}

// The number of bytes the parser may read past a window's data, which each window must leave room
// for.
std::size_t BackupRecordParser::padding()
{
    return simdjson::SIMDJSON_PADDING;
}
