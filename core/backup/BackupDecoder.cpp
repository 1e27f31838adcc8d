#include "backup/BackupDecoder.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#include "formats/Base64Decoder.h"
#include "platform/BusyIndicator.h"
#include "platform/PaddedFileMapping.h"
#include "platform/Sha256.h"

namespace {

using namespace Qt::Literals::StringLiterals;
namespace od = simdjson::ondemand;

static_assert(BackupDecoder::maximumFileSize == qint64(simdjson::SIMDJSON_MAXSIZE_BYTES));

// ---- Strings

// What the scan of one JSON string found.
struct StringScan {
    enum class Problem { none, invalidJson, unpairedSurrogate };

    // The closing quote, or the byte where a problem was met.
    const char *end = nullptr;
    bool escaped = false;
    Problem problem = Problem::none;
};

// The value of four hexadecimal digits; -1 when they are not. Stops at the first other byte, so it
// never reads past a closing quote.
int hexValue(const char *p)
{
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = p[i];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Scans the string whose opening quote is at `quote`: finds its closing quote, checks every escape
// sequence, that every \u escape of a UTF-16 surrogate is one of a high-low pair, and that no
// control character stands unescaped. The parser has found the closing quote already.
StringScan scanString(const char *quote)
{
    StringScan scan;
    const char *p = quote + 1;
    const auto stop = [&](StringScan::Problem problem) {
        scan.end = p;
        scan.problem = problem;
        return scan;
    };
    for (;;) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"')
            return stop(StringScan::Problem::none);
        if (c < 0x20)
            return stop(StringScan::Problem::invalidJson);
        if (c != '\\') {
            ++p;
            continue;
        }
        scan.escaped = true;
        const char kind = p[1];
        if (kind == '"' || kind == '\\' || kind == '/' || kind == 'b' || kind == 'f' || kind == 'n' || kind == 'r'
            || kind == 't') {
            p += 2;
            continue;
        }
        if (kind != 'u')
            return stop(StringScan::Problem::invalidJson);
        const int unit = hexValue(p + 2);
        if (unit < 0)
            return stop(StringScan::Problem::invalidJson);
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return stop(StringScan::Problem::unpairedSurrogate);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (p[6] != '\\' || p[7] != 'u')
                return stop(StringScan::Problem::unpairedSurrogate);
            const int low = hexValue(p + 8);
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
    qsizetype number = 0;

    QString text() const { return number == 0 ? kind.toString() : u"%1 %2"_s.arg(kind).arg(number); }
};

// The keys of one kind of object, in the order their failures are reported.
template <std::size_t N>
struct Keys {
    std::array<std::string_view, N> names;
    // The keys that must be present and not null, one bit per name.
    quint32 required;

    int indexOf(std::string_view key) const
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == key)
                return int(i);
        }
        return -1;
    }
};

constexpr quint32 allOf(std::size_t count)
{
    return count >= 32 ? ~quint32(0) : (quint32(1) << count) - 1;
}

constexpr quint32 bitOf(int index)
{
    return quint32(1) << index;
}

enum RootKey { formatVersion, backupID, createdAt, appName, appVersion, appBuild, systemVersion, images, salons, entries };
constexpr Keys<10> rootKeys{{"formatVersion", "backupID", "createdAt", "appName", "appVersion", "appBuild",
                             "systemVersion", "images", "salons", "entries"},
                            allOf(10)};

enum ImageKey { imageId, imageTitle, imageOriginalFilename, imageThumbnailData, imageNotes, imageDateAdded };
constexpr Keys<6> imageKeys{{"id", "title", "originalFilename", "thumbnailData", "notes", "dateAdded"},
                            allOf(6) & ~bitOf(imageThumbnailData)};

enum SalonKey {
    salonId, salonName, salonCountryValue, salonClosingDate, salonJudgingDate, salonResultsDate,
    salonHasFIAPPatronage, salonFiapReference, salonHasPSAPatronage, salonPsaReference, salonHasIAAPPatronage,
    salonIaapReference, salonIaapTypeValue, salonHasGPUPatronage, salonGpuReference, salonHasBPEPatronage,
    salonBpeReference, salonHasUKICPGPatronage, salonUkicpgReference, salonNotes
};
constexpr Keys<20> salonKeys{{"id", "name", "countryValue", "closingDate", "judgingDate", "resultsDate",
                              "hasFIAPPatronage", "fiapReference", "hasPSAPatronage", "psaReference",
                              "hasIAAPPatronage", "iaapReference", "iaapTypeValue", "hasGPUPatronage", "gpuReference",
                              "hasBPEPatronage", "bpeReference", "hasUKICPGPatronage", "ukicpgReference", "notes"},
                             allOf(20) & ~(bitOf(salonClosingDate) | bitOf(salonJudgingDate) | bitOf(salonResultsDate))};

