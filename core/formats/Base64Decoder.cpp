/*
 * Decodes Base64 from the raw bytes of a JSON string as the bytes arrive, and checks the JSON at
 * the same time. feed drives the work: it first completes an escape held over from the last piece,
 * then hands runs of plain letters to decodeRun (when bytes are kept) or checkRun (when they are
 * only counted). Every other byte goes one at a time through take, readEscape and takeEscape until
 * the closing quote calls finish. The first Base64 fault and the first JSON problem are each
 * recorded once, and either one drops the bytes; after a JSON problem, skipToEnd only looks for
 * the closing quote. outcome and takeBytes report the result.
 */
#include "formats/Base64Decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Every real letter value is below 64, so the 0x80 bit of a looked-up value is set only for this
// marker, which is what decodeRun tests.
constexpr std::uint8_t notALetter = 0xFF;

// Each letter's six bits; every other byte (the padding "=" too) is notALetter.
constexpr std::array<std::uint8_t, 256> letterValues = [] {
    std::array<std::uint8_t, 256> values{};
    for (auto &value : values)
        value = notALetter;
    for (int c = 'A'; c <= 'Z'; ++c)
        values[std::size_t(c)] = std::uint8_t(c - 'A');
    for (int c = 'a'; c <= 'z'; ++c)
        values[std::size_t(c)] = std::uint8_t(c - 'a' + 26);
    for (int c = '0'; c <= '9'; ++c)
        values[std::size_t(c)] = std::uint8_t(c - '0' + 52);
    values[std::size_t('+')] = 62;
    values[std::size_t('/')] = 63;
    return values;
}();

inline std::uint32_t valueOf(char c)
{
    // The cast keeps bytes at or above 0x80, which may be negative chars, inside the table's 0–255
    // range.
    return letterValues[static_cast<unsigned char>(c)];
}

} // namespace

// For example, a limit of 10 gives (13 / 3) * 4 + 3 = 19: twenty letters are five groups, which
// decode to at least 15 − 2 = 13 bytes.
Base64Decoder::Base64Decoder(bool keepBytes, qint64 limit)
    : m_keepBytes(keepBytes), m_limit(limit), m_maximumLength((limit + 3) / 3 * 4 + 3)
{
}

void Base64Decoder::expectTextLength(qint64 length)
{
    // This runs only before any byte is written. The length is capped at the maximum, so a huge
    // announced text reserves no more than the limit allows. Eight bytes of text reserve 8 / 4 * 3
    // + 3 = 9 bytes.
    if (m_keepBytes && m_written == 0)
        m_bytes.resize(qsizetype(std::min(length, m_maximumLength) / 4 * 3 + 3));
}

Base64Decoder::Escape Base64Decoder::readEscape(const char *p, std::size_t available)
{
    const auto character = [](std::size_t length, int value) {
        // A non-ASCII character gets -1, so takeEscape counts it as invalid Base64.
        return Escape{Escape::Kind::character, length, value < 0x80 ? value : -1, Outcome::valid};
    };
    // A problem takes two bytes, the backslash and the byte it escapes, which is what JSON's
    // skipping rule consumes.
    const auto problem = [](Outcome outcome) { return Escape{Escape::Kind::problem, 2, -1, outcome}; };
    const Escape incomplete{};
    // Incomplete means the piece ended before the escape could be judged; the caller holds the
    // bytes and waits for more.
    if (available < 2)
        return incomplete;
    switch (p[1]) {
    case '"': return character(2, '"');
    case '\\': return character(2, '\\');
    case '/': return character(2, '/');
    case 'b': return character(2, '\b');
    case 'f': return character(2, '\f');
    case 'n': return character(2, '\n');
    case 'r': return character(2, '\r');
    case 't': return character(2, '\t');
    case 'u': break;
    default: return problem(Outcome::invalidJson);
    }
    // The digits present so far are checked first, so a bad digit is reported even when the escape
    // is cut short.
    if (hexValue(p + 2, std::min<std::size_t>(available - 2, 4)) < 0)
        return problem(Outcome::invalidJson);
    if (available < 6)
        return incomplete;
    const int unit = hexValue(p + 2, 4);
    if (unit >= 0xDC00 && unit <= 0xDFFF)
        return problem(Outcome::unpairedSurrogate);
    if (unit < 0xD800 || unit > 0xDBFF)
        return character(6, unit);
    // A high surrogate: the low one must follow at once.
    if ((available > 6 && p[6] != '\\') || (available > 7 && p[7] != 'u'))
        return problem(Outcome::unpairedSurrogate);
    if (available > 8 && hexValue(p + 8, std::min<std::size_t>(available - 8, 4)) < 0)
        return problem(Outcome::invalidJson);
    if (available < 12)
        return incomplete;
    const int low = hexValue(p + 8, 4);
    if (low < 0xDC00 || low > 0xDFFF)
        return problem(Outcome::unpairedSurrogate);
    // A surrogate pair is never ASCII, so it gets -1 and makes the text invalid Base64.
    return character(12, -1);
}

