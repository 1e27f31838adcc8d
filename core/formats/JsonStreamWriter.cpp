/*
 * Writes JSON to a device through one byte buffer that is flushed once it reaches a threshold. A
 * stack of levels tracks whether each open container is an object or an array and how many members
 * it holds, which decides commas, line breaks and indent. Calls must nest: begin and end pair up,
 * and inside an object each value follows key(). Strings are escaped byte by byte as UTF-8, and
 * Base64 is encoded from a lookup table of letter pairs straight into the buffer.
 */
#include "formats/JsonStreamWriter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// A flush threshold, not a cap: the buffer may grow past it before the next flushIfFull().
constexpr qsizetype bufferLimit = 1 << 16;
// Bytes of a photograph encoded between two looks at the buffer; a multiple of 3.
constexpr qsizetype base64Piece = 3 * (1 << 12);

constexpr char base64Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The bytes that a JSON text written here never holds as they are.
constexpr std::array<bool, 256> needsEscape = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = true;
    // The slash is escaped too, matching what base64Pairs writes for it.
    table['"'] = table['\\'] = table['/'] = true;
    return table;
}();

// Two Base64 letters for each 12 bits, as they stand in a JSON text: "/" is written "\/", so a
// pair takes two to four bytes.
struct Base64Pair {
    char bytes[4];
    std::uint8_t length;
};

// Index is 12 bits: the high six pick the first letter, the low six the second. For example, 0
// gives "AA" (length 2) and 0xFFF gives two escaped slashes, "\/\/" (length 4).
constexpr std::array<Base64Pair, 4096> base64Pairs = [] {
    std::array<Base64Pair, 4096> table{};
    for (int bits = 0; bits < 4096; ++bits) {
        Base64Pair &pair = table[bits];
        for (const char letter : {base64Letters[bits >> 6], base64Letters[bits & 0x3F]}) {
            if (letter == '/')
                pair.bytes[pair.length++] = '\\';
            pair.bytes[pair.length++] = letter;
        }
    }
    return table;
}();

} // namespace

JsonStreamWriter::JsonStreamWriter(QIODevice &device) : m_device(device)
{
    // Room for a buffer just under the threshold plus one whole Base64 piece at worst, 4096 groups
    // of 8 bytes, with 1024 bytes to spare.
    m_buffer.reserve(bufferLimit + base64Piece / 3 * 8 + 1024);
}

void JsonStreamWriter::newLine(qsizetype depth)
{
    m_buffer.append('\n');
    m_buffer.append(depth * 2, ' ');
}

void JsonStreamWriter::beforeValue()
{
    // A top-level value needs no comma or line break.
    if (m_stack.isEmpty())
        return;
    Level &level = m_stack.last();
    if (level.isObject)
        return; // the key has placed the value
    if (level.count > 0)
        m_buffer.append(',');
    // The stack size is the depth of the elements, so an element of a top-level array is indented
    // two spaces.
    newLine(m_stack.size());
    ++level.count;
}

void JsonStreamWriter::key(QLatin1StringView name)
{
    // Needs an open object on the stack. The member is counted here, which is why beforeValue()
    // leaves objects alone.
    Level &level = m_stack.last();
    if (level.count > 0)
        m_buffer.append(',');
    newLine(m_stack.size());
    ++level.count;
    m_buffer.append('"');
    appendEscaped(name.data(), name.size());
    m_buffer.append("\" : ");
}

void JsonStreamWriter::beginObject()
{
    beforeValue();
    m_buffer.append('{');
    m_stack.append({true, 0});
}

void JsonStreamWriter::endObject()
{
    // The closing bracket goes on its own line at the parent's depth only when the container had
    // members, so an empty one stays as {} or [].
    const Level level = m_stack.takeLast();
    if (level.count > 0)
        newLine(m_stack.size());
    m_buffer.append('}');
    // Flushes happen only here, after strings and after Base64; integers and booleans wait for the
    // next one.
    flushIfFull();
}

void JsonStreamWriter::beginArray()
{
    beforeValue();
    m_buffer.append('[');
    m_stack.append({false, 0});
}

void JsonStreamWriter::endArray()
{
    const Level level = m_stack.takeLast();
    if (level.count > 0)
        newLine(m_stack.size());
    m_buffer.append(']');
    flushIfFull();
}