enum EntryKey {
    entryId, entrySubmittedTitle, entryEntryClassValue, entryCustomEntryClass, entryPsaDivisionValue,
    entryPsaStarPathValue, entryScore, entryStatusValue, entryImageTypeValue, entryEntryDate, entryNotes,
    entryImageID, entrySalonID
};
constexpr Keys<13> entryKeys{{"id", "submittedTitle", "entryClassValue", "customEntryClass", "psaDivisionValue",
                              "psaStarPathValue", "score", "statusValue", "imageTypeValue", "entryDate", "notes",
                              "imageID", "salonID"},
                             allOf(13) & ~(bitOf(entryCustomEntryClass) | bitOf(entryScore) | bitOf(entryImageID)
                                           | bitOf(entrySalonID))};

QString keyText(std::string_view key)
{
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

// ---- The ends of a document

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

BackupError invalidJsonAt(const QString &problem, std::size_t offset)
{
    return BackupError::unreadable(u"it is not valid JSON (%1 at byte %2)."_s.arg(problem).arg(offset));
}

// A document is one object followed by nothing but white space: checked at both ends before
// anything is parsed, and before the pages of a file are read in, so that a large file of other
// bytes (one padded with zeros, say) is refused at once. None when the ends are sound.
std::optional<BackupError> endsFailure(const char *data, std::size_t size)
{
    std::size_t first = 0;
    while (first < size && isWhiteSpace(data[first]))
        ++first;
    if (first == size)
        return invalidJsonAt(u"there is no JSON value"_s, first);
    const char c = data[first];
    if (c == 0 || !std::strchr("{[\"-0123456789tfn", c))
        return invalidJsonAt(u"a JSON value cannot begin with this byte"_s, first);
    if (c != '{')
        return std::nullopt;
    std::size_t last = size;
    while (last > first && isWhiteSpace(data[last - 1]))
        --last;
    if (data[last - 1] != '}')
        return invalidJsonAt(u"the document is cut short or followed by other bytes: this byte is not the closing “}”"_s,
                      last - 1);
    return std::nullopt;
}

// ---- The reader

// Checks the Base64 of located photographs on threads of their own while the document is
// walked. It only tells whether every text decodes: a reader that hears otherwise reads the
// document again, checking each photograph where it stands, so that the failure reported is the
// one a reading in order meets first.
class PhotographChecker
{
public:
    PhotographChecker(const char *begin, qint64 limit) : m_begin(begin), m_limit(limit) {}

    ~PhotographChecker() { finish(); }

    PhotographChecker(const PhotographChecker &) = delete;
    PhotographChecker &operator=(const PhotographChecker &) = delete;

    // The JSON text of a photograph, from after its opening quote to its closing quote.
    void add(std::size_t offset, std::size_t length)
    {
        {
            std::lock_guard lock(m_mutex);
            m_texts.push_back({offset, length});
            if (m_threads.empty()) {
                for (int thread = 0; thread < threadCount; ++thread)
                    m_threads.emplace_back([this] { check(); });
            }
        }
        m_added.notify_one();
    }

    // Waits for every check, taking a share of those left; true when every text added decodes.
    bool finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_added.notify_all();
        check();
        for (std::thread &thread : m_threads)
            thread.join();
        m_threads.clear();
        return m_allValid;
    }

private:
    static constexpr int threadCount = 3;

    void check()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_added.wait(lock, [this] { return m_taken < m_texts.size() || m_closed; });
            // Once one text fails the document is read again: the others need no check.
            if (m_taken == m_texts.size() || !m_allValid)
                return;
            const auto [offset, length] = m_texts[m_taken++];
            lock.unlock();
            QByteArray none;
            const auto outcome =
                Base64Decoder(false, m_limit)
                    .decodeJsonString(QByteArrayView(m_begin + offset, qsizetype(length)), none);
            lock.lock();
            if (outcome != Base64Decoder::Outcome::valid)
                m_allValid = false;
        }
    }

    const char *m_begin;
    qint64 m_limit;
    std::mutex m_mutex;
    std::condition_variable m_added;
    std::vector<std::pair<std::size_t, std::size_t>> m_texts;
    std::size_t m_taken = 0;
    bool m_closed = false;
    bool m_allValid = true;
    std::vector<std::thread> m_threads;
};

// Walks one document with simdjson's On-Demand parser, front to back, filling the backup
// document as it goes. The first failure is kept and ends the walk.
class DocumentReader
{
public:
    // Where a photograph's JSON text lies in the document: the bytes after its opening quote.
    struct PhotographText {
        qsizetype imageIndex = 0;
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    // With `locatePhotographs`, photographs are checked without being kept (as without
    // `keepThumbnails`) and the place of each is noted instead, for photographTexts(). Pages of
    // the mapping (when given) are released behind the reader unless photographs are located.
    // With `checkAside` as well, located photographs are checked on other threads while the walk
    // goes on (PhotographChecker): when one of them fails, photographsChecked() is false and the
    // outcome of the walk stands for nothing; read the document again without `checkAside`.
    DocumentReader(bool keepThumbnails, qint64 photographLimit, PaddedFileMapping *mapping,
                   bool locatePhotographs = false, bool checkAside = false)
        : m_keepThumbnails(keepThumbnails && !locatePhotographs), m_locatePhotographs(locatePhotographs),
          m_checkAside(locatePhotographs && checkAside), m_photographLimit(photographLimit),
          m_mapping(locatePhotographs ? nullptr : mapping)
    {
    }

