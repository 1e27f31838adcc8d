#pragma once

// Reading Office Open XML workbooks (.xlsx): the shared-string table, the worksheets a workbook
// lists, and the rows and cells of a worksheet, as the file stores them.
//
// The package is read through the ZIP layer (so every part is bounded in size and CRC-checked),
// and all the parts read through one reader together are bounded by the inflated-byte limit.
// Worksheets are read as a stream of rows, and the shared-string table as a stream of items (Qt's
// pull parser over the part as it is inflated), so that neither is ever held as a tree; the
// smaller parts are parsed with pugixml. Elements are matched by their local name, so workbooks
// written with namespace prefixes, or in the Strict variant of the format, read the same way.
// Nothing is interpreted beyond what the format stores: numbers and dates stay the texts in the
// file, formulas are not computed, styles are only carried as their index.
//
// What a reader builds from the bytes is bounded as well: a row holds at most one cell for each of
// the format's 16,384 columns, the texts it builds are bounded by its TextLimits, and the things it
// goes through (relationships, sheets listed, rows, cells, and the XML nodes of the streamed parts)
// by its CountLimits, each refused with a description of its own once passed. Each relationships
// part is read once, however often it is asked for.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "formats/XLSXReaderError.h"

class ZipArchive;

// One worksheet as a workbook lists it: its name (none when the workbook gives none) and the
// path of its part inside the package, such as "xl/worksheets/sheet1.xml".
struct XLSXWorksheetReference {
    std::optional<QString> name;
    QString partPath;
};

// One cell as the worksheet stores it.
struct XLSXWorksheetCell {
    QString column;     // column letters, such as "AB"
    qint64 rowNumber = 0;
    QString type;       // the cell type: "s", "inlineStr", "n", "b", "str", "e" ...; "n" when not given
    std::optional<QString> style;        // the style index as written
    std::optional<QString> value;        // the stored value
    std::optional<QString> inlineString; // the text of an inline string (its runs joined)
    std::optional<QString> formula;      // the formula text, without a leading "="

    // The cell reference, such as "AB9".
    QString reference() const { return column + QString::number(rowNumber); }
};

struct XLSXWorksheetRow {
    qint64 number = 0; // 1-based
    QList<XLSXWorksheetCell> cells;
};

struct XLSXWorksheet {
    // The rows in the order the worksheet stores them; empty when it has no sheet data.
    QList<XLSXWorksheetRow> rows;
};

class XLSXWorkbookReader
{
public:
    // Characters of the XML around the fault quoted in the description of a parse error.
    static constexpr int errorContextLength = 12;
    // The most bytes that the parts read through one reader may unpack to, all together.
    static constexpr qint64 defaultInflatedByteLimit = 256LL * 1024 * 1024;
    // The columns of a worksheet, A to XFD: a row never holds more cells than this, a reference
    // beyond XFD is refused, and so is a cell without a reference that would follow XFD.
    static constexpr qint64 maximumColumnCount = 16384;
    // Elements of a worksheet or of the shared-string table nested deeper than this are refused.
    static constexpr int maximumElementDepth = 256;
    // Elements of a worksheet or of the shared-string table with more attributes than this are
    // refused before the parser takes them in: it compares every pair of an element's attributes.
    // So are a document type declaration and a part not encoded in UTF-8.
    static constexpr int maximumAttributeCount = 64;
    // The parts read whole, as a tree (the workbook and the relationships), are refused beyond
    // this size: the tree takes many times the bytes.
    static constexpr qint64 maximumStructurePartSize = 8LL * 1024 * 1024;

    // Bounds on the texts a reader builds, counted in characters (Unicode code points) as they are
    // read, before any of them is held whole. Unbounded unless set.
    struct TextLimits {
        static constexpr qint64 unbounded = std::numeric_limits<qint64>::max();
        // The texts of one cell (its value, inline string and formula together), or one item of
        // the shared-string table.
        qint64 cellCharacters = unbounded;
        // The texts of all the cells of one row together, with their types and styles.
        qint64 rowCharacters = unbounded;
        // The items of the shared-string table, and their characters all together.
        qint64 sharedStringCount = unbounded;
        qint64 sharedStringCharacters = unbounded;
        // The characters of XML the parser takes in before it hands a tag or a run of text over:
        // it holds them all until then.
        qint64 markupCharacters = unbounded;
    };

    // Bounds on the things a reader goes through, counted over everything read through it, each
    // costing time whether or not it is kept. Unbounded unless set.
    struct CountLimits {
        static constexpr qint64 unbounded = std::numeric_limits<qint64>::max();
        // The relationships of the relationships parts read, all together.
        qint64 relationships = unbounded;
        // The sheets that the workbook parts read list, all together.
        qint64 sheets = unbounded;
        // The rows of the worksheets read, all together, empty ones included.
        qint64 rows = unbounded;
        // The cells of the worksheets read, all together, empty ones included.
        qint64 cells = unbounded;
        // The XML nodes of the streamed parts read (the worksheets and the shared-string table),
        // all together: elements, their attributes, runs of text, comments and processing
        // instructions. Meant as what spreadsheet applications write around the most rows, cells
        // and shared strings read, so that it refuses markup no application writes.
        qint64 streamedNodes = unbounded;
    };

    ~XLSXWorkbookReader();
    XLSXWorkbookReader(const XLSXWorkbookReader &) = delete;
    XLSXWorkbookReader &operator=(const XLSXWorkbookReader &) = delete;

