/*
 * Opens an .xlsx package through the ZIP layer and reads it within bounds. The package
 * relationships name the workbook parts. Relationship parts and workbook parts are read whole and
 * parsed with pugixml, while worksheets and the shared-string table are inflated in pieces and
 * parsed as they arrive by StreamPartParser, behind a MarkupGuard. Each part read counts against
 * limits shared by the whole reader (inflated bytes and the counts of relationships, sheets, rows,
 * cells and XML nodes), so several parts cannot together pass what one workbook may hold. A reader
 * comes only from open(), which fails unless a workbook part is found; worksheets(),
 * readSharedStrings(), readWorksheetRows() and sharedStringText() then read from it.
 */
#include "formats/XLSXWorkbookReader.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>
#include <cstring>
#include <pugixml.hpp>

#include "formats/ZipArchive.h"
#include "platform/BusyIndicator.h"
#include "platform/TextUnits.h"

namespace {

// The largest row and column a worksheet can have; references beyond them are no references.
constexpr qint64 maximumRow = 1048576;
constexpr qint64 maximumColumn = XLSXWorkbookReader::maximumColumnCount;

QString quoted(const QString &text)
{
    // Wraps the text in curly double quotation marks, as the error descriptions show part and file
    // names.
    return QStringLiteral("\u201C%1\u201D").arg(text);
}

void setError(XLSXReaderError *error, const QString &description)
{
    // A null error pointer means the caller wants only the failure, not its description.
    if (error)
        *error = XLSXReaderError(description);
}

const char *localName(const char *name)
{
    // Drops a namespace prefix, so "x:row" and "row" both give "row".
    const char *colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool isElement(const pugi::xml_node &node, const char *name)
{
    return node.type() == pugi::node_element && std::strcmp(localName(node.name()), name) == 0;
}

pugi::xml_node firstChild(const pugi::xml_node &node, const char *name)
{
    // Matches by local name, so the first child with any prefix counts; a null node comes back
    // when none does.
    for (pugi::xml_node child : node.children()) {
        if (isElement(child, name))
            return child;
    }
    return {};
}

std::optional<QString> attributeText(const pugi::xml_node &node, const char *name)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return std::nullopt;
    return QString::fromUtf8(attribute.value());
}

// The relationship identifier of an element, written with the relationships namespace's prefix
// (r:id in the usual case, whatever the prefix is called).
std::optional<QString> relationshipID(const pugi::xml_node &node)
{
    for (pugi::xml_attribute attribute : node.attributes()) {
        const char *name = attribute.name();
        // Any prefixed attribute whose local name is id counts, so the match does not depend on
        // the prefix chosen.
        if (std::strchr(name, ':') && std::strcmp(localName(name), "id") == 0)
            return QString::fromUtf8(attribute.value());
    }
    return std::nullopt;
}

bool relationshipTypeIs(const QString &type, QStringView kind)
{
    // Compares only the type's last path segment, so a type ending in "/worksheet" matches the
    // kind "worksheet" whatever precedes it.
    return type.endsWith(u'/' + kind.toString());
}

// Resolves a relationship target against the part the relationship belongs to ("" for the
// package itself) into a package path without a leading slash.
QString resolvedTarget(const QString &sourcePartPath, const QString &target)
{
    // Targets are percent-decoded first. An absolute target ignores the source part; a relative
    // one is joined to the source part's folder.
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    QString combined;
    if (decoded.startsWith(u'/')) {
        combined = decoded;
    } else {
        const qsizetype slash = sourcePartPath.lastIndexOf(u'/');
        combined = (slash >= 0 ? sourcePartPath.left(slash + 1) : QString()) + decoded;
    }
    QStringList segments;
    for (const QString &segment : combined.split(u'/', Qt::SkipEmptyParts)) {
        // ".." removes the previous segment and "." is dropped; ".." above the package root is
        // ignored. From "xl/workbook.xml", "worksheets/sheet1.xml" gives
        // "xl/worksheets/sheet1.xml" and "../docProps/app.xml" gives "docProps/app.xml".
        if (segment == u"..") {
            if (!segments.isEmpty())
                segments.removeLast();
        } else if (segment != u".") {
            segments.append(segment);
        }
    }
    return segments.join(u'/');
}

QString relationshipsPath(const QString &partPath)
{
    const qsizetype slash = partPath.lastIndexOf(u'/');
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a path without a slash gets "_rels/"
    // in front of it.
    return partPath.left(slash + 1) + QStringLiteral("_rels/") + partPath.mid(slash + 1) + QStringLiteral(".rels");
}

std::optional<qint64> positiveNumber(QStringView digits, qint64 maximum)
{
    // At most seven plain digits are accepted, which keeps the number far from overflow and is
    // enough for the largest row; signs and spaces are refused.
    if (digits.isEmpty() || digits.size() > 7)
        return std::nullopt;
    qint64 number = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
    }
    // Zero, and anything above the given maximum, is no number.
    if (number < 1 || number > maximum)
        return std::nullopt;
    return number;
}

qint64 columnNumber(QStringView letters)
{
    qint64 number = 0;
    // Letters of either case count alike: "ab" and "AB" both give 1*26+2 = 28. The caller limits
    // how many letters come in.
    for (QChar c : letters)
        number = number * 26 + (c.toUpper().unicode() - u'A' + 1);
    return number;
}

QString columnLetters(qint64 number)
{
    QString letters;
    while (number > 0) {
        // Bijective base 26 with no zero digit: 28 becomes 27, giving 'B' and then 1, which
        // becomes 0 and gives 'A', so "AB".
        --number;
        letters.prepend(QChar(u'A' + int(number % 26)));
        number /= 26;
    }
    return letters;
}

struct CellReference {
    enum class Kind {
        none,         // no reference, or not one: the cell follows the previous one
        cell,         // a cell of the worksheet
        beyondColumns // letters and a row number, but the letters name no column of a worksheet
    };
    Kind kind = Kind::none;
    qint64 column = 0;
    qint64 row = 0;
};

CellReference parsedReference(QStringView reference)
{
    qsizetype letters = 0;
    while (letters < reference.size()) {
        const QChar c = reference.at(letters);
        // Only ASCII letters start a reference, so "$A$1" has no letters and counts as no
        // reference.
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            break;
        ++letters;
    }
    const auto row = positiveNumber(reference.mid(letters), maximumRow);
    // A missing, zero or too large row, or no letters, leaves the kind at none, so the cell takes
    // the column after the previous one.
    if (letters == 0 || !row)
        return {};
    // More than three letters, or letters past the last column, are reported separately so the
    // reader can refuse the cell instead of guessing its place.
    if (letters > 3 || columnNumber(reference.left(letters)) > maximumColumn)
        return {CellReference::Kind::beyondColumns, 0, *row};
    return {CellReference::Kind::cell, columnNumber(reference.left(letters)), *row};
}

