// Feeds arbitrary bytes to the XLSX workbook reader and walks everything it offers.
//
// The first byte chooses how the rest is used: as the whole file (ZIP layer and package
// structure), or as the content of one part of an otherwise sound workbook (the XML parsing of
// the workbook, its relationships, the shared strings or a worksheet), which reaches the XML
// code far more often than random archives do.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "formats/XLSXWorkbookReader.h"
#include "formats/ZipArchive.h"

namespace {

const char *const packageRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
const char *const workbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const char *const workbookRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
const char *const sharedStrings = "<sst><si><t>a</t></si><si><r><t>b</t></r></si></sst>";
const char *const worksheet =
    "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row></sheetData></worksheet>";

QByteArray packageWithPart(int replaced, const QByteArray &content)
{
    QList<ZipEntryData> entries{{QStringLiteral("_rels/.rels"), packageRels},
                                {QStringLiteral("xl/workbook.xml"), workbook},
                                {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels},
                                {QStringLiteral("xl/sharedStrings.xml"), sharedStrings},
                                {QStringLiteral("xl/worksheets/sheet1.xml"), worksheet}};
    entries[replaced].data = content;
    ZipError error;
    return ZipArchive::createArchiveData(entries, &error).value_or(QByteArray());
}

void readEverything(const QByteArray &file)
{
    XLSXReaderError error;
    auto reader = XLSXWorkbookReader::open(file, QStringLiteral("fuzz.xlsx"), &error);
    if (!reader)
        return;
    std::optional<QStringList> table;
    reader->readSharedStrings(&table, &error);
    for (const QString &workbookPath : reader->workbookPaths()) {
        const auto sheets = reader->worksheets(workbookPath, &error);
        if (!sheets)
            continue;
        for (const auto &sheet : *sheets) {
            const auto parsed = reader->parseWorksheet(sheet.partPath, &error);
            if (!parsed)
                continue;
            for (const auto &row : parsed->rows) {
                for (const auto &cell : row.cells) {
                    (void)cell.reference();
                    if (table)
                        (void)XLSXWorkbookReader::sharedStringText(cell, *table);
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const int mode = data[0] % 6;
    readEverything(mode == 0 ? rest : packageWithPart(mode - 1, rest));
    return 0;
}
