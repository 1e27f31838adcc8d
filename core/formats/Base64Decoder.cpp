#include "formats/Base64Decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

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
    return letterValues[static_cast<unsigned char>(c)];
}

} // namespace

Base64Decoder::Outcome Base64Decoder::decode(QByteArrayView text, QByteArray &out) const
{
    out.clear();
    const char *begin = text.data();
    const char *end = begin + text.size();
    return m_keepBytes ? run<true, false>(begin, end, out) : run<false, false>(begin, end, out);
}

Base64Decoder::Outcome Base64Decoder::decodeJsonString(QByteArrayView raw, QByteArray &out) const
{
    out.clear();
    // The first quote ends the string unless a backslash comes before it; any backslash but the
    // one of "\/" sends the text to be unescaped, so an escaped quote never passes for the end.
    // The quote is found by the decoding itself, in the same pass over the text.
    const char *begin = raw.data();
    const char *end = begin + raw.size();
    return m_keepBytes ? run<true, true>(begin, end, out) : run<false, true>(begin, end, out);
}

// With `json`, the text runs to its first unescaped quote, which must come before `end`.
template<bool keep, bool json>
Base64Decoder::Outcome Base64Decoder::run(const char *p, const char *end, QByteArray &out) const
{
    // Characters beyond this many always give more bytes than the limit, however they end.
    const qint64 maximumLength = (m_limit + 3) / 3 * 4 + 3;
    [[maybe_unused]] char *written = nullptr;
    if constexpr (keep) {
        const qint64 room = std::min<qint64>((end - p) / 4, maximumLength / 4 + 1) * 3;
        out.resize(qsizetype(room));
        written = out.data();
    }
    qint64 length = 0; // letters and padding read so far
    int padding = 0;
    std::uint32_t quad = 0; // the bits of the letters of an unfinished group of four
    for (;;) {
        // Whole groups of four letters, while no group is half read and no padding has come.
        if (padding == 0 && (length & 3) == 0) {
            while (end - p >= 4) {
                const std::uint32_t a = valueOf(p[0]), b = valueOf(p[1]), c = valueOf(p[2]), d = valueOf(p[3]);
                if ((a | b | c | d) & 0x80)
                    break;
                if constexpr (keep) {
                    const std::uint32_t bits = a << 18 | b << 12 | c << 6 | d;
                    written[0] = char(bits >> 16);
                    written[1] = char(bits >> 8);
                    written[2] = char(bits);
                    written += 3;
                }
                p += 4;
                length += 4;
                if (length > maximumLength)
                    return Outcome::tooLarge;
            }
        }
        if (p == end) {
            // A JSON string that is not closed.
            if constexpr (json)
                return Outcome::invalidJson;
            break;
        }
        // One character at a time around anything that is not a letter.
        char c = *p;
        if constexpr (json) {
            if (c == '"')
                break;
            if (c == '\\') {
                if (end - p < 2 || p[1] != '/')
                    return Outcome::needsUnescaping;
                c = '/';
                p += 2;
            } else {
                if (static_cast<unsigned char>(c) < 0x20)
                    return Outcome::invalidJson;
                ++p;
            }
        } else {
            ++p;
        }
        if (c == '=') {
            ++padding;
        } else {
            const std::uint32_t value = valueOf(c);
            if (value == notALetter || padding > 0)
                return Outcome::invalid;
            quad = quad << 6 | value;
        }
        ++length;
        if (length > maximumLength)
            return Outcome::tooLarge;
        if (padding == 0 && (length & 3) == 0) {
            if constexpr (keep) {
                written[0] = char(quad >> 16);
                written[1] = char(quad >> 8);
                written[2] = char(quad);
                written += 3;
            }
            quad = 0;
        }
    }
    if (length % 4 != 0 || padding > 2)
        return Outcome::invalid;
    if (length / 4 * 3 - padding > m_limit)
        return Outcome::tooLarge;
    if constexpr (keep) {
        // The last group: three letters give two bytes, two letters one.
        if (padding == 1) {
            written[0] = char(quad >> 10);
            written[1] = char(quad >> 2);
            written += 2;
        } else if (padding == 2) {
            written[0] = char(quad >> 4);
            written += 1;
        }
        out.resize(written - out.data());
    }
    return Outcome::valid;
}