// A count as the descriptions write it, with thousands separated by commas ("16,384").
QString figure(qint64 number)
{
    // A fixed English locale keeps the separators the same whatever the system's locale is.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(number);
}

// Goes over the bytes of a streamed part before Qt's parser takes them in, to refuse what that
// parser would spend long on before handing anything over: an element with more attributes than
// XLSXWorkbookReader::maximumAttributeCount (it compares every pair of an element's attributes), a
// document type declaration (whose attribute defaults it would add to every element), and a part
// not encoded in UTF-8 (in which these bytes would not be the markup the parser reads). It follows
// only where tags, quoted values, comments, CDATA sections and processing instructions begin and
// end; whether the part is well-formed is the parser's to judge.
class MarkupGuard
{
public:
    // Each finding other than none makes the caller refuse the part before the parser sees the
    // piece.
    enum class Finding { none, tooManyAttributes, documentType, notUTF8 };

    // State is held in members between calls, so a tag, quoted value or comment split across two
    // pieces is followed on in the next one.
    Finding scan(QByteArrayView piece)
    {
        for (const char c : piece) {
            // A NUL byte never appears in UTF-8 markup but does in UTF-16 text of ASCII
            // characters, so it counts as a wrong encoding.
            if (c == '\0')
                return Finding::notUTF8;
            // While the opening is still being judged, every byte is collected for judgeOpening().
            if (m_start) {
                m_opening.append(c);
                if (const Finding finding = judgeOpening(); finding != Finding::none)
                    return finding;
            }
            switch (m_state) {
            case State::text:
                if (c == '<')
                    m_state = State::open;
                break;
            case State::open:
                // The byte after "<" picks what follows: "<!" a comment, CDATA or declaration,
                // "<?" an instruction, anything else a tag, whose attribute count starts again
                // here.
                m_attributes = 0;
                m_state = c == '!' ? State::bang : c == '?' ? State::instruction : State::tag;
                m_run = 0;
                m_bang.clear();
                break;
            case State::bang:
                // Bytes after "<!" are gathered while they could still become "--" or "[CDATA[";
                // as soon as they can become neither, as with "<!DOCTYPE", the part is refused.
                m_bang.append(c);
                if (m_bang == "--") {
                    m_state = State::comment;
                } else if (m_bang == "[CDATA[") {
                    m_state = State::cdata;
                } else if (!QByteArrayView("--").startsWith(m_bang) && !QByteArrayView("[CDATA[").startsWith(m_bang)) {
                    return Finding::documentType;
                }
                break;
            case State::tag:
                // Quoted values are skipped, so "=" or ">" inside an attribute value is neither
                // counted nor taken as the end of the tag.
                if (c == '"' || c == '\'') {
                    m_quote = c;
                    m_state = State::quoted;
                } else if (c == '=') {
                    // Each "=" outside quotes counts as one attribute of the tag.
                    if (++m_attributes > XLSXWorkbookReader::maximumAttributeCount)
                        return Finding::tooManyAttributes;
                } else if (c == '>') {
                    m_state = State::text;
                }
                break;
            case State::quoted:
                if (c == m_quote)
                    m_state = State::tag;
                break;
            case State::comment:
                // "-->" ends it.
                if (c == '>' && m_run >= 2)
                    m_state = State::text;
                // m_run counts the "-" bytes just before this one; a ">" after two or more closes
                // the comment.
                m_run = c == '-' ? m_run + 1 : 0;
                break;
            case State::cdata:
                // "]]>" ends it.
                if (c == '>' && m_run >= 2)
                    m_state = State::text;
                // Same rule with "]": a ">" after two or more closes the CDATA section.
                m_run = c == ']' ? m_run + 1 : 0;
                break;
            case State::instruction:
                // "?>" ends it.
                if (c == '>' && m_run >= 1)
                    m_state = State::text;
                // Only the byte just before matters here: "?" followed by ">" ends the
                // instruction.
                m_run = c == '?' ? 1 : 0;
                break;
            }
        }
        return Finding::none;
    }

private:
    enum class State { text, open, bang, tag, quoted, comment, cdata, instruction };

    // The part's opening: after a byte-order mark, an XML declaration that ends within its first
    // bytes and names no encoding but UTF-8, if it has one.
    Finding judgeOpening()
    {
        // The declaration must close within this many bytes of the part's start, counting a
        // byte-order mark.
        static constexpr qsizetype openingLength = 512;
        QByteArrayView opening(m_opening);
        // A UTF-8 byte-order mark is skipped before the declaration is looked for.
        if (opening.startsWith("\xEF\xBB\xBF"))
            opening = opening.sliced(3);
        // Fewer than five bytes that could still begin "<?xml": wait for more.
        if (opening.size() < 5 && QByteArrayView("<?xml").startsWith(opening))
            return Finding::none;
        if (!opening.startsWith("<?xml")) {
            // A part without a declaration is UTF-8 by default, so judging stops without a
            // finding.
            m_start = false;
            return Finding::none;
        }
        const qsizetype end = opening.indexOf("?>");
        if (end < 0)
            return m_opening.size() < openingLength ? Finding::none : Finding::notUTF8;
        m_start = false;
        static const QRegularExpression encoding(QStringLiteral("\\bencoding\\s*=\\s*[\"']([^\"']*)[\"']"));
        const QRegularExpressionMatch named = encoding.match(QString::fromLatin1(opening.first(end)));
        // A declaration naming no encoding also means UTF-8.
        if (!named.hasMatch())
            return Finding::none;
        const QString name = named.captured(1);
        // Both spellings are accepted in any letter case; any other name is refused.
        return name.compare(u"UTF-8", Qt::CaseInsensitive) == 0 || name.compare(u"UTF8", Qt::CaseInsensitive) == 0
                   ? Finding::none
                   : Finding::notUTF8;
    }

    State m_state = State::text;
    bool m_start = true;
    QByteArray m_opening;
    QByteArray m_bang;
    char m_quote = 0;
    int m_run = 0;
    qint64 m_attributes = 0;
};

} // namespace

