#pragma once

// Generated Pixoroo/FIAP workbooks (.xlsx packages) for tests, benchmarks and the screenshot
// tour: worksheets of cells written as shared strings, inline strings, rich-text shared strings,
// numbers or styled empty cells, and a synthetic export of many rows.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct WorkbookCellSpec {
    enum class Kind {
        sharedString,     // the text as an entry of the shared-string table
        inlineString,     // the text inline in the cell
        richSharedString, // a shared string in formatted runs, the text split at "|"
        number,           // the text as a number cell's value
        styledEmpty,      // a cell with a style and no value
        sharedIndex,      // a shared-string cell whose index is the text, as written
    };
    QString column;
    QString text;
    Kind kind = Kind::sharedString;
};

struct WorkbookRowSpec {
    qint64 number = 1;
    QList<WorkbookCellSpec> cells;
};

struct WorksheetSpec {
    QString name;
    QList<WorkbookRowSpec> rows;
};

struct PixorooExportOptions {
    qint64 rows = 1000;
    // Stored salons and images the rows refer to, named as CareerGenerator-free fixtures do:
    // "Salon <n>" with reference "2025/<n>", and "Image <n> <word>".
    qint64 salons = 100;
    qint64 images = 500;
    quint32 seed = 1;
};

namespace PixorooWorkbookGenerator {

// An .xlsx package holding the worksheets in order, with one shared-string table. A part named
// in replacedParts (such as "xl/worksheets/sheet1.xml") is written with the bytes given there.
QByteArray package(const QList<WorksheetSpec> &worksheets, const QHash<QString, QByteArray> &replacedParts = {});

// A row of shared-string cells from column A on.
WorkbookRowSpec textRow(qint64 number, const QStringList &texts);
// The nine headings in their usual order from column A.
WorkbookRowSpec headingRow(qint64 number);
// A worksheet with the headings on row 1 and the rows below, as shared strings.
WorksheetSpec pixorooSheet(const QString &name, const QList<QStringList> &dataRows);

// The bytes of a worksheet part with the nine headings on row 1 and the rows below as inline
// strings, for package()'s replacedParts: quick to make for sheets of very many rows.
QByteArray inlineStringSheet(const QList<QStringList> &dataRows);

// A synthetic export: rows spread over salons "Salon <n>" (references "2025/<n>") and images
// "Image <n>", with a realistic mix of sections, acceptances and awards.
QList<QStringList> exportRows(const PixorooExportOptions &options);

} // namespace PixorooWorkbookGenerator
