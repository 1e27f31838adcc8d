#include "formats/JsonStreamWriter.h"

namespace {

constexpr qsizetype bufferLimit = 1 << 16;
// A multiple of 3, so that every piece but the last encodes without padding.
constexpr qsizetype base64Piece = 3 * (1 << 14);

} // namespace

JsonStreamWriter::JsonStreamWriter(QIODevice &device) : m_device(device)
{
    m_buffer.reserve(bufferLimit + 1024);
}

void JsonStreamWriter::newLine(qsizetype depth)
{
    m_buffer.append('\n');
    m_buffer.append(depth * 2, ' ');
}

void JsonStreamWriter::beforeValue()
{
    if (m_stack.isEmpty())
        return;
    Level &level = m_stack.last();
    if (level.isObject)
        return; // the key has placed the value
    if (level.count > 0)
        m_buffer.append(',');
    newLine(m_stack.size());
    ++level.count;
}

void JsonStreamWriter::key(QLatin1StringView name)
{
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
    const Level level = m_stack.takeLast();
    if (level.count > 0)
        newLine(m_stack.size());
    m_buffer.append('}');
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

void JsonStreamWriter::appendEscaped(const char *data, qsizetype size)
{
    static const char hex[] = "0123456789abcdef";
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        switch (c) {
        case '"': m_buffer.append("\\\""); break;
        case '\\': m_buffer.append("\\\\"); break;
        case '/': m_buffer.append("\\/"); break;
        case '\b': m_buffer.append("\\b"); break;
        case '\f': m_buffer.append("\\f"); break;
        case '\n': m_buffer.append("\\n"); break;
        case '\r': m_buffer.append("\\r"); break;
        case '\t': m_buffer.append("\\t"); break;
        default:
            if (c < 0x20) {
                m_buffer.append("\\u00");
                m_buffer.append(hex[c >> 4]);
                m_buffer.append(hex[c & 0xF]);
            } else {
                m_buffer.append(char(c));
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
    for (qsizetype offset = 0; offset < bytes.size(); offset += base64Piece) {
        const qsizetype length = std::min(base64Piece, bytes.size() - offset);
        const QByteArray piece = QByteArray::fromRawData(bytes.constData() + offset, length).toBase64();
        appendEscaped(piece.constData(), piece.size());
        flushIfFull();
    }
    m_buffer.append('"');
}

void JsonStreamWriter::flushIfFull()
{
    if (m_buffer.size() >= bufferLimit)
        flush();
}

bool JsonStreamWriter::flush()
{
    if (!m_failed && !m_buffer.isEmpty()) {
        qsizetype written = 0;
        while (written < m_buffer.size()) {
            const qint64 n = m_device.write(m_buffer.constData() + written, m_buffer.size() - written);
            if (n <= 0) {
                m_failed = true;
                m_errorString = m_device.errorString();
                break;
            }
            written += n;
        }
    }
    m_buffer.clear();
    return !m_failed;
}
