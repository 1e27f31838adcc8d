#include "backup/BackupDocumentReader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

using namespace Qt::Literals::StringLiterals;

bool isWhiteSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

BackupError invalidJsonAt(const QString &problem, qint64 offset)
{
    return BackupError::unreadable(u"it is not valid JSON (%1 at byte %2)."_s.arg(problem).arg(offset));
}

} // namespace

// The bytes of the source in order, with the offset of each.
class BackupDocumentReader::Cursor
{
public:
    explicit Cursor(const Source &source) : m_source(source) {}

    // The byte at the cursor; -1 at the end of the bytes, or when they could not be read.
    int peek()
    {
        if (p == end && !fill())
            return -1;
        return static_cast<unsigned char>(*p);
    }

    // Moves to the next piece once the cursor has reached the end of this one; false at the end
    // of the bytes, or when they could not be read.
    bool fill()
    {
        if (m_ended || m_failed)
            return false;
        m_pieceOffset += end - m_piece;
        m_piece = p = end = nullptr;
        const char *data = nullptr;
        std::size_t size = 0;
        if (!m_source(data, size, m_error)) {
            m_failed = true;
            return false;
        }
        if (size == 0) {
            m_ended = true;
            return false;
        }
        m_piece = p = data;
        end = data + size;
        return true;
    }

    qint64 offset() const { return m_pieceOffset + (p - m_piece); }
    bool failed() const { return m_failed; }
    QString error() const { return m_error; }

    void skipWhiteSpace()
    {
        while (isWhiteSpace(peek()))
            ++p;
    }

    // The bytes of the piece from the cursor on.
    const char *p = nullptr;
    const char *end = nullptr;

private:
    const Source &m_source;
    const char *m_piece = nullptr;
    qint64 m_pieceOffset = 0;
    bool m_ended = false;
    bool m_failed = false;
    QString m_error;
};

BackupDocumentReader::BackupDocumentReader(BackupDecoder::Thumbnails thumbnails, qint64 photographLimit)
    : m_thumbnails(thumbnails), m_photographLimit(photographLimit), m_parser(thumbnails, photographLimit)
{
}

std::optional<BackupError> BackupDocumentReader::checkEnds(qint64 size, const ReadAt &readAt)
{
    // A small file needs no more than its own size.
    const qint64 block = std::clamp<qint64>(size, 1, 64 * 1024);
    const std::unique_ptr<char[]> bytes(new char[std::size_t(block)]);
    char *buffer = bytes.get();
    QString error;
    const auto unreadable = [&] { return BackupError::fileSystem(error); };
    // The first byte that is not white space.
    qint64 first = -1;
    char firstByte = 0;
    for (qint64 offset = 0; offset < size && first < 0;) {
        const qint64 got = readAt(offset, buffer, std::min(block, size - offset), error);
        if (got <= 0)
            return unreadable();
        for (qint64 i = 0; i < got; ++i) {
            if (!isWhiteSpace(buffer[i])) {
                first = offset + i;
                firstByte = buffer[i];
                break;
            }
        }
        offset += got;
    }
    if (first < 0)
        return invalidJsonAt(u"there is no JSON value"_s, size);
    if (firstByte == 0 || !std::strchr("{[\"-0123456789tfn", firstByte))
        return invalidJsonAt(u"a JSON value cannot begin with this byte"_s, first);
    if (firstByte != '{')
        return std::nullopt;
    // The last byte that is not white space, read from the end backwards.
    for (qint64 end = size; end > first;) {
        const qint64 start = std::max(first, end - block);
        const qint64 got = readAt(start, buffer, end - start, error);
        if (got != end - start)
            return got < 0 ? unreadable() : BackupError::fileSystem(u"the file became shorter while it was read"_s);
        for (qint64 i = got - 1; i >= 0; --i) {
            if (isWhiteSpace(buffer[i]))
                continue;
            if (buffer[i] != '}')
                return invalidJsonAt(
                    u"the document is cut short or followed by other bytes: this byte is not the closing “}”"_s,
                    start + i);
            return std::nullopt;
        }
        end = start;
    }
    return std::nullopt;
}

std::optional<BackupDocument> BackupDocumentReader::read(const Source &source)
{
    Cursor cursor(source);
    cursor.skipWhiteSpace();
    if (cursor.peek() != '{') {
        // Any other value is read in full, so that invalid JSON is told apart.
        m_window.clear();
        if (!copyValue(cursor, false, {u"the document"}))
            return std::nullopt;
        m_window.countValue();
        if (atEnd(cursor))
            m_parser.otherDocument(m_window);
        return std::nullopt;
    }
    ++cursor.p;
    if (!readObject(cursor) || !m_parser.finishDocument() || !atEnd(cursor))
        return std::nullopt;
    return m_parser.takeDocument();
}