// Reads a streamed part as it is inflated, with Qt's pull parser: a worksheet, handing over each
// row once its end tag is read, or the shared-string table, handing over each item. It keeps to
// what the element tree of the part holds: in a worksheet, the first sheet data element under the
// root, its row elements, their cell elements and the value, inline string and formula of each
// cell; in the table, the items under the root and the text and runs of each. Elements are
// matched by local name; anything else is passed over with its text. A text is built as an
// element tree would hold it: the character data and CDATA sections directly inside the element,
// a run of white space only kept when it is the element's only content.
//
// The text limits are counted as the texts arrive. Qt's parser holds a whole tag or run of text
// before handing it over, so the characters it has taken in since the last thing it handed over
// are bounded as well (markupCharacters). Every node the parser hands over, and every row and cell,
// is counted against the reader's count limits, with what the parts read before counted.
class XLSXWorkbookReader::StreamPartParser
{
public:
    enum class Part { worksheet, sharedStrings };

    StreamPartParser(Part part, const QString &archiveName, const QString &partPath,
                     const XLSXWorkbookReader::TextLimits &limits,
                     const XLSXWorkbookReader::CountLimits &countLimits, XLSXWorkbookReader::Counts &counts)
        : m_part(part), m_archiveName(archiveName), m_partPath(partPath), m_limits(limits),
          m_countLimits(countLimits), m_counts(counts)
    {
        // Names are matched by local name in childContext, with no namespace resolution, so any
        // prefix works.
        m_xml.setNamespaceProcessing(false);
    }

    // Who takes the rows of a worksheet: false ends the reading there.
    void setRowHandler(const std::function<bool(XLSXWorksheetRow &&)> *onRow) { m_onRow = onRow; }
    // Who takes the items of the table.
    void setItemHandler(std::function<void(QString &&)> onItem) { m_onItem = std::move(onItem); }

    enum class Outcome { needMore, finished, failed };

    // Parses the next piece of the part.
    Outcome add(QByteArrayView piece)
    {
        // The guard sees each piece before the parser does, so a refused piece never reaches Qt's
        // parser.
        switch (m_guard.scan(piece)) {
        case MarkupGuard::Finding::none: break;
        case MarkupGuard::Finding::tooManyAttributes:
            refuse(QStringLiteral("it has an element of more than %1 attributes, the most Velorine reads on one "
                                  "element")
                       .arg(XLSXWorkbookReader::maximumAttributeCount));
            return Outcome::failed;
        case MarkupGuard::Finding::documentType:
            refuse(QStringLiteral("it holds a document type declaration, which no workbook part has"));
            return Outcome::failed;
        case MarkupGuard::Finding::notUTF8:
            refuse(QStringLiteral("it is not encoded in UTF-8, the encoding of workbook parts Velorine reads"));
            return Outcome::failed;
        }
        // m_recent keeps the previous piece and this one, and m_recentStart the offset of their
        // first byte, so fail() can quote the XML near an error even at a piece boundary.
        m_recent = m_latest + QByteArray(piece.data(), piece.size());
        m_recentStart = m_fed - m_latest.size();
        m_latest = QByteArray(piece.data(), piece.size());
        m_fed += piece.size();
        // m_latest is kept as a member, so its bytes stay held after the parser has taken them in.
        m_xml.addData(m_latest);
        const Outcome outcome = parse();
        // Only while more input is awaited: characters the parser has taken in without handing
        // anything over mean a tag or text still open, bounded by markupCharacters.
        if (outcome == Outcome::needMore &&
            m_xml.characterOffset() - m_handedOver > m_limits.markupCharacters) {
            refuse(
                QStringLiteral("it holds a tag or a run of text longer than %1 characters, the most Velorine "
                               "reads at once")
                    .arg(figure(m_limits.markupCharacters)));
            return Outcome::failed;
        }
        return outcome;
    }

    // The part has ended: the document must have ended with it.
    Outcome finish()
    {
        // The parse only finishes on the end of the document or on an early stop; anything else at
        // the part's end is an error.
        if (m_finished)
            return Outcome::finished;
        // When the parser reports no error of its own, a premature end is given as the reason.
        fail(m_xml.errorString().isEmpty() ? QStringLiteral("Premature end of document.")
                                           : m_xml.errorString());
        return Outcome::failed;
    }

    const QString &errorDescription() const { return m_error; }

private:
    enum class Context {
        other,
        root,
        sheetData,
        row,
        cell,
        value,
        inlineString, // a cell's inline string, or an item of the table
        text,
        run,
        runText,
        formula
    };

    struct Segment {
        QString text;
        bool cdata = false;
    };