    const QList<PhotographText> &photographTexts() const { return m_photographTexts; }

    bool photographsChecked() const { return m_photographsChecked; }

    // `data` holds `size` bytes of JSON and is readable up to `capacity` bytes, at least
    // simdjson's padding more than `size`.
    std::optional<BackupDocument> read(const char *data, std::size_t size, std::size_t capacity)
    {
        if (m_checkAside)
            m_checker = std::make_unique<PhotographChecker>(data, m_photographLimit);
        auto document = walk(data, size, capacity);
        if (m_checker)
            m_photographsChecked = m_checker->finish();
        return document;
    }

    BackupError failure() const { return m_failure.value_or(BackupError::invalidBackup()); }

private:
    std::optional<BackupDocument> walk(const char *data, std::size_t size, std::size_t capacity)
    {
        m_begin = data;
        if (qint64(size) > BackupDecoder::maximumFileSize) {
            fail(BackupError::unreadable(u"it is larger than the 4 GB a backup can hold."_s));
            return std::nullopt;
        }
        if (!checkEnds(data, size))
            return std::nullopt;
        od::parser parser(BackupDecoder::maximumFileSize);
        if (const auto error = parser.allocate(size, BackupDecoder::maximumDepth + 1)) {
            jsonFailure(error);
            return std::nullopt;
        }
        if (const auto error = parser.iterate(simdjson::padded_string_view(data, size, capacity)).get(m_document)) {
            jsonFailure(error);
            return std::nullopt;
        }
        m_iterating = true;
        od::json_type type;
        if (const auto error = m_document.type().get(type)) {
            jsonFailure(error);
            return std::nullopt;
        }
        if (type != od::json_type::object) {
            if (checkScalarOrArrayRoot(type) && checkAtEnd())
                fail(BackupError::unreadable(u"it does not hold a JSON object."_s));
            return std::nullopt;
        }
        od::object root;
        if (const auto error = m_document.get_object().get(root)) {
            jsonFailure(error);
            return std::nullopt;
        }
        BackupDocument document;
        if (!readRoot(root, document) || !checkAtEnd())
            return std::nullopt;
        return document;
    }

    bool checkEnds(const char *data, std::size_t size)
    {
        if (const std::optional<BackupError> failure = endsFailure(data, size))
            return fail(*failure);
        return true;
    }

    bool checkAtEnd()
    {
        // Past the last token the parser has no location left.
        const char *location = nullptr;
        if (m_document.current_location().get(location) == simdjson::OUT_OF_BOUNDS)
            return true;
        return jsonFailure(simdjson::TRAILING_CONTENT);
    }

    // ---- Failures

    bool fail(const BackupError &error)
    {
        if (!m_failure)
            m_failure = error;
        return false;
    }

    bool failAt(const QString &problem, std::size_t offset) { return fail(invalidJsonAt(problem, offset)); }

    bool jsonFailure(simdjson::error_code code)
    {
        QString problem = QString::fromUtf8(simdjson::error_message(code));
        if (problem.endsWith(u'.'))
            problem.chop(1);
        const char *location = nullptr;
        if (m_iterating && !m_document.current_location().get(location) && location >= m_begin)
            return failAt(problem, std::size_t(location - m_begin));
        return fail(BackupError::unreadable(u"it is not valid JSON (%1)."_s.arg(problem)));
    }

    bool valueFailure(std::string_view key, const Place &place, const QString &problem)
    {
        return fail(BackupError::unreadable(u"the value of “%1” in %2 %3."_s.arg(keyText(key), place.text(), problem)));
    }

    bool scanFailure(const StringScan &scan)
    {
        if (scan.problem == StringScan::Problem::unpairedSurrogate)
            return fail(BackupError::invalidBackup());
        return failAt(u"an invalid escape sequence or control character in a text"_s, std::size_t(scan.end - m_begin));
    }

    // ---- Values

    // A string value: its text, or a failure with `problem` when the value is of another type.
    bool text(od::value &value, std::string_view key, const Place &place, const QString &problem, QString &out)
    {
        const std::string_view token = value.raw_json_token();
        if (token.empty() || token.front() != '"')
            return valueFailure(key, place, problem);
        const StringScan scan = scanString(token.data());
        if (scan.problem != StringScan::Problem::none)
            return scanFailure(scan);
        if (!scan.escaped) {
            // Read straight from the document's bytes.
            od::raw_json_string raw;
            if (const auto error = value.get_raw_json_string().get(raw))
                return jsonFailure(error);
            out = QString::fromUtf8(token.data() + 1, qsizetype(scan.end - token.data() - 1));
            return true;
        }
        std::string_view unescaped;
        if (const auto error = value.get_string().get(unescaped))
            return jsonFailure(error);
        out = QString::fromUtf8(unescaped.data(), qsizetype(unescaped.size()));
        return true;
    }

    bool string(od::value &value, std::string_view key, const Place &place, QString &out)
    {
        return text(value, key, place, u"is not a text"_s, out);
    }

    bool optionalString(od::value &value, std::string_view key, const Place &place, std::optional<QString> &out)
    {
        QString text;
        if (!string(value, key, place, text))
            return false;
        out = std::move(text);
        return true;
    }