bool BackupDocumentReader::readObject(Cursor &cursor)
{
    cursor.skipWhiteSpace();
    if (cursor.peek() == '}') {
        ++cursor.p;
        return true;
    }
    for (;;) {
        if (cursor.peek() != '"')
            return syntaxFailure(cursor, u"a member’s name was expected"_s);
        m_window.clear();
        if (!copyValue(cursor, false, {u"a member’s name"}))
            return false;
        m_window.countValue();
        int member = -1;
        if (!m_parser.memberName(m_window, member))
            return false;
        cursor.skipWhiteSpace();
        if (cursor.peek() != ':')
            return syntaxFailure(cursor, u"a colon was expected"_s);
        ++cursor.p;
        cursor.skipWhiteSpace();
        const bool list = member == BackupRecordParser::images || member == BackupRecordParser::salons
                          || member == BackupRecordParser::entries;
        if (list && cursor.peek() == '[') {
            m_parser.listGiven(member);
            if (!readList(cursor, member))
                return false;
        } else {
            m_window.clear();
            if (!copyValue(cursor, false, {u"a value of the document"}))
                return false;
            m_window.countValue();
            if (!m_parser.memberValue(m_window, member))
                return false;
        }
        cursor.skipWhiteSpace();
        const int c = cursor.peek();
        if (c == '}') {
            ++cursor.p;
            return true;
        }
        if (c != ',')
            return syntaxFailure(cursor, u"a comma or the closing “}” was expected"_s);
        ++cursor.p;
        cursor.skipWhiteSpace();
    }
}

bool BackupDocumentReader::readList(Cursor &cursor, int list)
{
    ++cursor.p;
    cursor.skipWhiteSpace();
    if (cursor.peek() == ']') {
        ++cursor.p;
        return true;
    }
    m_window.clear();
    qsizetype number = 0;
    for (;;) {
        ++number;
        if (!copyValue(cursor, list == BackupRecordParser::images, {{}, list, number}))
            return false;
        m_window.countValue();
        cursor.skipWhiteSpace();
        const int c = cursor.peek();
        if (c == ']') {
            ++cursor.p;
            return m_parser.records(m_window, list);
        }
        if (c != ',')
            return syntaxFailure(cursor, u"a comma or the closing “]” was expected"_s);
        // A window that is full enough is read; the next one begins with the next record.
        if (m_window.textSize() >= windowSize) {
            if (!m_parser.records(m_window, list))
                return false;
            m_window.clear();
        } else {
            m_window.append(cursor.p, 1, cursor.offset());
        }
        ++cursor.p;
        cursor.skipWhiteSpace();
    }
}