    Outcome parse()
    {
        for (;;) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            // Invalid tokens are not counted, since they only mean the parser needs more input or
            // has failed.
            if (token != QXmlStreamReader::Invalid) {
                m_handedOver = m_xml.characterOffset();
                // An element's attributes are nodes of their own.
                m_counts.streamedNodes += token == QXmlStreamReader::StartElement ? m_xml.attributes().size() : 0;
                if (++m_counts.streamedNodes > m_countLimits.streamedNodes) {
                    refuse(QStringLiteral("with the parts read before it, it holds more than %1 XML elements, "
                                          "attributes and texts, more markup than spreadsheet applications "
                                          "write around the rows, cells and shared strings Velorine reads from "
                                          "one workbook")
                               .arg(figure(m_countLimits.streamedNodes)));
                    return Outcome::failed;
                }
            }
            switch (token) {
            case QXmlStreamReader::Invalid:
                // A premature end only means the bytes read so far end inside the document; the
                // next piece continues it.
                if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                    return Outcome::needMore;
                fail(m_xml.errorString());
                return Outcome::failed;
            case QXmlStreamReader::EndDocument: m_finished = true; return Outcome::finished;
            case QXmlStreamReader::StartElement:
                m_lastTokenWasText = false;
                if (!startElement())
                    return Outcome::failed;
                break;
            case QXmlStreamReader::EndElement:
                m_lastTokenWasText = false;
                // An end element that ends the reading, through the end of sheet data or a
                // declined row, reports finished, so the caller stops feeding pieces.
                if (!endElement())
                    return Outcome::finished;
                break;
            case QXmlStreamReader::Characters:
                if (!characters())
                    return Outcome::failed;
                break;
            // Any other token, such as a comment or an instruction, breaks a run of text, so the
            // text around it is kept in separate segments.
            default: m_lastTokenWasText = false; break;
            }
        }
    }

    Context childContext(QStringView name) const
    {
        // An element is recognized only where its parent's context expects it; everything else
        // becomes other, and so do all of its descendants.
        const Context parent = m_stack.isEmpty() ? Context::other : m_stack.constLast();
        switch (parent) {
        case Context::root:
            if (m_part == Part::sharedStrings)
                return name == u"si" ? Context::inlineString : Context::other;
            // Only the first sheetData is read; a later one is passed over with its contents.
            return name == u"sheetData" && !m_sheetDataSeen ? Context::sheetData : Context::other;
        case Context::sheetData: return name == u"row" ? Context::row : Context::other;
        case Context::row: return name == u"c" ? Context::cell : Context::other;
        case Context::cell:
            if (name == u"v")
                return Context::value;
            if (name == u"is")
                return Context::inlineString;
            return name == u"f" ? Context::formula : Context::other;
        case Context::inlineString:
            if (name == u"t")
                return Context::text;
            return name == u"r" ? Context::run : Context::other;
        case Context::run: return name == u"t" ? Context::runText : Context::other;
        default: return Context::other;
        }
    }

    static QStringView localName(QStringView name)
    {
        const qsizetype colon = name.lastIndexOf(u':');
        return colon >= 0 ? name.mid(colon + 1) : name;
    }

    bool startElement()
    {
        const QStringView name = localName(m_xml.name());
        // The first element must be the part's root; the worksheet and table roots are expected by
        // local name.
        if (!m_rootSeen) {
            m_rootSeen = true;
            const QStringView rootName = m_part == Part::worksheet ? u"worksheet" : u"sst";
            if (name != rootName) {
                m_error = QStringLiteral("Velorine could not read %1 in %2: its root element is not %3.")
                              .arg(quoted(m_partPath), quoted(m_archiveName), quoted(rootName.toString()));
                return false;
            }
            m_stack.append(Context::root);
            return true;
        }
        // The depth is checked before the element is pushed, so the stack never grows past the
        // maximum.
        if (m_stack.size() >= XLSXWorkbookReader::maximumElementDepth) {
            refuse(QStringLiteral("its elements are nested more than %1 deep")
                       .arg(XLSXWorkbookReader::maximumElementDepth));
            return false;
        }
        // An element inside a value, formula or text means that element has content besides its
        // text, so white space is no longer kept as its only content.
        if (isTextContext(m_stack.constLast()))
            ++m_childElements;
        const Context context = childContext(name);
        const QXmlStreamAttributes attributes =
            context == Context::row || context == Context::cell ? m_xml.attributes() : QXmlStreamAttributes();
        switch (context) {
        case Context::sheetData: m_sheetDataSeen = true; break;
        case Context::row: {
            // Rows are counted across every worksheet the reader has parsed.
            if (++m_counts.rows > m_countLimits.rows) {
                refuse(QStringLiteral("with the worksheets read before it, it holds more than %1 rows, the most "
                                      "Velorine reads from one workbook")
                           .arg(figure(m_countLimits.rows)));
                return false;
            }
            m_row = XLSXWorksheetRow();
            const auto number = positiveNumber(attributes.value(QLatin1String("r")), maximumRow);
            // A row without a usable r attribute follows the previous row: after row 4, it becomes
            // row 5.
            m_row.number = number ? *number : m_previousRow + 1;
            m_previousRow = m_row.number;
            // Column numbering restarts with each row, so a first cell without a reference lands
            // in column A.
            m_previousColumn = 0;
            m_rowCharacters = 0;
            break;
        }
        case Context::cell:
            if (!startCell(attributes))
                return false;
            break;
        case Context::inlineString:
            // The text is cleared for each inline string or table item, so runs from a previous
            // item never leak in.
            m_inlineText.clear();
            if (m_part == Part::sharedStrings) {
                // Items are counted before they are added, so at most sharedStringCount items are
                // accepted.
                if (m_items >= m_limits.sharedStringCount) {
                    refuse(
                        QStringLiteral("it has more than %1 shared strings, the most Velorine reads from one "
                                       "workbook")
                            .arg(figure(m_limits.sharedStringCount)));
                    return false;
                }
                ++m_items;
                // For the table, the per-cell character count serves as the per-item count.
                m_cellCharacters = 0;
            }
            break;
        case Context::value:
        case Context::formula:
        case Context::text:
        case Context::runText:
            // Each text-bearing element starts with no segments and no child elements.
            m_segments.clear();
            m_childElements = 0;
            break;
        default: break;
        }
        // Every element is pushed, other ones included, so endElement always pops the context that
        // belongs to it.
        m_stack.append(context);
        return true;
    }

    bool startCell(const QXmlStreamAttributes &attributes)
    {
        // Cells are counted across every worksheet the reader has parsed.
        if (++m_counts.cells > m_countLimits.cells) {
            refuse(QStringLiteral("with the worksheets read before it, it holds more than %1 cells, the most "
                                  "Velorine reads from one workbook")
                       .arg(figure(m_countLimits.cells)));
            return false;
        }
        // A row cannot hold more cells than a worksheet has columns, whatever references they
        // carry.
        if (m_row.cells.size() >= maximumColumn) {
            refuse(QStringLiteral("its row %1 has more than %2 cells, one for each column of a worksheet")
                       .arg(m_row.number)
                       .arg(figure(maximumColumn)));
            return false;
        }
        const QStringView written = attributes.value(QLatin1String("r"));
        const CellReference reference = parsedReference(written);
        if (reference.kind == CellReference::Kind::beyondColumns) {
            // An overlong reference is cut to 16 characters with an ellipsis for the message.
            const QString shown =
                written.size() > 16 ? written.left(16).toString() + u'\u2026' : written.toString();
            refuse(QStringLiteral("its cell %1 lies beyond column XFD, the last column of a worksheet")
                       .arg(quoted(shown)));
            return false;
        }
        const qint64 column =
            reference.kind == CellReference::Kind::cell ? reference.column : m_previousColumn + 1;
        if (column > maximumColumn) {
            refuse(QStringLiteral("its row %1 has a cell after column XFD, the last column of a worksheet")
                       .arg(m_row.number));
            return false;
        }
        m_previousColumn = column;
        m_cell = XLSXWorksheetCell();
        m_cell.column = columnLetters(column);
        // A cell's row comes from its own reference when it has one; otherwise it takes the
        // enclosing row's number.
        m_cell.rowNumber = reference.kind == CellReference::Kind::cell ? reference.row : m_row.number;
        m_cellCharacters = 0;
        // The type and the style are no part of the cell's text, but the row holds them.
        if (attributes.hasAttribute(QLatin1String("t"))) {
            m_cell.type = attributes.value(QLatin1String("t")).toString();
            // The type and style characters count toward the row's total, though not toward the
            // cell's.
            if (!countRowText(TextUnits::codePointCount(m_cell.type)))
                return false;
        } else {
            // A cell without a t attribute is taken as a number cell, "n".
            m_cell.type = QStringLiteral("n");
        }
        if (attributes.hasAttribute(QLatin1String("s"))) {
            m_cell.style = attributes.value(QLatin1String("s")).toString();
            if (!countRowText(TextUnits::codePointCount(*m_cell.style)))
                return false;
        }
        return true;
    }

    // False when the reading ends here: the sheet data is over, or the row was declined.
    bool endElement()
    {
        // An end element with no context left on the stack is ignored.
        if (m_stack.isEmpty())
            return true;
        const Context context = m_stack.takeLast();
        switch (context) {
        case Context::value: m_cell.value = collectedText(); break;
        case Context::formula: m_cell.formula = collectedText(); break;
        case Context::text:
        case Context::runText: m_inlineText += collectedText(); break;
        case Context::inlineString:
            // A table item goes to the item handler at once; a cell's inline string is stored on
            // the cell until the row is handed over.
            if (m_part == Part::sharedStrings)
                m_onItem(std::move(m_inlineText));
            else
                m_cell.inlineString = m_inlineText;
            m_inlineText = QString();
            break;
        // The cell joins its row only at its end tag, once its value, formula and inline string
        // have all been collected.
        case Context::cell: m_row.cells.append(std::move(m_cell)); break;
        case Context::row:
            // The row handler may decline a row, which stops the reading with the part counted as
            // finished.
            if (!(*m_onRow)(std::move(m_row))) {
                m_finished = true;
                return false;
            }
            break;
        // The end of sheet data finishes the part; what follows it is not parsed.
        case Context::sheetData: m_finished = true; return false;
        default: break;
        }
        return true;
    }

    static bool isTextContext(Context context)
    {
        return context == Context::value || context == Context::formula || context == Context::text ||
               context == Context::runText;
    }

    bool characters()
    {
        // Text outside a value, formula or text element is ignored and breaks any run of text.
        if (m_stack.isEmpty() || !isTextContext(m_stack.constLast())) {
            m_lastTokenWasText = false;
            return true;
        }
        // Text is counted in code points as it arrives, before it is stored, so an oversized text
        // is refused before it is held.
        if (!countText(TextUnits::codePointCount(m_xml.text())))
            return false;
        const bool cdata = m_xml.isCDATA();
        // The parser may hand one run of text over in several tokens; they are one run here.
        if (m_lastTokenWasText && !m_segments.isEmpty() && m_segments.constLast().cdata == cdata)
            m_segments.last().text += m_xml.text();
        else
            m_segments.append({m_xml.text().toString(), cdata});
        m_lastTokenWasText = true;
        return true;
    }

    // Counts characters of the text of the current cell (and row), or of the current item of the
    // table, against the text limits; false, with the refusal described, once one is passed.
    bool countText(qint64 characters)
    {
        m_cellCharacters += characters;
        if (m_part == Part::sharedStrings) {
            m_tableCharacters += characters;
            // For the table, both the length of one item and the total of all items are bounded.
            if (m_cellCharacters > m_limits.cellCharacters) {
                refuse(QStringLiteral(
                           "it has a shared string longer than %1 characters, the most Velorine reads "
                           "from one cell")
                           .arg(figure(m_limits.cellCharacters)));
                return false;
            }
            if (m_tableCharacters > m_limits.sharedStringCharacters) {
                refuse(
                    QStringLiteral("its shared strings hold more than %1 characters, the most Velorine reads "
                                   "from one workbook")
                        .arg(figure(m_limits.sharedStringCharacters)));
                return false;
            }
            return true;
        }
        // For a worksheet, the cell's own length is checked first, then the row's total.
        if (m_cellCharacters > m_limits.cellCharacters) {
            refuse(QStringLiteral(
                       "its cell %1 is longer than %2 characters, the most Velorine reads from one cell")
                       .arg(quoted(m_cell.reference()), figure(m_limits.cellCharacters)));
            return false;
        }
        return countRowText(characters);
    }

    // Counts characters the current row holds; false, with the refusal described, once they pass
    // the row's limit.
    bool countRowText(qint64 characters)
    {
        m_rowCharacters += characters;
        if (m_rowCharacters > m_limits.rowCharacters) {
            refuse(QStringLiteral(
                       "its row %1 holds more than %2 characters, the most Velorine reads from one row")
                       .arg(m_row.number)
                       .arg(figure(m_limits.rowCharacters)));
            return false;
        }
        return true;
    }

    QString collectedText() const
    {
        // White space is kept only when it is the element's sole content: one segment and no child
        // element. So "<t> </t>" keeps " ", while a white-space segment before a child element is
        // dropped.
        const bool only = m_segments.size() == 1 && m_childElements == 0;
        QString text;
        for (const Segment &segment : m_segments) {
            // CDATA sections are always kept, white space or not.
            if (segment.cdata || only || !isWhiteSpaceOnly(segment.text))
                text += segment.text;
        }
        return text;
    }

    static bool isWhiteSpaceOnly(const QString &text)
    {
        for (QChar c : text) {
            // XML white space only; an empty text also counts as white space only.
            if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
                return false;
        }
        return true;
    }

    // A part whose reading would pass a bound: `reason` says which.
    void refuse(const QString &reason)
    {
        // A refusal gives only the reason; unlike fail() it quotes no XML.
        m_error = QStringLiteral("Velorine could not read %1 in %2: %3.")
                      .arg(quoted(m_partPath), quoted(m_archiveName), reason);
    }

    void fail(QString reason)
    {
        if (reason.endsWith(u'.'))
            reason.chop(1);
        // The XML around the fault, from the bytes still at hand.
        const qint64 offset = m_xml.characterOffset();
        // The quoted context is centered on the parser's offset, but clamped to the bytes still at
        // hand in m_recent.
        const qint64 start =
            qBound<qint64>(m_recentStart, offset - XLSXWorkbookReader::errorContextLength / 2,
                           m_recentStart + m_recent.size());
        const QString context = QString::fromUtf8(
            m_recent.mid(qsizetype(start - m_recentStart), XLSXWorkbookReader::errorContextLength));
        m_error = QStringLiteral("Velorine could not read %1 in %2: %3 near %4.")
                      .arg(quoted(m_partPath), quoted(m_archiveName), reason, quoted(context));
    }

    const Part m_part;
    // These are references: the strings, limits and counts passed in must outlive the parser.
    const QString &m_archiveName;
    const QString &m_partPath;
    const XLSXWorkbookReader::TextLimits &m_limits;
    const XLSXWorkbookReader::CountLimits &m_countLimits;
    // Shared with the reader, so each part's nodes, rows and cells add to those of the parts read
    // before it.
    XLSXWorkbookReader::Counts &m_counts;
    // A pointer to the caller's handler, which has to outlive the parse.
    const std::function<bool(XLSXWorksheetRow &&)> *m_onRow = nullptr;
    std::function<void(QString &&)> m_onItem;
    MarkupGuard m_guard;
    QXmlStreamReader m_xml;
    QByteArray m_latest;
    QByteArray m_recent;
    qint64 m_recentStart = 0;
    qint64 m_fed = 0;
    // Where the parser stood when it last handed something over.
    qint64 m_handedOver = 0;
    QList<Context> m_stack;
    bool m_rootSeen = false;
    bool m_sheetDataSeen = false;
    bool m_finished = false;
    QString m_error;
    XLSXWorksheetRow m_row;
    XLSXWorksheetCell m_cell;
    qint64 m_previousRow = 0;
    qint64 m_previousColumn = 0;
    QList<Segment> m_segments;
    int m_childElements = 0;
    bool m_lastTokenWasText = false;
    QString m_inlineText;
    // Characters of the current cell or item, of the current row, and of the whole table.
    qint64 m_cellCharacters = 0;
    // Reset at each row start, and counted from the cell's type, style and texts.
    qint64 m_rowCharacters = 0;
    qint64 m_tableCharacters = 0;
    // Number of table items accepted so far.
    qint64 m_items = 0;
};