    bool date(od::value &value, std::string_view key, const Place &place, QDateTime &out)
    {
        const QString problem = u"is not an ISO 8601 date and time without fractional seconds"_s;
        QString text;
        if (!this->text(value, key, place, problem, text))
            return false;
        const auto date = BackupDecoder::parseDate(text);
        if (!date)
            return valueFailure(key, place, problem);
        out = *date;
        return true;
    }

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
        const std::string_view literal = token.substr(0, token.find_first_of(" \t\r\n"));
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
            if (number.get_number_type() != od::number_type::signed_integer)
                return valueFailure(key, place, outOfRange);
            out = number.get_int64();
            return true;
        }
        const double real = number.as_double();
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

    // A photograph: Base64 read from the document's bytes, decoded once into the bytes kept (or
    // only checked).
    bool photograph(od::value &value, std::string_view key, const Place &place, std::optional<QByteArray> &out)
    {
        const std::string_view token = value.raw_json_token();
        if (token.empty() || token.front() != '"')
            return valueFailure(key, place, u"is not a text"_s);
        if (m_checker) {
            od::raw_json_string raw;
            if (const auto error = value.get_raw_json_string().get(raw))
                return jsonFailure(error);
            const std::size_t offset = std::size_t(token.data() + 1 - m_begin);
            m_photographTexts.append({m_imageIndex, offset, token.size() - 1});
            m_checker->add(offset, token.size() - 1);
            out = QByteArray();
            return true;
        }
        QByteArray bytes;
        const Base64Decoder decoder(m_keepThumbnails, m_photographLimit);
        Base64Decoder::Outcome outcome =
            decoder.decodeJsonString(QByteArrayView(token.data() + 1, qsizetype(token.size()) - 1), bytes);
        if (outcome == Base64Decoder::Outcome::needsUnescaping || outcome == Base64Decoder::Outcome::invalidJson) {
            // Escapes other than "\/" are rare: the text is unescaped first. A located
            // photograph written this way is kept instead, since its text cannot be decoded in place.
            const StringScan scan = scanString(token.data());
            if (scan.problem != StringScan::Problem::none)
                return scanFailure(scan);
            std::string_view unescaped;
            if (const auto error = value.get_string().get(unescaped))
                return jsonFailure(error);
            const Base64Decoder unescapedDecoder(m_keepThumbnails || m_locatePhotographs, m_photographLimit);
            outcome = unescapedDecoder.decode(QByteArrayView(unescaped.data(), qsizetype(unescaped.size())), bytes);
        } else {
            od::raw_json_string raw;
            if (const auto error = value.get_raw_json_string().get(raw))
                return jsonFailure(error);
            if (m_locatePhotographs && outcome == Base64Decoder::Outcome::valid) {
                const std::size_t offset = std::size_t(token.data() + 1 - m_begin);
                m_photographTexts.append({m_imageIndex, offset, token.size() - 1});
            }
        }
        if (outcome == Base64Decoder::Outcome::tooLarge)
            return valueFailure(key, place, u"is a photograph larger than the %1 bytes the store can hold"_s.arg(m_photographLimit));
        if (outcome != Base64Decoder::Outcome::valid)
            return valueFailure(key, place, u"is not valid Base64"_s);
        out = std::move(bytes);
        return true;
    }

    // Any JSON value, checked in full and dropped: the values of unknown keys.
    bool skipValue(od::value &value, int depth)
    {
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
            return readFields(object, Keys<0>{{}, 0}, Place{u"an unknown value"}, depth,
                              [](int, od::value &) { return true; });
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
        return jsonFailure(simdjson::INCORRECT_TYPE);
    }

    // A root that is not an object, checked in full so that invalid JSON is told apart.
    bool checkScalarOrArrayRoot(od::json_type type)
    {
        switch (type) {
        case od::json_type::array: {
            od::array array;
            if (const auto error = m_document.get_array().get(array))
                return jsonFailure(error);
            for (auto element : array) {
                od::value item;
                if (const auto error = std::move(element).get(item))
                    return jsonFailure(error);
                if (!skipValue(item, 2))
                    return false;
            }
            return true;
        }
        case od::json_type::string: {
            std::string_view token;
            if (const auto error = m_document.raw_json_token().get(token))
                return jsonFailure(error);
            const StringScan scan = scanString(token.data());
            if (scan.problem != StringScan::Problem::none)
                return scanFailure(scan);
            std::string_view ignored;
            if (const auto error = m_document.get_string().get(ignored))
                return jsonFailure(error);
            return true;
        }
        case od::json_type::number: {
            double ignored = 0;
            if (const auto error = m_document.get_double().get(ignored))
                return jsonFailure(error);
            return true;
        }
        case od::json_type::boolean: {
            bool ignored = false;
            if (const auto error = m_document.get_bool().get(ignored))
                return jsonFailure(error);
            return true;
        }
        case od::json_type::null: {
            bool isNull = false;
            if (const auto error = m_document.is_null().get(isNull))
                return jsonFailure(error);
            return isNull || jsonFailure(simdjson::N_ATOM_ERROR);
        }
        case od::json_type::object:
            break;
        }
        return true;
    }

