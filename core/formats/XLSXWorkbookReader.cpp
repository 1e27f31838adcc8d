#include "formats/XLSXWorkbookReader.h"

#include <QUrl>
#include <cstring>
#include <pugixml.hpp>

#include "formats/ZipArchive.h"

namespace {

// The largest row and column a worksheet can have; references beyond them are no references.
constexpr qint64 maximumRow = 1048576;
constexpr qint64 maximumColumn = 16384;

QString quoted(const QString &text)
{
    return QStringLiteral("\u201C%1\u201D").arg(text);
}

void setError(XLSXReaderError *error, const QString &description)
{
    if (error)
        *error = XLSXReaderError(description);
}

const char *localName(const char *name)
{
    const char *colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool isElement(const pugi::xml_node &node, const char *name)
{
    return node.type() == pugi::node_element && std::strcmp(localName(node.name()), name) == 0;
}

pugi::xml_node firstChild(const pugi::xml_node &node, const char *name)
{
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
        if (std::strchr(name, ':') && std::strcmp(localName(name), "id") == 0)
            return QString::fromUtf8(attribute.value());
    }
    return std::nullopt;
}

// The character data of an element, CDATA sections included.
QString elementText(const pugi::xml_node &node)
{
    std::string text;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    }
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The text of a string item (a shared-string item or an inline string): its plain text and the
// text of its runs, in document order. Phonetic runs are not part of the text.
QString itemText(const pugi::xml_node &item)
{
    QString text;
    for (pugi::xml_node child : item.children()) {
        if (isElement(child, "t")) {
            text += elementText(child);
        } else if (isElement(child, "r")) {
            for (pugi::xml_node run : child.children()) {
                if (isElement(run, "t"))
                    text += elementText(run);
            }
        }
    }
    return text;
}

bool relationshipTypeIs(const QString &type, QStringView kind)
{
    return type.endsWith(u'/' + kind.toString());
}

// Resolves a relationship target against the part the relationship belongs to ("" for the
// package itself) into a package path without a leading slash.
QString resolvedTarget(const QString &sourcePartPath, const QString &target)
{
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
    return partPath.left(slash + 1) + QStringLiteral("_rels/") + partPath.mid(slash + 1) + QStringLiteral(".rels");
}

std::optional<qint64> positiveNumber(QStringView digits, qint64 maximum)
{
    if (digits.isEmpty() || digits.size() > 7)
        return std::nullopt;
    qint64 number = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
    }
    if (number < 1 || number > maximum)
        return std::nullopt;
    return number;
}

qint64 columnNumber(QStringView letters)
{
    qint64 number = 0;
    for (QChar c : letters)
        number = number * 26 + (c.toUpper().unicode() - u'A' + 1);
    return number;
}

QString columnLetters(qint64 number)
{
    QString letters;
    while (number > 0) {
        --number;
        letters.prepend(QChar(u'A' + int(number % 26)));
        number /= 26;
    }
    return letters;
}

struct CellReference {
    qint64 column = 0;
    qint64 row = 0;
};

std::optional<CellReference> parsedReference(QStringView reference)
{
    qsizetype letters = 0;
    while (letters < reference.size() && letters < 4) {
        const QChar c = reference.at(letters);
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            break;
        ++letters;
    }
    if (letters == 0 || letters > 3)
        return std::nullopt;
    const qint64 column = columnNumber(reference.left(letters));
    const auto row = positiveNumber(reference.mid(letters), maximumRow);
    if (column > maximumColumn || !row)
        return std::nullopt;
    return CellReference{column, *row};
}

} // namespace

XLSXWorkbookReader::XLSXWorkbookReader(std::unique_ptr<ZipArchive> archive, QString name)
    : m_archive(std::move(archive)), m_name(std::move(name)), m_entryPaths(m_archive->entryPaths())
{
}

XLSXWorkbookReader::~XLSXWorkbookReader() = default;

namespace {

class PartParser
{
public:
    PartParser(const QString &archiveName, const QString &partPath) : m_archiveName(archiveName), m_partPath(partPath) {}