XLSXWorkbookReader::XLSXWorkbookReader(std::unique_ptr<ZipArchive> archive, QString name)
    : m_archive(std::move(archive)), m_name(std::move(name))
{
    for (const QString &entry : m_archive->entryPaths()) {
        // Part names are matched regardless of letter case; when two entries fold to the same key,
        // the first entry listed is kept.
        const QString key = entry.toCaseFolded();
        if (!m_entryByFoldedPath.contains(key))
            m_entryByFoldedPath.insert(key, entry);
    }
}

XLSXWorkbookReader::~XLSXWorkbookReader() = default;

namespace {

class PartParser
{
public:
    PartParser(const QString &archiveName, const QString &partPath)
        : m_archiveName(archiveName), m_partPath(partPath)
    {
    }

    // Parses the part's bytes; the root element must have the given local name.
    bool parse(const QByteArray &bytes, const char *rootName, XLSXReaderError *error)
    {
        // parse_ws_pcdata_single keeps a white-space text when it is an element's only child, the
        // same rule the streamed parts follow.
        const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
        const pugi::xml_parse_result result =
            m_document.load_buffer(bytes.constData(), size_t(bytes.size()), options);
        if (!result) {
            // pugixml's error offset is clamped to the bytes, and up to errorContextLength bytes
            // around it are quoted.
            const qsizetype offset = qBound<qsizetype>(0, qsizetype(result.offset), bytes.size());
            const qsizetype start = qMax<qsizetype>(0, offset - XLSXWorkbookReader::errorContextLength / 2);
            const QString context =
                QString::fromUtf8(bytes.mid(start, XLSXWorkbookReader::errorContextLength));
            setError(error, QStringLiteral("Velorine could not read %1 in %2: %3 near %4.")
                                .arg(quoted(m_partPath), quoted(m_archiveName),
                                     QString::fromUtf8(result.description()), quoted(context)));
            return false;
        }
        // The root is checked by local name, so a prefixed root also passes.
        if (!isElement(m_document.document_element(), rootName)) {
            setError(error, QStringLiteral(
                                "Velorine could not read %1 in %2: its root element is not \u201C%3\u201D.")
                                .arg(quoted(m_partPath), quoted(m_archiveName), QString::fromUtf8(rootName)));
            return false;
        }
        return true;
    }