    // Walks the members of an object: calls read(index, value) for each key of `keys` whose
    // value is not null, checks the values of other keys in full, refuses a key given twice, and
    // at the end reports the first required key that is missing or null.
    template <std::size_t N, typename Read>
    bool readFields(od::object &object, const Keys<N> &keys, const Place &place, int depth, Read read)
    {
        quint32 seen = 0;
        quint32 present = 0;
        std::optional<std::unordered_set<std::string>> unknownKeys;
        for (auto member : object) {
            od::field field;
            if (const auto error = std::move(member).get(field))
                return jsonFailure(error);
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
            const int index = keys.indexOf(key);
            if (index < 0) {
                if (!unknownKeys)
                    unknownKeys.emplace();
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
            if (type == od::json_type::null) {
                bool isNull = false;
                if (const auto error = value.is_null().get(isNull))
                    return jsonFailure(error);
                if (!isNull)
                    return jsonFailure(simdjson::N_ATOM_ERROR);
                continue;
            }
            present |= bitOf(index);
            if (!read(index, value))
                return false;
        }
        for (std::size_t i = 0; i < N; ++i) {
            if ((keys.required & bitOf(int(i))) && !(present & bitOf(int(i))))
                return fail(BackupError::unreadable(
                    u"the key “%1” is missing in %2."_s.arg(keyText(keys.names[i]), place.text())));
        }
        return true;
    }

    bool duplicateKey(std::string_view key, const Place &place)
    {
        return fail(BackupError::unreadable(u"the key “%1” appears more than once in %2."_s.arg(keyText(key), place.text())));
    }

    // The elements of a list of records, each an object read by `read`.
    template <typename Record, typename Read>
    bool list(od::value &value, std::string_view key, QStringView kind, QList<Record> &out, Read read)
    {
        od::json_type type;
        if (const auto error = value.type().get(type))
            return jsonFailure(error);
        if (type != od::json_type::array)
            return valueFailure(key, Place{u"the backup"}, u"is not a list"_s);
        od::array array;
        if (const auto error = value.get_array().get(array))
            return jsonFailure(error);
        qsizetype number = 0;
        for (auto element : array) {
            BusyIndicator::pulse();
            od::value item;
            if (const auto error = std::move(element).get(item))
                return jsonFailure(error);
            const Place place{kind, ++number};
            od::json_type itemType;
            if (const auto error = item.type().get(itemType))
                return jsonFailure(error);
            if (itemType != od::json_type::object)
                return fail(BackupError::unreadable(u"%1 is not an object."_s.arg(place.text())));
            od::object object;
            if (const auto error = item.get_object().get(object))
                return jsonFailure(error);
            Record record;
            if (!read(object, place, record))
                return false;
            out.append(std::move(record));
        }
        return true;
    }

    bool readRoot(od::object &root, BackupDocument &document)
    {
        const Place place{u"the backup"};
        return readFields(root, rootKeys, place, 1, [&](int index, od::value &value) {
            const std::string_view key = rootKeys.names[std::size_t(index)];
            switch (RootKey(index)) {
            case formatVersion:
                return integer(value, key, place, document.formatVersion);
            case backupID: {
                QString text;
                if (!string(value, key, place, text))
                    return false;
                static const QRegularExpression uuidPattern(
                    u"^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"_s);
                if (!uuidPattern.match(text).hasMatch())
                    return valueFailure(key, place, u"is not a UUID"_s);
                document.backupID = QUuid::fromString(text);
                return true;
            }
            case createdAt:
                return date(value, key, place, document.createdAt);
            case appName:
                return string(value, key, place, document.appName);
            case appVersion:
                return string(value, key, place, document.appVersion);
            case appBuild:
                return string(value, key, place, document.appBuild);
            case systemVersion:
                return string(value, key, place, document.systemVersion);
            case images:
                return list(value, key, u"image", document.images,
                            [this](od::object &object, const Place &where, ImageRecord &image) {
                                return readImage(object, where, image);
                            });
            case salons:
                return list(value, key, u"salon", document.salons,
                            [this](od::object &object, const Place &where, SalonRecord &salon) {
                                return readSalon(object, where, salon);
                            });
            case entries:
                return list(value, key, u"entry", document.entries,
                            [this](od::object &object, const Place &where, EntryRecord &entry) {
                                return readEntry(object, where, entry);
                            });
            }
            return true;
        });
    }

    bool readImage(od::object &object, const Place &place, ImageRecord &image)
    {
        m_imageIndex = m_imagesRead++;
        const bool read = readFields(object, imageKeys, place, 3, [&](int index, od::value &value) {
            const std::string_view key = imageKeys.names[std::size_t(index)];
            switch (ImageKey(index)) {
            case imageId:
                return string(value, key, place, image.id);
            case imageTitle:
                return string(value, key, place, image.title);
            case imageOriginalFilename:
                return string(value, key, place, image.originalFilename);
            case imageThumbnailData:
                return photograph(value, key, place, image.thumbnailData);
            case imageNotes:
                return string(value, key, place, image.notes);
            case imageDateAdded:
                return date(value, key, place, image.dateAdded);
            }
            return true;
        });
        // The pages of the photographs read so far are not needed again.
        const char *location = nullptr;
        if (read && m_mapping && !m_document.current_location().get(location)) {
            m_mapping->release(m_released, std::size_t(location - m_begin));
            m_released = std::size_t(location - m_begin);
        }
        return read;
    }

    bool readSalon(od::object &object, const Place &place, SalonRecord &salon)
    {
        return readFields(object, salonKeys, place, 3, [&](int index, od::value &value) {
            const std::string_view key = salonKeys.names[std::size_t(index)];
            switch (SalonKey(index)) {
            case salonId:
                return string(value, key, place, salon.id);
            case salonName:
                return string(value, key, place, salon.name);
            case salonCountryValue:
                return string(value, key, place, salon.countryValue);
            case salonClosingDate:
                return optionalDate(value, key, place, salon.closingDate);
            case salonJudgingDate:
                return optionalDate(value, key, place, salon.judgingDate);
            case salonResultsDate:
                return optionalDate(value, key, place, salon.resultsDate);
            case salonHasFIAPPatronage:
                return boolean(value, key, place, salon.hasFIAPPatronage);
            case salonFiapReference:
                return string(value, key, place, salon.fiapReference);
            case salonHasPSAPatronage:
                return boolean(value, key, place, salon.hasPSAPatronage);
            case salonPsaReference:
                return string(value, key, place, salon.psaReference);
            case salonHasIAAPPatronage:
                return boolean(value, key, place, salon.hasIAAPPatronage);
            case salonIaapReference:
                return string(value, key, place, salon.iaapReference);
            case salonIaapTypeValue:
                return string(value, key, place, salon.iaapTypeValue);
            case salonHasGPUPatronage:
                return boolean(value, key, place, salon.hasGPUPatronage);
            case salonGpuReference:
                return string(value, key, place, salon.gpuReference);
            case salonHasBPEPatronage:
                return boolean(value, key, place, salon.hasBPEPatronage);
            case salonBpeReference:
                return string(value, key, place, salon.bpeReference);
            case salonHasUKICPGPatronage:
                return boolean(value, key, place, salon.hasUKICPGPatronage);
            case salonUkicpgReference:
                return string(value, key, place, salon.ukicpgReference);
            case salonNotes:
                return string(value, key, place, salon.notes);
            }
            return true;
        });
    }

    bool readEntry(od::object &object, const Place &place, EntryRecord &entry)
    {
        return readFields(object, entryKeys, place, 3, [&](int index, od::value &value) {
            const std::string_view key = entryKeys.names[std::size_t(index)];
            switch (EntryKey(index)) {
            case entryId:
                return string(value, key, place, entry.id);
            case entrySubmittedTitle:
                return string(value, key, place, entry.submittedTitle);
            case entryEntryClassValue:
                return string(value, key, place, entry.entryClassValue);
            case entryCustomEntryClass:
                return optionalString(value, key, place, entry.customEntryClass);
            case entryPsaDivisionValue:
                return string(value, key, place, entry.psaDivisionValue);
            case entryPsaStarPathValue:
                return string(value, key, place, entry.psaStarPathValue);
            case entryScore:
                return optionalInteger(value, key, place, entry.score);
            case entryStatusValue:
                return string(value, key, place, entry.statusValue);
            case entryImageTypeValue:
                return string(value, key, place, entry.imageTypeValue);
            case entryEntryDate:
                return date(value, key, place, entry.entryDate);
            case entryNotes:
                return string(value, key, place, entry.notes);
            case entryImageID:
                return optionalString(value, key, place, entry.imageID);
            case entrySalonID:
                return optionalString(value, key, place, entry.salonID);
            }
            return true;
        });
    }

    bool m_keepThumbnails;
    bool m_locatePhotographs;
    bool m_checkAside;
    std::unique_ptr<PhotographChecker> m_checker;
    bool m_photographsChecked = true;
    qint64 m_photographLimit;
    PaddedFileMapping *m_mapping;
    qsizetype m_imagesRead = 0;
    qsizetype m_imageIndex = 0;
    QList<PhotographText> m_photographTexts;
    const char *m_begin = nullptr;
    std::size_t m_released = 0;
    bool m_iterating = false;
    od::document m_document;
    std::optional<BackupError> m_failure;
};

// The photographs of a deferred document, decoded from the mapped file in the order they were
// located, a few ahead of the one asked for, on threads of their own: a restore writes one
// photograph while the next ones are decoded and hashed. Decoding and hashing a photograph take
// longer than writing it, so two threads share the work. A photograph asked for out of that
// order is decoded where it is asked for.
class PhotographReader
{
public:
    PhotographReader(std::shared_ptr<PaddedFileMapping> mapping, QList<DocumentReader::PhotographText> texts,
                     qint64 limit)
        : m_mapping(std::move(mapping)), m_texts(std::move(texts)), m_limit(limit)
    {
        m_positions.reserve(m_texts.size());
        for (qsizetype position = 0; position < m_texts.size(); ++position)
            m_positions.insert(m_texts.at(position).imageIndex, position);
    }