// Works on bytes: the bytes of multibyte UTF-8 characters are 0x80 or above and pass unchanged.
void JsonStreamWriter::appendEscaped(const char *data, qsizetype size)
{
    static const char hex[] = "0123456789abcdef";
    const char *const end = data + size;
    while (data < end) {
        // Runs of bytes that stand as they are go into the buffer in one append.
        const char *run = data;
        while (run < end && !needsEscape[static_cast<unsigned char>(*run)])
            ++run;
        if (run > data)
            m_buffer.append(data, run - data);
        if (run == end)
            break;
        const auto c = static_cast<unsigned char>(*run);
        data = run + 1;
        switch (c) {
        case '"': m_buffer.append("\\\"", 2); break;
        case '\\': m_buffer.append("\\\\", 2); break;
        case '/': m_buffer.append("\\/", 2); break;
        case '\b': m_buffer.append("\\b", 2); break;
        case '\f': m_buffer.append("\\f", 2); break;
        case '\n': m_buffer.append("\\n", 2); break;
        case '\r': m_buffer.append("\\r", 2); break;
        case '\t': m_buffer.append("\\t", 2); break;
        default: {
            const char escaped[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            m_buffer.append(escaped, 6);
        }
        }
    }
}

void JsonStreamWriter::stringValue(QStringView text)
{
    beforeValue();
    const QByteArray utf8 = text.toUtf8();
    m_buffer.append('"');
    appendEscaped(utf8.constData(), utf8.size());
    m_buffer.append('"');
    flushIfFull();
}

void JsonStreamWriter::integerValue(qint64 value)
{
    beforeValue();
    m_buffer.append(QByteArray::number(value));
}

void JsonStreamWriter::boolValue(bool value)
{
    beforeValue();
    m_buffer.append(value ? "true" : "false");
}

void JsonStreamWriter::base64Value(const QByteArray &bytes)
{
    beforeValue();
    m_buffer.append('"');
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    const unsigned char *const end = in + bytes.size();
    while (end - in >= 3) {
        // Each piece is written straight into the buffer's spare room: at most eight bytes for
        // every three read, when all four letters are escaped slashes.
        const qsizetype groups = std::min<qsizetype>((end - in) / 3, base64Piece / 3);
        const qsizetype start = m_buffer.size();
        // Each pair is copied as four bytes whatever its length, so the room counts eight bytes
        // per group; out then advances only by the pair's real length.
        m_buffer.resize(start + groups * 8 + 8);
        char *out = m_buffer.data() + start;
        for (qsizetype i = 0; i < groups; ++i, in += 3) {
            // For "Man", 0x4D 0x61 0x6E give 0x4D616E: high 12 bits 0x4D6 give "TW" and low 0x16E
            // give "Fu".
            const std::uint32_t triple = std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
            const Base64Pair &high = base64Pairs[triple >> 12];
            const Base64Pair &low = base64Pairs[triple & 0xFFF];
            std::memcpy(out, high.bytes, 4);
            out += high.length;
            std::memcpy(out, low.bytes, 4);
            out += low.length;
        }
        // Shrinks the buffer to the bytes actually written before a possible flush, so memory
        // stays bounded by one piece.
        m_buffer.resize(out - m_buffer.constData());
        flushIfFull();
    }
    if (in < end) {
        // The last one or two bytes, padded.
        const bool two = end - in == 2;
        // One byte 0x4D gives triple 0x4D0000, which becomes "TQ==".
        const std::uint32_t triple = std::uint32_t(in[0]) << 16 | (two ? std::uint32_t(in[1]) << 8 : 0);
        char letters[4] = {base64Letters[triple >> 18], base64Letters[(triple >> 12) & 0x3F],
                           two ? base64Letters[(triple >> 6) & 0x3F] : '=', '='};
        // Goes through appendEscaped so that a slash becomes "\/" as in the table.
        appendEscaped(letters, 4);
    }
    m_buffer.append('"');
    flushIfFull();
}

void JsonStreamWriter::flushIfFull()
{
    if (m_buffer.size() >= bufferLimit)
        flush();
}

bool JsonStreamWriter::flush()
{
    // After a failure nothing more is written, yet the buffer is still emptied below.
    if (!m_failed && !m_buffer.isEmpty()) {
        qsizetype written = 0;
        while (written < m_buffer.size()) {
            const qint64 n = m_device.write(m_buffer.constData() + written, m_buffer.size() - written);
            // Zero bytes written counts as failure; otherwise the loop could spin forever.
            if (n <= 0) {
                m_failed = true;
                m_errorString = m_device.errorString();
                break;
            }
            written += n;
        }
    }
    // Counted even when the write failed, since size() reports bytes made, not bytes delivered.
    m_flushed += m_buffer.size();
    m_buffer.resize(0); // keeps the allocation for the next piece
    return !m_failed;
}