void Base64Decoder::noteBase64Fault(Outcome fault)
{
    // Only the first fault is kept. The bytes are dropped because takeBytes will never return
    // them.
    if (m_base64Fault == Outcome::valid)
        m_base64Fault = fault;
    m_bytes.clear();
}

void Base64Decoder::noteJsonProblem(Outcome problem, qint64 offset)
{
    if (m_jsonProblem == Outcome::valid) {
        m_jsonProblem = problem;
        m_problemOffset = offset;
    }
    m_bytes.clear();
}

void Base64Decoder::groupDone()
{
    if (m_keepBytes) {
        // When three more bytes do not fit, the buffer at least doubles, starting from 3072 bytes.
        if (m_written + 3 > m_bytes.size())
            m_bytes.resize(std::max<qsizetype>(m_bytes.size() * 2, 3072));
        char *out = m_bytes.data() + m_written;
        out[0] = char(m_quad >> 16);
        out[1] = char(m_quad >> 8);
        out[2] = char(m_quad);
        m_written += 3;
    }
    m_quad = 0;
}

void Base64Decoder::take(char c)
{
    if (m_base64Fault != Outcome::valid || m_jsonProblem != Outcome::valid)
        return;
    // Padding counts toward m_length, but its group is written only in finish.
    if (c == '=') {
        ++m_padding;
    } else {
        const std::uint32_t value = valueOf(c);
        // Any letter after an "=" makes the text invalid.
        if (value == notALetter || m_padding > 0)
            return noteBase64Fault(Outcome::invalid);
        m_quad = m_quad << 6 | value;
    }
    ++m_length;
    if (m_length > m_maximumLength)
        return noteBase64Fault(Outcome::tooLarge);
    // A padded group never reaches groupDone; finish writes it instead.
    if (m_padding == 0 && (m_length & 3) == 0)
        groupDone();
}

void Base64Decoder::takeEscape(const Escape &escape)
{
    if (escape.character < 0)
        noteBase64Fault(Outcome::invalid);
    else
        take(char(escape.character));
}

void Base64Decoder::finish()
{
    m_finished = true;
    if (m_jsonProblem != Outcome::valid || m_base64Fault != Outcome::valid)
        return;
    // Eight characters ending in "==" give 8 / 4 * 3 − 2 = 4 bytes.
    if (m_length % 4 != 0 || m_padding > 2)
        return noteBase64Fault(Outcome::invalid);
    if (m_length / 4 * 3 - m_padding > m_limit)
        return noteBase64Fault(Outcome::tooLarge);
    if (!m_keepBytes)
        return;
    // The last group: three letters give two bytes, two letters one.
    if (m_padding > 0) {
        m_bytes.resize(std::max(m_bytes.size(), m_written + 2));
        char *out = m_bytes.data() + m_written;
        if (m_padding == 1) {
            // With one "=", the quad holds 18 bits; shifting by 10 and by 2 takes its top two
            // bytes and drops the 2 leftover bits.
            out[0] = char(m_quad >> 10);
            out[1] = char(m_quad >> 2);
            m_written += 2;
        } else {
            // With two "=", the quad holds 12 bits; shifting by 4 drops the 4 leftover bits.
            out[0] = char(m_quad >> 4);
            m_written += 1;
        }
    }
    // Trims the slack that was reserved ahead of time.
    m_bytes.resize(m_written);
}

std::size_t Base64Decoder::skipToEnd(const char *data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        // m_skipNext carries a backslash that ended one piece over to the first byte of the next.
        if (m_skipNext) {
            m_skipNext = false;
            continue;
        }
        if (data[i] == '\\') {
            m_skipNext = true;
        } else if (data[i] == '"') {
            // The count includes the quote itself.
            m_offset += qint64(i) + 1;
            finish();
            return i + 1;
        }
    }
    m_offset += qint64(size);
    return size;
}