    // Parses the part's bytes; the root element must have the given local name.
    bool parse(const QByteArray &bytes, const char *rootName, XLSXReaderError *error)
    {
        const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
        const pugi::xml_parse_result result = m_document.load_buffer(bytes.constData(), size_t(bytes.size()), options);
        if (!result) {
            const qsizetype offset = qBound<qsizetype>(0, qsizetype(result.offset), bytes.size());
            const qsizetype start = qMax<qsizetype>(0, offset - XLSXWorkbookReader::errorContextLength / 2);
            const QString context = QString::fromUtf8(bytes.mid(start, XLSXWorkbookReader::errorContextLength));
            setError(error, QStringLiteral("Velorine could not read %1 in %2: %3 near %4.")
                                .arg(quoted(m_partPath), quoted(m_archiveName),
                                     QString::fromUtf8(result.description()), quoted(context)));
            return false;
        }
        if (!isElement(m_document.document_element(), rootName)) {
            setError(error, QStringLiteral("Velorine could not read %1 in %2: its root element is not \u201C%3\u201D.")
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

std::optional<QByteArray> XLSXWorkbookReader::readPart(const QString &path, XLSXReaderError *error) const
{
    ZipError zipError;
    auto bytes = m_archive->read(path, &zipError);
    if (!bytes)
        setError(error, zipError.description());
    return bytes;
}

std::optional<QString> XLSXWorkbookReader::resolvedPartPath(const QString &path) const
{
    if (m_archive->contains(path))
        return path;
    // Part names of a package do not depend on letter case.
    for (const QString &entry : m_entryPaths) {
        if (entry.compare(path, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return std::nullopt;
}


std::unique_ptr<XLSXWorkbookReader> XLSXWorkbookReader::open(const QString &path, XLSXReaderError *error)
{
    ZipError zipError;
    auto archive = ZipArchive::openForReading(path, &zipError);
    if (!archive) {
        setError(error, zipError.description());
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
        setError(error, zipError.description());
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
    if (const auto relsPath = reader->resolvedPartPath(QStringLiteral("_rels/.rels"))) {
        const auto relationships = reader->relationships(*relsPath, error);
        if (!relationships)
            return nullptr;
        for (const Relationship &relationship : *relationships) {
            if (relationship.external || !relationshipTypeIs(relationship.type, u"officeDocument"))
                continue;
            const auto part = reader->resolvedPartPath(resolvedTarget(QString(), relationship.target));
            if (part && !paths.contains(*part))
                paths.append(*part);
        }
    }
    if (paths.isEmpty()) {
        if (const auto part = reader->resolvedPartPath(QStringLiteral("xl/workbook.xml")))
            paths.append(*part);
    }
    if (paths.isEmpty()) {
        setError(error, QStringLiteral("Velorine could not read %1 as an .xlsx workbook: it has no workbook part.")
                            .arg(quoted(name)));
        return nullptr;
    }
    reader->m_workbookPaths = paths;
    return reader;
}

std::optional<QList<XLSXWorkbookReader::Relationship>> XLSXWorkbookReader::relationships(const QString &relsPath,
                                                                     XLSXReaderError *error) const
{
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
        list.append({attributeText(node, "Id").value_or(QString()), attributeText(node, "Type").value_or(QString()),
                     attributeText(node, "Target").value_or(QString()),
                     attributeText(node, "TargetMode").value_or(QString()) == u"External"});
    }
    return list;
}

std::optional<QList<XLSXWorkbookReader::Relationship>> XLSXWorkbookReader::partRelationships(const QString &partPath,
                                                                         XLSXReaderError *error) const
{
    const auto relsPath = resolvedPartPath(relationshipsPath(partPath));
    if (!relsPath)
        return QList<Relationship>();
    return relationships(*relsPath, error);
}

bool XLSXWorkbookReader::readSharedStrings(std::optional<QStringList> *table, XLSXReaderError *error) const
{
    *table = std::nullopt;
    std::optional<QString> partPath;
    const auto links = partRelationships(m_workbookPaths.constFirst(), error);
    if (!links)
        return false;
    for (const Relationship &relationship : *links) {
        if (!relationship.external && relationshipTypeIs(relationship.type, u"sharedStrings")) {
            partPath = resolvedPartPath(resolvedTarget(m_workbookPaths.constFirst(), relationship.target));
            break;
        }
    }
    if (!partPath)
        partPath = resolvedPartPath(QStringLiteral("xl/sharedStrings.xml"));
    if (!partPath)
        return true;
    const auto bytes = readPart(*partPath, error);
    if (!bytes)
        return false;
    PartParser parser(m_name, *partPath);
    if (!parser.parse(*bytes, "sst", error))
        return false;
    QStringList texts;
    for (pugi::xml_node item : parser.root().children()) {
        if (isElement(item, "si"))
            texts.append(itemText(item));
    }
    *table = texts;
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
    QList<XLSXWorksheetReference> sheets;
    for (pugi::xml_node sheet : firstChild(parser.root(), "sheets").children()) {
        if (!isElement(sheet, "sheet"))
            continue;
        const auto id = relationshipID(sheet);
        if (!id)
            continue;
        for (const Relationship &relationship : *links) {
            if (relationship.id != *id)
                continue;
            if (!relationship.external && relationshipTypeIs(relationship.type, u"worksheet")) {
                if (const auto part = resolvedPartPath(resolvedTarget(workbookPath, relationship.target)))
                    sheets.append({attributeText(sheet, "name"), *part});
            }
            break;
        }
    }
    return sheets;
}

std::optional<XLSXWorksheet> XLSXWorkbookReader::parseWorksheet(const QString &partPath, XLSXReaderError *error) const
{
    const auto bytes = readPart(partPath, error);
    if (!bytes)
        return std::nullopt;
    PartParser parser(m_name, partPath);
    if (!parser.parse(*bytes, "worksheet", error))
        return std::nullopt;
    XLSXWorksheet worksheet;
    qint64 previousRow = 0;
    for (pugi::xml_node rowNode : firstChild(parser.root(), "sheetData").children()) {
        if (!isElement(rowNode, "row"))
            continue;
        XLSXWorksheetRow row;
        const auto number = positiveNumber(QString::fromUtf8(rowNode.attribute("r").value()), maximumRow);
        row.number = number ? *number : previousRow + 1;
        previousRow = row.number;
        qint64 previousColumn = 0;
        for (pugi::xml_node cellNode : rowNode.children()) {
            if (!isElement(cellNode, "c"))
                continue;
            XLSXWorksheetCell cell;
            const auto reference = parsedReference(QString::fromUtf8(cellNode.attribute("r").value()));
            const qint64 column = reference ? reference->column : previousColumn + 1;
            previousColumn = column;
            cell.column = columnLetters(column);
            cell.rowNumber = reference ? reference->row : row.number;
            cell.type = attributeText(cellNode, "t").value_or(QStringLiteral("n"));
            cell.style = attributeText(cellNode, "s");
            for (pugi::xml_node child : cellNode.children()) {
                if (isElement(child, "v"))
                    cell.value = elementText(child);
                else if (isElement(child, "is"))
                    cell.inlineString = itemText(child);
                else if (isElement(child, "f"))
                    cell.formula = elementText(child);
            }
            row.cells.append(cell);
        }
        worksheet.rows.append(row);
    }
    return worksheet;
}

std::optional<QString> XLSXWorkbookReader::sharedStringText(const XLSXWorksheetCell &cell, const QStringList &table)
{
    if (!cell.value)
        return std::nullopt;
    if (cell.type != u"s")
        return cell.value;
    const QString &value = *cell.value;
    const qsizetype digitsFrom = (value.startsWith(u'+') || value.startsWith(u'-')) ? 1 : 0;
    bool decimal = value.size() > digitsFrom;
    for (qsizetype i = digitsFrom; decimal && i < value.size(); ++i)
        decimal = value.at(i) >= u'0' && value.at(i) <= u'9';
    bool ok = false;
    const qint64 index = decimal ? value.toLongLong(&ok) : 0;
    if (!ok)
        return cell.value;
    if (index < 0 || index >= table.size())
        return std::nullopt;
    return table.at(qsizetype(index));
}