    pugi::xml_node root() const { return m_document.document_element(); }

private:
    const QString &m_archiveName;
    const QString &m_partPath;
    pugi::xml_document m_document;
};

} // namespace

QString XLSXWorkbookReader::tooMuchInflatedDescription() const
{
    return QStringLiteral(
               "Velorine could not read %1: its parts unpack to more than %2 MiB, the most Velorine "
               "reads from one workbook.")
        .arg(quoted(m_name))
        .arg(m_inflatedByteLimit / (1024 * 1024));
}

bool XLSXWorkbookReader::countInflated(qint64 bytes, XLSXReaderError *error) const
{
    // Compared as a difference from the limit, so adding a large size to the running total cannot
    // overflow.
    if (bytes > m_inflatedByteLimit - m_inflatedBytes) {
        setError(error, tooMuchInflatedDescription());
        return false;
    }
    // m_inflatedBytes changes in a const method, so it is shared by every read on the reader.
    m_inflatedBytes += bytes;
    return true;
}

std::optional<QByteArray> XLSXWorkbookReader::readPart(const QString &path, XLSXReaderError *error) const
{
    const QString tooLarge =
        QStringLiteral(
            "Velorine could not read %1 in %2: it unpacks to more than %3 MiB, the most Velorine reads of "
            "a workbook's structure.")
            .arg(quoted(path), quoted(m_name))
            .arg(maximumStructurePartSize / (1024 * 1024));
    // The recorded size is checked by the ZIP layer while reading, so it can be judged first.
    if (const auto size = m_archive->entrySize(path)) {
        // A part's recorded size is judged before any byte is inflated, so an oversized part is
        // refused at once.
        if (*size > maximumStructurePartSize) {
            setError(error, tooLarge);
            return std::nullopt;
        }
        if (!countInflated(*size, error))
            return std::nullopt;
    }
    QByteArray bytes;
    // The recorded size, when known, lets the buffer be allocated once.
    if (const auto size = m_archive->entrySize(path))
        bytes.reserve(qsizetype(*size));
    bool overLimit = false;
    ZipError zipError;
    const bool read = m_archive->readInPieces(
        path,
        [&](QByteArrayView piece) {
            // The callback stops the read as soon as the part would pass the structure-part limit,
            // however large the recorded size was.
            overLimit = bytes.size() + piece.size() > maximumStructurePartSize;
            if (!overLimit)
                bytes.append(piece);
            return !overLimit;
        },
        &zipError);
    // Checked before the read's own result, so a stop made by the callback is reported as the size
    // refusal.
    if (overLimit) {
        setError(error, tooLarge);
        return std::nullopt;
    }
    if (!read) {
        setError(error, zipError.description());
        return std::nullopt;
    }
    return bytes;
}