    ~PhotographReader()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }

    // The photograph of the image at `imageIndex`; none when it has none located, or with
    // `failure` set when its text no longer decodes.
    std::optional<QByteArray> read(qsizetype imageIndex, std::optional<BackupError> &failure)
    {
        const auto found = m_positions.constFind(imageIndex);
        if (found == m_positions.cend())
            return std::nullopt;
        const qsizetype position = *found;
        std::optional<QByteArray> bytes;
        QByteArray sha256;
        {
            std::unique_lock lock(m_mutex);
            if (m_threads.empty()) {
                m_first = m_next = position;
                for (int thread = 0; thread < threadCount; ++thread)
                    m_threads.emplace_back([this] { decodeAhead(); });
            }
            m_wanted = position;
            m_changed.notify_all();
            // Reads in the threads' order find their photograph ready, or wait for it; anything
            // decoded before the wanted one is no longer needed.
            if (position >= m_first) {
                m_changed.wait(lock, [&] { return position < m_next && !m_decoding.contains(position); });
                m_ready.erase(m_ready.begin(), m_ready.lower_bound(position));
                if (const auto ready = m_ready.find(position); ready != m_ready.end()) {
                    bytes = std::move(ready->second.bytes);
                    sha256 = std::move(ready->second.sha256);
                    m_ready.erase(ready);
                }
                m_changed.notify_all();
            }
        }
        if (!bytes) {
            bytes = decode(position);
            if (!bytes) {
                failure = BackupError::unreadable(
                    u"the photograph of image %1 changed in the file while it was read."_s.arg(imageIndex + 1));
            }
        }
        std::lock_guard lock(m_mutex);
        m_lastRead = imageIndex;
        m_lastSha256 = std::move(sha256);
        return bytes;
    }