const char *Base64Decoder::checkRun(const char *p, const char *stop, const char *end)
{
    // Blocks of 32 bytes each made only of letters and the backslashes of "\/", counted without a
    // branch per byte, so that the compiler can take a block in a few vector steps. A block's
    // last backslash looks at the byte after the block; its "/" is then the next block's first
    // letter. Anything else is left to the caller, one character at a time.
    constexpr int block = 32;
    // The end - p > block condition keeps p[i + 1] readable for the block's last byte.
    while (stop - p >= block && end - p > block) {
        unsigned bad = 0;
        unsigned escapes = 0;
        for (int i = 0; i < block; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            const auto next = static_cast<unsigned char>(p[i + 1]);
            const unsigned letter = unsigned(static_cast<unsigned char>(c - 'A') < 26)
                                    | unsigned(static_cast<unsigned char>(c - 'a') < 26)
                                    | unsigned(static_cast<unsigned char>(c - '0') < 10) | unsigned(c == '+')
                                    | unsigned(c == '/');
            const unsigned escape = unsigned(c == '\\') & unsigned(next == '/');
            bad |= (letter | escape) ^ 1u;
            escapes += escape;
        }
        if (bad)
            break;
        // For example, 28 letters and two "\/" pairs fill 32 bytes; escapes is 2, so 30 letters
        // are counted.
        m_length += block - escapes;
        p += block;
    }
    return p;
}

const char *Base64Decoder::decodeRun(const char *p, const char *stop, const char *end)
{
    // Whole groups of four letters at a time while a group begins; a "\/" or a group that an
    // escape left half read goes one letter at a time, without leaving the loop.
    const qsizetype room = m_written + qsizetype((stop - p) / 4 * 3) + 3;
    // Each four bytes give at most three output bytes, and the extra 3 covers a group left
    // unfinished before the run.
    if (room > m_bytes.size())
        m_bytes.resize(std::max(room, m_bytes.size() * 2));
    char *out = m_bytes.data() + m_written;
    std::uint32_t quad = m_quad;
    // The run resumes a group that was half read. This works because runs are used only while no
    // padding has been counted.
    int inGroup = int(m_length & 3);
    qint64 letters = 0;
    for (;;) {
        if (inGroup == 0) {
            while (stop - p >= 4) {
                const std::uint32_t a = valueOf(p[0]), b = valueOf(p[1]), c = valueOf(p[2]), d = valueOf(p[3]);
                // The 0x80 bit means notALetter, which includes "=", the backslash and every
                // non-letter.
                if ((a | b | c | d) & 0x80)
                    break;
                const std::uint32_t bits = a << 18 | b << 12 | c << 6 | d;
                out[0] = char(bits >> 16);
                out[1] = char(bits >> 8);
                out[2] = char(bits);
                out += 3;
                p += 4;
                letters += 4;
            }
        }
        if (p >= stop)
            break;
        std::uint32_t value = valueOf(*p);
        if (value & 0x80) {
            if (*p != '\\' || end - p < 2 || p[1] != '/')
                break;
            // 63 is the value of "/".
            value = 63;
            ++p;
        }
        ++p;
        ++letters;
        quad = quad << 6 | value;
        if (++inGroup == 4) {
            out[0] = char(quad >> 16);
            out[1] = char(quad >> 8);
            out[2] = char(quad);
            out += 3;
            quad = 0;
            inGroup = 0;
        }
    }
    m_quad = quad;
    m_length += letters;
    // The written count is derived from the output pointer, so the bytes the run wrote are kept.
    m_written = out - m_bytes.data();
    return p;
}