std::optional<QString> XLSXWorkbookReader::resolvedPartPath(const QString &path) const
{
    // An exact match is preferred; only then is the case-folded lookup used.
    if (m_archive->contains(path))
        return path;
    // Part names of a package do not depend on letter case: the first entry of the name wins.
    const auto found = m_entryByFoldedPath.constFind(path.toCaseFolded());
    if (found == m_entryByFoldedPath.constEnd())
        return std::nullopt;
    return *found;
}

namespace {

// A package that could not be opened: a refusal by one of the ZIP layer's bounds keeps its
// reason; anything else is no package Velorine can read.
void setOpeningError(XLSXReaderError *error, const ZipError &zipError)
{
    if (error)
        *error = XLSXReaderError(zipError.description(), zipError.kind() == ZipError::Kind::overBound
                                                             ? XLSXReaderError::Kind::failed
                                                             : XLSXReaderError::Kind::notAPackage);
}

} // namespace

std::unique_ptr<XLSXWorkbookReader> XLSXWorkbookReader::open(const QString &path, XLSXReaderError *error)
{
    ZipError zipError;
    auto archive = ZipArchive::openForReading(path, &zipError);
    if (!archive) {
        setOpeningError(error, zipError);
        return nullptr;
    }
    return opened(std::move(archive), error);
}

std::unique_ptr<XLSXWorkbookReader> XLSXWorkbookReader::open(const QByteArray &data, const QString &name,
                                                             XLSXReaderError *error)
{
    ZipError zipError;
    auto archive = ZipArchive::openForReading(data, name, &zipError);
    if (!archive) {
        setOpeningError(error, zipError);
        return nullptr;
    }
    return opened(std::move(archive), error);
}

std::unique_ptr<XLSXWorkbookReader> XLSXWorkbookReader::opened(std::unique_ptr<ZipArchive> archive,
                                                               XLSXReaderError *error)
{
    const QString name = archive->name();
    std::unique_ptr<XLSXWorkbookReader> reader(new XLSXWorkbookReader(std::move(archive), name));
    // The package's relationships name its main document; a package without them is still
    // read when its workbook part sits at the usual place.
    QStringList paths;
    QSet<QString> listed;
    // A package with a relationships part must be able to read it; an unreadable one ends the
    // opening.
    if (const auto relsPath = reader->resolvedPartPath(QStringLiteral("_rels/.rels"))) {
        const auto relationships = reader->relationships(*relsPath, error);
        if (!relationships)
            return nullptr;
        for (const Relationship &relationship : *relationships) {
            // External relationships and those of any other type are skipped; each part is listed
            // once, in relationship order.
            if (relationship.external || !relationshipTypeIs(relationship.type, u"officeDocument"))
                continue;
            // Package-level targets resolve against the package root, hence the empty source path.
            const auto part = reader->resolvedPartPath(resolvedTarget(QString(), relationship.target));
            if (part && !listed.contains(*part)) {
                listed.insert(*part);
                paths.append(*part);
            }
        }
    }
    // Without any listed part the usual workbook location is tried, case-insensitively.
    if (paths.isEmpty()) {
        if (const auto part = reader->resolvedPartPath(QStringLiteral("xl/workbook.xml")))
            paths.append(*part);
    }
    if (paths.isEmpty()) {
        if (error)
            *error = XLSXReaderError(
                QStringLiteral("Velorine could not read %1 as an .xlsx workbook: it has no workbook part.")
                    .arg(quoted(name)),
                XLSXReaderError::Kind::noWorkbookPart);
        return nullptr;
    }
    reader->m_workbookPaths = paths;
    return reader;
}

std::optional<QList<XLSXWorkbookReader::Relationship>>
XLSXWorkbookReader::relationships(const QString &relsPath, XLSXReaderError *error) const
{
    // Relationships are cached per part, so a part read again is neither parsed nor counted again.
    if (const auto known = m_relationshipsByPart.constFind(relsPath); known != m_relationshipsByPart.cend())
        return *known;
    const auto bytes = readPart(relsPath, error);
    if (!bytes)
        return std::nullopt;
    PartParser parser(m_name, relsPath);
    if (!parser.parse(*bytes, "Relationships", error))
        return std::nullopt;
    QList<Relationship> list;
    for (pugi::xml_node node : parser.root().children()) {
        if (!isElement(node, "Relationship"))
            continue;
        // Relationships are counted across every relationship part the reader reads.
        if (++m_counts.relationships > m_countLimits.relationships) {
            setError(error, QStringLiteral("Velorine could not read %1 in %2: with the relationships read before "
                                           "it, it holds more than %3 relationships, the most Velorine reads from "
                                           "one workbook.")
                                .arg(quoted(relsPath), quoted(m_name), figure(m_countLimits.relationships)));
            return std::nullopt;
        }
        // Missing attributes become empty strings; only a TargetMode of exactly "External" marks a
        // relationship external.
        list.append({attributeText(node, "Id").value_or(QString()),
                     attributeText(node, "Type").value_or(QString()),
                     attributeText(node, "Target").value_or(QString()),
                     attributeText(node, "TargetMode").value_or(QString()) == u"External"});
    }
    m_relationshipsByPart.insert(relsPath, list);
    return list;
}

std::optional<QList<XLSXWorkbookReader::Relationship>>
XLSXWorkbookReader::partRelationships(const QString &partPath, XLSXReaderError *error) const
{
    const auto relsPath = resolvedPartPath(relationshipsPath(partPath));
    // A part without a relationships part has no relationships, which is no error.
    if (!relsPath)
        return QList<Relationship>();
    return relationships(*relsPath, error);
}

bool XLSXWorkbookReader::readSharedStrings(std::optional<QStringList> *table, XLSXReaderError *error) const
{
    *table = std::nullopt;
    std::optional<QString> partPath;
    // Only the first workbook part's relationships are searched, and the first shared-strings link
    // found wins.
    const auto links = partRelationships(m_workbookPaths.constFirst(), error);
    if (!links)
        return false;
    for (const Relationship &relationship : *links) {
        if (!relationship.external && relationshipTypeIs(relationship.type, u"sharedStrings")) {
            partPath = resolvedPartPath(resolvedTarget(m_workbookPaths.constFirst(), relationship.target));
            break;
        }
    }
    // A link to a part the package lacks also falls back to the usual path.
    if (!partPath)
        partPath = resolvedPartPath(QStringLiteral("xl/sharedStrings.xml"));
    if (!partPath)
        return true;
    QStringList texts;
    StreamPartParser parser(StreamPartParser::Part::sharedStrings, m_name, *partPath, m_textLimits,
                            m_countLimits, m_counts);
    parser.setItemHandler([&texts](QString &&text) { texts.append(std::move(text)); });
    if (!readStreamed(*partPath, parser, error))
        return false;
    *table = std::move(texts);
    return true;
}

