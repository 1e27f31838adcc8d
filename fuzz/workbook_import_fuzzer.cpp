// Feeds arbitrary bytes to the workbook import: the reading of a Pixoroo/FIAP workbook into source
// rows, within the import's bounds, then the analysis of those rows against a few stored records,
// so that the heading search, the row sorting, the shared-string texts, the matching and the
// result rules all see hostile input.
//
// The first byte chooses how the rest is used: as the worksheet under a table of shared strings
// that holds the nine headings and a few texts the analysis knows, or as that table under a
// worksheet whose rows name them, or as the data rows of a worksheet whose first row holds the
// headings. Each reaches the import far more often than random archives do; the reader's own
// target feeds it whole files.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "formats/XLSXWorkbookReader.h"
#include "import/FIAPPixorooImportAnalysis.h"
#include "import/ImportLimits.h"

namespace {

// Items 0 to 8 are the headings; then a stored salon's reference and name, a stored title, a
// section, the two Accepted values, an award and the totals word.
const char *const sharedStrings =
    "<sst><si><t>Patronage</t></si><si><t>SalonName</t></si><si><t>SectionName</t></si><si><t>ImageName</t></"
    "si>"
    "<si><t>Accepted</t></si><si><t>Award</t></si><si><t>AccScore</t></si><si><t>Score</t></si>"
    "<si><t>Distinction</t></si><si><t>2025/1</t></si><si><t> Alpine Salon</t></si><si><t>Misty "
    "Harbour</t></si>"
    "<si><t>Nature</t></si><si><t>YES</t></si><si><t>NO</t></si><si><t>FIAP Gold Medal</t></si>"
    "<si><t>Totals</t></si></sst>";
const char *const headingRow =
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" "
    "t=\"s\"><v>2</v></c>"
    "<c r=\"D1\" t=\"s\"><v>3</v></c><c r=\"E1\" t=\"s\"><v>4</v></c><c r=\"F1\" t=\"s\"><v>5</v></c>"
    "<c r=\"G1\" t=\"s\"><v>6</v></c><c r=\"H1\" t=\"s\"><v>7</v></c><c r=\"I1\" t=\"s\"><v>8</v></c></row>";
const char *const dataRows = "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>9</v></c><c r=\"B2\" "
                             "t=\"s\"><v>10</v></c><c r=\"C2\" t=\"s\"><v>12</v></c>"
                             "<c r=\"D2\" t=\"s\"><v>11</v></c><c r=\"E2\" t=\"s\"><v>13</v></c><c r=\"F2\" "
                             "t=\"s\"><v>15</v></c></row>"
                             "<row><c t=\"s\"><v>9</v></c><c t=\"s\"><v>16</v></c><c t=\"s\"><v>12</v></c><c "
                             "t=\"inlineStr\"><is><t>Dawn</t>"
                             "</is></c><c t=\"s\"><v>14</v></c></row>";

QByteArray worksheet(const QByteArray &rows)
{
    return "<worksheet><sheetData>" + QByteArray(headingRow) + rows + "</sheetData></worksheet>";
}

QByteArray package(const QByteArray &sheet, const QByteArray &table)
{
    return ZipTestSupport::storedArchive(FuzzSupport::workbookParts(table, sheet));
}

// The stored records the rows are analysed against, made once.
const FIAPPixorooImportSnapshots &storedRecords()
{
    static const FIAPPixorooImportSnapshots snapshots = [] {
        const QString name = QStringLiteral("Alpine Salon");
        SalonSnapshot alpine{QStringLiteral("alpine"), name, FIAPPixorooImport::matchingName(name),
                             QStringLiteral("20251")};
        SalonSnapshot edition = alpine;
        edition.id = QStringLiteral("alpine-2024");
        edition.normalizedFIAPReference = QStringLiteral("20241");
        const QString title = QStringLiteral("Misty Harbour");
        ImageSnapshot misty{QStringLiteral("misty"), title, FIAPPixorooImport::matchingName(title)};
        ImageSnapshot harbour{QStringLiteral("harbour"), QStringLiteral("Harbour"),
                              QStringLiteral("harbour")};
        EntrySnapshot entry;
        entry.salonID = alpine.id;
        entry.imageID = misty.id;
        entry.entryClass = EntryClass::nature;
        return FIAPPixorooImportSnapshots({alpine, edition}, {misty, harbour}, {entry});
    }();
    return snapshots;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    QByteArray file;
    switch (data[0] % 3) {
    case 0: file = package(rest, sharedStrings); break;
    case 1: file = package(worksheet(dataRows), rest); break;
    default: file = package(worksheet(rest), sharedStrings); break;
    }
    XLSXReaderError error;
    auto reader = XLSXWorkbookReader::open(file, QStringLiteral("fuzz.xlsx"), &error);
    if (!reader)
        return 0;
    reader->setInflatedByteLimit(ImportLimits::workbookMaximumUnpackedBytes);
    reader->setTextLimits(ImportLimits::workbookTextLimits());
    reader->setCountLimits(ImportLimits::workbookCountLimits());
    FIAPPixorooWorkbookReadFailure failure;
    const auto reading = FIAPPixorooImport::readWorkbook(*reader, &failure);
    if (!reading) {
        (void)failure.description();
        return 0;
    }
    const ImportAnalysisResult result =
        FIAPPixorooImport::analyse(QStringLiteral("fuzz.xlsx"), *reading, storedRecords());
    for (const ImportProposalRow &row : result.rows)
        (void)row.issueText();
    return 0;
}
