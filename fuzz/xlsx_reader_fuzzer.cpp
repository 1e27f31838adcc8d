// Feeds arbitrary bytes to the XLSX workbook reader and walks everything it offers.
//
// The first byte chooses how the rest is used: as the whole file (ZIP layer and package
// structure), or as the content of one part of an otherwise sound workbook (the XML parsing of
// the workbook, its relationships, the shared strings or a worksheet), which reaches the XML
// code far more often than random archives do; and whether the reader reads without text limits
// or within limits small enough for short inputs to pass them.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "formats/XLSXWorkbookReader.h"

namespace {

const char *const sharedStrings = "<sst><si><t>a</t></si><si><r><t>b</t></r></si></sst>";
const char *const worksheet =
    "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row></sheetData></worksheet>";

QByteArray packageWithPart(int replaced, const QByteArray &content)
{
    QList<ZipTestSupport::StoredEntry> entries = FuzzSupport::workbookParts(sharedStrings, worksheet);
    entries[replaced].second = content;
    return ZipTestSupport::storedArchive(entries);
}

void readEverything(const QByteArray &file, bool limited)
{
    XLSXReaderError error;
    auto reader = XLSXWorkbookReader::open(file, QStringLiteral("fuzz.xlsx"), &error);
    if (!reader)
        return;
    if (limited) {
        XLSXWorkbookReader::TextLimits limits;
        limits.cellCharacters = 8;
        limits.rowCharacters = 32;
        limits.sharedStringCount = 4;
        limits.sharedStringCharacters = 16;
        limits.markupCharacters = 64;
        reader->setTextLimits(limits);
    }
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
    readEverything(mode == 0 ? rest : packageWithPart(mode - 1, rest), data[0] / 6 % 2 == 1);
    return 0;
}