std::optional<QList<XLSXWorksheetReference>> XLSXWorkbookReader::worksheets(const QString &workbookPath,
                                                                            XLSXReaderError *error) const
{
    const auto bytes = readPart(workbookPath, error);
    if (!bytes)
        return std::nullopt;
    PartParser parser(m_name, workbookPath);
    if (!parser.parse(*bytes, "workbook", error))
        return std::nullopt;
    const auto links = partRelationships(workbookPath, error);
    if (!links)
        return std::nullopt;
    // The worksheet part of each identifier, from its first relationship (none when that is no
    // worksheet or names no part), resolved once however many sheets name it.
    QHash<QString, std::optional<QString>> partByID;
    for (const Relationship &relationship : *links) {
        // The first relationship with an identifier decides it, so a later duplicate is ignored
        // even when it names a worksheet.
        if (partByID.contains(relationship.id))
            continue;
        std::optional<QString> part;
        if (!relationship.external && relationshipTypeIs(relationship.type, u"worksheet"))
            part = resolvedPartPath(resolvedTarget(workbookPath, relationship.target));
        partByID.insert(relationship.id, part);
    }
    QList<XLSXWorksheetReference> sheets;
    for (pugi::xml_node sheet : firstChild(parser.root(), "sheets").children()) {
        if (!isElement(sheet, "sheet"))
            continue;
        // Sheets are counted across every workbook part the reader lists.
        if (++m_counts.sheets > m_countLimits.sheets) {
            setError(error, QStringLiteral("Velorine could not read %1 in %2: with the workbooks read before it, "
                                           "it lists more than %3 sheets, the most Velorine reads from one "
                                           "workbook.")
                                .arg(quoted(workbookPath), quoted(m_name), figure(m_countLimits.sheets)));
            return std::nullopt;
        }
        const auto id = relationshipID(sheet);
        const auto part = id ? partByID.constFind(*id) : partByID.cend();
        // Sheets without an identifier, or whose identifier names no worksheet part, are left out;
        // the name may be missing.
        if (part != partByID.cend() && part->has_value())
            sheets.append({attributeText(sheet, "name"), **part});
    }
    return sheets;
}

bool XLSXWorkbookReader::readStreamed(const QString &partPath, StreamPartParser &parser,
                                      XLSXReaderError *error) const
{
    // The recorded size is judged against what is left of the inflated budget before streaming;
    // the pieces are still counted as they come.
    if (const auto size = m_archive->entrySize(partPath);
        size && *size > m_inflatedByteLimit - m_inflatedBytes) {
        setError(error, tooMuchInflatedDescription());
        return false;
    }
    StreamPartParser::Outcome outcome = StreamPartParser::Outcome::needMore;
    bool overLimit = false;
    ZipError zipError;
    const bool read = m_archive->readInPieces(
        partPath,
        [&](QByteArrayView piece) {
            // Each piece pulses the busy indicator while the part inflates.
            BusyIndicator::pulse();
            if (!countInflated(piece.size(), nullptr)) {
                overLimit = true;
                return false;
            }
            outcome = parser.add(piece);
            // Reading goes on only while the parser wants more; a finished or failed parse stops
            // the ZIP read.
            return outcome == StreamPartParser::Outcome::needMore;
        },
        &zipError);
    // The checks go from the most specific cause to the most general: budget first, then the
    // parser's own error, then the ZIP layer's.
    if (overLimit) {
        setError(error, tooMuchInflatedDescription());
        return false;
    }
    if (outcome == StreamPartParser::Outcome::failed) {
        setError(error, parser.errorDescription());
        return false;
    }
    if (!read) {
        setError(error, zipError.description());
        return false;
    }
    if (outcome == StreamPartParser::Outcome::needMore)
        outcome = parser.finish();
    if (outcome == StreamPartParser::Outcome::failed) {
        setError(error, parser.errorDescription());
        return false;
    }
    return true;
}

bool XLSXWorkbookReader::readWorksheetRows(const QString &partPath,
                                           const std::function<bool(XLSXWorksheetRow &&)> &onRow,
                                           XLSXReaderError *error) const
{
    StreamPartParser parser(StreamPartParser::Part::worksheet, m_name, partPath, m_textLimits, m_countLimits,
                            m_counts);
    // onRow is a reference parameter, so the pointer stays good for the whole streamed read.
    parser.setRowHandler(&onRow);
    return readStreamed(partPath, parser, error);
}

std::optional<XLSXWorksheet> XLSXWorkbookReader::parseWorksheet(const QString &partPath,
                                                                XLSXReaderError *error) const
{
    XLSXWorksheet worksheet;
    const bool read = readWorksheetRows(
        partPath,
        [&worksheet](XLSXWorksheetRow &&row) {
            // Every row is kept, so the handler never declines and the whole sheet data is read.
            worksheet.rows.append(std::move(row));
            return true;
        },
        error);
    if (!read)
        return std::nullopt;
    return worksheet;
}

std::optional<QString> XLSXWorkbookReader::sharedStringText(const XLSXWorksheetCell &cell, const QStringList &table)
{
    // A cell without a value has no text.
    if (!cell.value)
        return std::nullopt;
    // Only cells of type "s" hold an index; every other value is its own text.
    if (cell.type != u"s")
        return cell.value;
    const QString &value = *cell.value;
    const qsizetype digitsFrom = (value.startsWith(u'+') || value.startsWith(u'-')) ? 1 : 0;
    // One optional sign, then digits only: "3" and "+3" are indexes, while "+" alone or "3a" is
    // not a decimal and is returned as it stands.
    bool decimal = value.size() > digitsFrom;
    for (qsizetype i = digitsFrom; decimal && i < value.size(); ++i)
        decimal = value.at(i) >= u'0' && value.at(i) <= u'9';
    bool ok = false;
    const qint64 index = decimal ? value.toLongLong(&ok) : 0;
    // A value too large for qint64 fails the conversion and is also returned as it stands.
    if (!ok)
        return cell.value;
    // A negative index, or one past the end of the table, gives no text: "-1", or "5" with five
    // items.
    if (index < 0 || index >= table.size())
        return std::nullopt;
    return table.at(qsizetype(index));
}