// Copies one JSON value, from the cursor to its last byte, into the window. The value is only
// delimited here, by its strings and brackets; the parser checks it. With `photographs`, the
// value is an image record: the text of the string under the member name "thumbnailData" in its
// object is decoded as it is read and stands in the window as an empty string.
bool BackupDocumentReader::copyValue(Cursor &cursor, bool photographs, const ValueName &name)
{
    static constexpr std::string_view photographName = "thumbnailData";
    // What comes next in the object one level down (the record's own members).
    enum class Expecting { name, colon, value, comma };
    const std::size_t start = m_window.size();
    qint64 depth = 0;
    bool inString = false;
    bool escaped = false;
    bool scalar = false;
    bool recordIsObject = false;
    Expecting expecting = Expecting::comma;
    // The member name being read, compared byte by byte with photographName.
    bool inName = false;
    std::size_t nameLength = 0;
    bool nameMatches = false;
    bool photographNext = false;

    const char *run = cursor.p;
    qint64 runOffset = cursor.offset();
    // Copies the bytes read since the last copy into the window.
    const auto copyRun = [&] {
        m_window.append(run, std::size_t(cursor.p - run), runOffset);
        if (m_window.size() - start > maximumValueSize) {
            return m_parser.fail(BackupError::unreadable(
                u"%1 is larger than the %2 MB of text, photographs apart, that a backup may give one record or value."_s
                    .arg(name.toString())
                    .arg(maximumValueSize >> 20)));
        }
        return true;
    };
    const auto endsHere = [&] { return copyRun(); };
    const auto endsAfterThisByte = [&] {
        ++cursor.p;
        return copyRun();
    };

    for (;;) {
        if (cursor.p == cursor.end) {
            if (!copyRun())
                return false;
            if (!cursor.fill()) {
                if (depth == 0 && scalar)
                    return true;
                return syntaxFailure(cursor, u"the document is cut short"_s);
            }
            run = cursor.p;
            runOffset = cursor.offset();
            continue;
        }
        const char c = *cursor.p;
        if (inString) {
            if (inName) {
                // Every byte of the raw name counts, a backslash too: an escaped name is read
                // by the parser as it stands.
                if (escaped || c != '"') {
                    nameMatches = nameMatches && nameLength < photographName.size() && c == photographName[nameLength];
                    ++nameLength;
                }
            }
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
                if (depth == 0)
                    return endsAfterThisByte();
                if (inName) {
                    inName = false;
                    photographNext = nameMatches && nameLength == photographName.size();
                    expecting = Expecting::colon;
                }
            }
            ++cursor.p;
            continue;
        }
        if (depth == 0 && scalar) {
            // A number or literal ends at the first byte that cannot be part of it.
            if (isWhiteSpace(c) || std::strchr(",]}\"{[:", c))
                return endsHere();
            ++cursor.p;
            continue;
        }
        switch (c) {
        case '"':
            if (photographs && depth == 1 && expecting == Expecting::value && photographNext) {
                if (!copyRun() || !copyPhotograph(cursor))
                    return false;
                run = cursor.p;
                runOffset = cursor.offset();
                expecting = Expecting::comma;
                continue;
            }
            inString = true;
            if (depth == 1 && recordIsObject) {
                if (expecting == Expecting::name) {
                    inName = true;
                    nameLength = 0;
                    nameMatches = true;
                } else if (expecting == Expecting::value) {
                    expecting = Expecting::comma;
                }
            }
            break;
        case '{':
        case '[':
            ++depth;
            if (depth == 1) {
                recordIsObject = c == '{';
                expecting = recordIsObject ? Expecting::name : Expecting::comma;
            } else if (depth == 2 && expecting == Expecting::value) {
                expecting = Expecting::comma;
            }
            break;
        case '}':
        case ']':
            if (depth == 0)
                return syntaxFailure(cursor, u"a value was expected"_s);
            --depth;
            if (depth == 0)
                return endsAfterThisByte();
            if (depth == 1)
                expecting = Expecting::comma;
            break;
        case ',':
            if (depth == 0)
                return syntaxFailure(cursor, u"a value was expected"_s);
            if (depth == 1) {
                expecting = Expecting::name;
                photographNext = false;
            }
            break;
        case ':':
            if (depth == 0)
                return syntaxFailure(cursor, u"a value was expected"_s);
            if (depth == 1 && expecting == Expecting::colon)
                expecting = Expecting::value;
            break;
        default:
            if (depth == 0)
                scalar = true;
            else if (depth == 1 && expecting == Expecting::value && !isWhiteSpace(c))
                expecting = Expecting::comma;
            break;
        }
        ++cursor.p;
    }
}

// Decodes (or checks) the photograph whose opening quote is at the cursor, up to its closing
// quote, and puts an empty string in its place in the window.
bool BackupDocumentReader::copyPhotograph(Cursor &cursor)
{
    const qint64 quote = cursor.offset();
    ++cursor.p;
    ExcisedPhotograph photograph;
    photograph.textOffset = quote + 1;
    Base64Decoder decoder(m_thumbnails == BackupDecoder::Thumbnails::keep, m_photographLimit);
    while (!decoder.finished()) {
        if (cursor.p == cursor.end && !cursor.fill())
            return syntaxFailure(cursor, u"the document is cut short"_s);
        cursor.p += decoder.feed(cursor.p, std::size_t(cursor.end - cursor.p));
    }
    photograph.textLength = cursor.offset() - photograph.textOffset - 1;
    photograph.outcome = decoder.outcome();
    if (decoder.problemOffset() >= 0)
        photograph.problemOffset = photograph.textOffset + decoder.problemOffset();
    photograph.bytes = decoder.takeBytes();
    m_window.appendPhotograph(quote, std::move(photograph));
    return true;
}

QString BackupDocumentReader::ValueName::toString() const
{
    return number == 0 ? text.toString() : BackupRecordParser::recordName(list, number);
}

bool BackupDocumentReader::atEnd(Cursor &cursor)
{
    cursor.skipWhiteSpace();
    if (cursor.peek() == -1 && !cursor.failed())
        return true;
    return syntaxFailure(cursor, u"other bytes follow the document"_s);
}

bool BackupDocumentReader::syntaxFailure(Cursor &cursor, const QString &problem)
{
    if (cursor.failed()) {
        m_sourceError = cursor.error();
        return false;
    }
    return m_parser.fail(invalidJsonAt(problem, cursor.offset()));
}