    // The SHA-256 of the photograph last read for `imageIndex`, when a thread worked it out.
    QByteArray sha256(qsizetype imageIndex)
    {
        std::lock_guard lock(m_mutex);
        return m_lastRead == imageIndex ? m_lastSha256 : QByteArray();
    }

private:
    struct Decoded {
        QByteArray bytes;
        // The SHA-256 of the bytes, which the store keeps beside them.
        QByteArray sha256;
    };

    static constexpr int threadCount = 2;
    // How many photographs the threads hold at most, decoded or being decoded.
    static constexpr std::size_t ahead = 3;

    std::optional<QByteArray> decode(qsizetype position) const
    {
        const DocumentReader::PhotographText &text = m_texts.at(position);
        QByteArray bytes;
        // The text was checked when the document was read; only a file changed since then fails.
        const auto outcome = Base64Decoder(true, m_limit).decodeJsonString(
            QByteArrayView(m_mapping->data() + text.offset, qsizetype(text.length)), bytes);
        m_mapping->release(text.offset, text.offset + text.length);
        if (outcome != Base64Decoder::Outcome::valid)
            return std::nullopt;
        return bytes;
    }

    void decodeAhead()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            // Work goes on while there is room ahead, or when a read waits for a photograph not
            // taken up yet.
            m_changed.wait(lock, [this] {
                if (m_stopping || m_next >= m_texts.size())
                    return true;
                return m_ready.size() + m_decoding.size() < ahead || m_wanted >= m_next;
            });
            if (m_stopping || m_next >= m_texts.size())
                return;
            const qsizetype position = m_next++;
            m_decoding.insert(position);
            lock.unlock();
            std::optional<QByteArray> bytes = decode(position);
            QByteArray sha256 = bytes ? Sha256::hash(*bytes) : QByteArray();
            lock.lock();
            m_decoding.erase(position);
            // A text that no longer decodes is reported by the read that asks for it; one that
            // no read waits for any more is dropped.
            if (bytes && position >= m_wanted)
                m_ready.emplace(position, Decoded{*std::move(bytes), std::move(sha256)});
            m_changed.notify_all();
        }
    }

    std::shared_ptr<PaddedFileMapping> m_mapping;
    QList<DocumentReader::PhotographText> m_texts;
    QHash<qsizetype, qsizetype> m_positions; // image index to position in m_texts
    qint64 m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<qsizetype, Decoded> m_ready; // by position
    std::set<qsizetype> m_decoding;       // positions taken up by a thread, not finished yet
    qsizetype m_first = 0;                // the position the threads began with
    qsizetype m_next = 0;                 // the next position a thread takes up
    qsizetype m_wanted = -1;              // the position the last read asked for
    qsizetype m_lastRead = -1; // the image index of the last read, and its photograph's checksum
    QByteArray m_lastSha256;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace

std::optional<QDateTime> BackupDecoder::parseDate(QStringView text)
{
    static const QRegularExpression pattern(
        u"^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:(Z)|([+-])(\\d{2}):?(\\d{2}))$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) { return match.capturedView(group).toInt(); };
    const QDate day(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime date(day, time, Qt::UTC);
    if (!match.hasCaptured(7)) {
        const int hours = number(9);
        const int minutes = number(10);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        const qint64 offset = (hours * 60 + minutes) * 60;
        date = date.addSecs(match.capturedView(8) == u"+" ? -offset : offset);
    }
    // Only dates that a backup can write again are read.
    if (date.date().year() < 1 || date.date().year() > 9999)
        return std::nullopt;
    return date;
}

std::optional<BackupDocument> BackupDecoder::decode(const QByteArray &json, BackupError *error) const
{
    // The parser reads a little past the end of its input: the bytes are copied with padding.
    const simdjson::padded_string padded(json.constData(), std::size_t(json.size()));
    DocumentReader reader(m_thumbnails != Thumbnails::checkOnly, m_photographLimit, nullptr);
    auto document = reader.read(padded.data(), padded.size(), padded.size() + simdjson::SIMDJSON_PADDING);
    if (!document && error)
        *error = reader.failure();
    return document;
}

std::optional<BackupDocument> BackupDecoder::decodeFile(const QString &path, BackupError *error,
                                                        Sha256 *hash) const
{
    QFile file;
    const auto fail = [&](const QString &description) -> std::optional<BackupDocument> {
        if (error)
            *error = BackupError::fileSystem(description);
        return std::nullopt;
    };
    // Only a regular file is read. The file is opened without waiting and checked before any
    // read: a named pipe or a device would otherwise block the application for good.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return fail(u"The file “%1” could not be read: %2"_s.arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat status;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        if (error)
            *error = BackupError::invalidBackup();
        return std::nullopt;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return fail(u"The file “%1” could not be read: %2"_s.arg(path, file.errorString()));
    }
    const qint64 size = file.size();
    if (size > maximumFileSize)
        return fail(u"The file “%1” is too large to be a Velorine backup."_s.arg(path));
    // The file is paged in from disk instead of being copied onto the heap; the parser's padding
    // follows it in the same mapping.
    // A deferred document keeps the mapping for its photographs; it stays valid once the file
    // is closed.
    const auto mapping = std::make_shared<PaddedFileMapping>();
    if (!mapping->map(file.handle(), std::size_t(size), simdjson::SIMDJSON_PADDING))
        return fail(u"The file “%1” could not be read: %2"_s.arg(path, mapping->errorString()));
    // Only the pages of the file's ends are touched until they are found sound: a file that is not
    // one object (a document followed by gigabytes of zeros) is refused without reading the rest.
    if (const std::optional<BackupError> ends = endsFailure(mapping->data(), std::size_t(size))) {
        if (error)
            *error = *ends;
        return std::nullopt;
    }
    mapping->readAhead();
    // The hash of the file's bytes is taken on a thread of its own, from plain reads of the same
    // open file, while the document is decoded from the mapping: the two passes overlap, and the
    // mapping's pages are faulted in only once.
    bool hashRead = true;
    std::thread hashing;
    const struct JoinOnExit {
        std::thread &thread;
        ~JoinOnExit()
        {
            if (thread.joinable())
                thread.join();
        }
    } joinHashing{hashing};
    if (hash) {
        hashing = std::thread([hash, &hashRead, descriptor = file.handle(), size] {
            constexpr qint64 step = qint64(1) << 20;
            const std::unique_ptr<char[]> buffer(new char[step]);
            for (qint64 offset = 0; offset < size;) {
                const ssize_t got = ::pread(descriptor, buffer.get(), std::size_t(std::min(step, size - offset)), offset);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0) {
                    hashRead = false;
                    return;
                }
                hash->addData(buffer.get(), got);
                offset += got;
            }
        });
    }
    const bool deferred = m_thumbnails == Thumbnails::deferred;
    // A deferred document's photographs are checked beside the walk; should one fail, the
    // document is read again with each photograph checked in its place, for the same verdict and
    // message as a reading in order.
    std::optional<DocumentReader> reader;
    reader.emplace(m_thumbnails == Thumbnails::keep, m_photographLimit, mapping.get(), deferred, deferred);
    auto document = reader->read(mapping->data(), std::size_t(size), mapping->capacity());
    if (!reader->photographsChecked()) {
        reader.emplace(m_thumbnails == Thumbnails::keep, m_photographLimit, mapping.get(), deferred);
        document = reader->read(mapping->data(), std::size_t(size), mapping->capacity());
    }
    if (hashing.joinable())
        hashing.join();
    if (document && !hashRead)
        return fail(u"The file “%1” could not be read: %2"_s.arg(path, QString::fromLocal8Bit(std::strerror(EIO))));
    if (!document) {
        if (error)
            *error = reader->failure();
        return document;
    }
    if (deferred && !reader->photographTexts().isEmpty()) {
        for (const DocumentReader::PhotographText &text : reader->photographTexts()) {
            ImageRecord &image = document->images[text.imageIndex];
            image.thumbnailData.reset();
            image.thumbnailDeferred = true;
        }
        const auto photographs =
            std::make_shared<PhotographReader>(mapping, reader->photographTexts(), m_photographLimit);
        document->deferredThumbnail = [photographs](qsizetype index, std::optional<BackupError> &failure) {
            return photographs->read(index, failure);
        };
        document->deferredThumbnailSha256 = [photographs](qsizetype index) { return photographs->sha256(index); };
    }
    return document;
}