std::size_t Base64Decoder::feed(const char *data, std::size_t size)
{
    if (m_finished)
        return 0;
    const char *p = data;
    const char *end = data + size;
    // An escape that the last piece cut short is completed first.
    if (m_pendingLength > 0) {
        char sequence[sizeof m_pending];
        std::memcpy(sequence, m_pending, m_pendingLength);
        const std::size_t added = std::min(sizeof m_pending - m_pendingLength, size);
        std::memcpy(sequence + m_pendingLength, data, added);
        const Escape escape = readEscape(sequence, m_pendingLength + added);
        const qint64 start = m_offset - qint64(m_pendingLength);
        // An incomplete escape with twelve bytes available is impossible, so this case means the
        // whole piece fit in the holding buffer.
        if (escape.kind == Escape::Kind::incomplete) {
            std::memcpy(m_pending + m_pendingLength, data, added);
            m_pendingLength += added;
            m_offset += qint64(added);
            return size;
        }
        const std::size_t held = m_pendingLength;
        m_pendingLength = 0;
        if (escape.kind == Escape::Kind::problem) {
            // The search for the end goes on from the byte after the escaped one: still among the
            // held bytes when they are more than the backslash (a backslash among them then
            // escapes the byte after it), else the piece's second byte.
            noteJsonProblem(escape.problem, start);
            if (held >= 2) {
                // The held bytes were already counted when they were stored, so they are taken off
                // before skipToEnd counts them again.
                m_offset -= qint64(held - 2);
                skipToEnd(sequence + 2, held - 2);
                return skipToEnd(data, size);
            }
            // Only the backslash was held, so the piece's first byte is the escaped one.
            m_offset += 1;
            return 1 + skipToEnd(data + 1, size - 1);
        }
        takeEscape(escape);
        // Skips the escape's bytes that lie in this piece.
        p += escape.length - held;
    }
    const auto here = [&] { return m_offset + qint64(p - data); };
    // Counts the bytes taken from this piece.
    const auto done = [&] {
        m_offset += qint64(p - data);
        return std::size_t(p - data);
    };
    while (p < end) {
        // After a JSON problem, only the closing quote is searched for.
        if (m_jsonProblem != Outcome::valid) {
            const std::size_t before = done();
            return before + skipToEnd(data + before, size - before);
        }
        // Runs of letters and "\/" escapes, while no padding has come and nothing has failed.
        if (m_base64Fault == Outcome::valid && m_padding == 0) {
            // Bytes enough to pass the limit by one group at most, since every letter takes a
            // byte at least.
            const qint64 budget = ((m_maximumLength - m_length) / 4 + 1) * 4;
            const char *stop = end - p > budget ? p + budget : end;
            p = m_keepBytes ? decodeRun(p, stop, end) : checkRun(p, stop, end);
            if (m_length > m_maximumLength) {
                noteBase64Fault(Outcome::tooLarge);
                // The rest is still checked as JSON to its closing quote, one character at a time,
                // since take now ignores letters.
                continue;
            }
            if (p == end)
                break;
        }
        // One character at a time around anything that is not a letter.
        const char c = *p;
        if (c == '"') {
            ++p;
            const std::size_t taken = done();
            finish();
            return taken;
        }
        if (c == '\\') {
            const Escape escape = readEscape(p, std::size_t(end - p));
            if (escape.kind == Escape::Kind::incomplete) {
                // The held tail counts as taken, because p reaches the end of the piece.
                m_pendingLength = std::size_t(end - p);
                std::memcpy(m_pending, p, m_pendingLength);
                p = end;
                break;
            }
            if (escape.kind == Escape::Kind::problem) {
                noteJsonProblem(escape.problem, here());
                // Readescape reports a problem only when two bytes were available, so this never
                // passes the end.
                p += 2;
                continue;
            }
            takeEscape(escape);
            p += escape.length;
            continue;
        }
        // JSON forbids raw control characters inside a string.
        if (static_cast<unsigned char>(c) < 0x20) {
            noteJsonProblem(Outcome::invalidJson, here());
            ++p;
            continue;
        }
        // This also handles "=", bytes at or above 0x80, and any non-letter, through take.
        take(c);
        ++p;
    }
    return done();
}

Base64Decoder::Outcome Base64Decoder::outcome() const
{
    if (m_jsonProblem != Outcome::valid)
        return m_jsonProblem;
    // A string without its closing quote is not JSON, whatever its letters were.
    if (!m_finished)
        return Outcome::invalidJson;
    return m_base64Fault;
}

QByteArray Base64Decoder::takeBytes()
{
    if (!m_keepBytes || outcome() != Outcome::valid)
        return {};
    // The exchange leaves the buffer empty, so a second call returns nothing.
    return std::exchange(m_bytes, QByteArray());
}

Base64Decoder::Outcome Base64Decoder::decodeJsonString(QByteArrayView raw, QByteArray &out)
{
    // A single feed call; when raw lacks the closing quote, the result is invalidJson.
    feed(raw.data(), std::size_t(raw.size()));
    const Outcome verdict = outcome();
    out = takeBytes();
    return verdict;
}

int Base64Decoder::hexValue(const char *p, std::size_t count)
{
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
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