    // Opens the workbook file at `path`. Fails, with a description, when the file cannot be read
    // or is not a ZIP archive (XLSXReaderError::Kind::notAPackage), when it holds no workbook part
    // (noWorkbookPart), and when it passes a bound of the ZIP layer or its package relationships
    // cannot be read (failed).
    static std::unique_ptr<XLSXWorkbookReader> open(const QString &path, XLSXReaderError *error);
    // The same for the bytes of a file; `name` names it in error descriptions.
    static std::unique_ptr<XLSXWorkbookReader> open(const QByteArray &data, const QString &name,
                                                    XLSXReaderError *error);

    // The paths of the package's workbook parts (its main documents), in the order the package
    // lists them; never empty for an opened reader.
    const QStringList &workbookPaths() const { return m_workbookPaths; }

    // Reads the shared-string table of the package: `table` is set to the texts in table order
    // (the runs of a rich-text item joined; phonetic runs left out; white space kept), or to
    // none when the package has no table. False, with a description, when the table cannot be
    // read, or when an item, the number of items or their characters pass the text limits.
    bool readSharedStrings(std::optional<QStringList> *table, XLSXReaderError *error) const;

    // The worksheets of a workbook part, in the order the workbook lists its sheets. Sheets that
    // are not worksheets (chart sheets, dialog sheets) and sheets whose part cannot be resolved
    // are left out.
    std::optional<QList<XLSXWorksheetReference>> worksheets(const QString &workbookPath,
                                                             XLSXReaderError *error) const;

    // The rows and cells of the worksheet part at `partPath`. A row without a number follows the
    // previous row; a cell without a reference follows the previous cell of its row. False, with
    // a description, for a row of more cells than a worksheet has columns, a cell beyond column
    // XFD, and a cell or a row whose texts pass the text limits.
    std::optional<XLSXWorksheet> parseWorksheet(const QString &partPath, XLSXReaderError *error) const;
    // The same rows handed one at a time to `onRow`, in stored order, while the part is inflated
    // and parsed; only the row being read is held. When `onRow` returns false the reading stops
    // there and succeeds. Reading ends with the sheet data: what follows it in the part holds no
    // rows and is not read. False, with a description, when the part cannot be read or parsed.
    bool readWorksheetRows(const QString &partPath, const std::function<bool(XLSXWorksheetRow &&)> &onRow,
                           XLSXReaderError *error) const;

    // The bound on the bytes that the parts read through this reader unpack to, all together
    // (defaultInflatedByteLimit unless changed). A part that would take the total beyond it is
    // refused, before it is read when its recorded size shows it, otherwise as soon as it does.
    qint64 inflatedByteLimit() const { return m_inflatedByteLimit; }
    void setInflatedByteLimit(qint64 bytes) { m_inflatedByteLimit = bytes; }

    const TextLimits &textLimits() const { return m_textLimits; }
    void setTextLimits(const TextLimits &limits) { m_textLimits = limits; }

    const CountLimits &countLimits() const { return m_countLimits; }
    void setCountLimits(const CountLimits &limits) { m_countLimits = limits; }

    // The text a cell takes from the shared-string table: for a cell of type "s" whose value is a
    // decimal integer (a leading "+" or "-" allowed), that entry of the table, or none when the
    // index is outside the table; for any other cell its stored value, when it has one.
    static std::optional<QString> sharedStringText(const XLSXWorksheetCell &cell, const QStringList &table);

private:
    struct Relationship {
        QString id;
        QString type;
        QString target;
        bool external = false;
    };

    XLSXWorkbookReader(std::unique_ptr<ZipArchive> archive, QString name);
    static std::unique_ptr<XLSXWorkbookReader> opened(std::unique_ptr<ZipArchive> archive, XLSXReaderError *error);
    // The relationships in the relationships part at `relsPath`, read once and then kept.
    std::optional<QList<Relationship>> relationships(const QString &relsPath, XLSXReaderError *error) const;
    // The relationships of the part at `partPath` (none when it has no relationships part).
    std::optional<QList<Relationship>> partRelationships(const QString &partPath, XLSXReaderError *error) const;
    std::optional<QString> resolvedPartPath(const QString &path) const;
    std::optional<QByteArray> readPart(const QString &path, XLSXReaderError *error) const;
    // Reads the part at `path` in pieces through a streaming parser.
    class StreamPartParser;
    bool readStreamed(const QString &path, StreamPartParser &parser, XLSXReaderError *error) const;
    // Counts `bytes` more inflated bytes; false, with a description, when that passes the limit.
    bool countInflated(qint64 bytes, XLSXReaderError *error) const;
    QString tooMuchInflatedDescription() const;

    std::unique_ptr<ZipArchive> m_archive;
    QString m_name;
    // Each entry's path by its case-folded form, for the parts named in another letter case.
    QHash<QString, QString> m_entryByFoldedPath;
    QStringList m_workbookPaths;
    qint64 m_inflatedByteLimit = defaultInflatedByteLimit;
    TextLimits m_textLimits;
    CountLimits m_countLimits;
    mutable qint64 m_inflatedBytes = 0;
    // What was counted against the count limits so far.
    struct Counts {
        qint64 relationships = 0;
        qint64 sheets = 0;
        qint64 rows = 0;
        qint64 cells = 0;
        qint64 streamedNodes = 0;
    };
    mutable Counts m_counts;
    // The relationships parts read, by path.
    mutable QHash<QString, QList<Relationship>> m_relationshipsByPart;
};
