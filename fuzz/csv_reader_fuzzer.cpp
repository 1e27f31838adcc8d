// Feeds arbitrary bytes to the CSV reader, then every kept row through the field parsers and the
// analysis against a few stored records, so that the tokenizer, the decoding, the heading map,
// the parsers and the matching all see hostile input.
//
// The first byte chooses how the rest is used: as the whole file, or as the data lines under a
// heading line of all sixteen headings (which reaches the parsers and the analysis far more often
// than random headings do).

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "import/CSVFieldParsers.h"
#include "import/CSVImportAnalysis.h"
#include "import/VelorineCSVReader.h"

namespace {

const CSVAnalysisSnapshots &storedRecords()
{
    static const CSVAnalysisSnapshots snapshots = [] {
        CSVSalonSnapshot bristol;
        bristol.id = QStringLiteral("bristol");
        bristol.name = QStringLiteral("Bristol International");
        bristol.normalizedName = csvMatchingKey(bristol.name);
        bristol.fiapReference = QStringLiteral("AB/12");
        CSVSalonSnapshot twin = bristol;
        twin.id = QStringLiteral("twin");
        twin.psaReference = QStringLiteral("P-77");
        CSVImageSnapshot dawn;
        dawn.id = QStringLiteral("dawn");
        dawn.title = QStringLiteral("Dawn");
        dawn.normalizedTitle = csvMatchingKey(dawn.title);
        CSVEntrySnapshot entry;
        entry.salonID = bristol.id;
        entry.imageID = dawn.id;
        return CSVAnalysisSnapshots({bristol, twin}, {dawn}, {entry});
    }();
    return snapshots;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] % 2 == 1)
        bytes.prepend(csvKnownHeadings().join(u',').toUtf8() + '\n');

    VelorineCSVImportError error;
    const auto reading = VelorineCSVImport::readCSVData(bytes, &error);
    if (!reading) {
        (void)error.description();
        return 0;
    }
    for (const CSVSourceRow &row : reading->sourceRows) {
        for (const QString &value : *row.rawValues) {
            (void)VelorineCSVImport::parseClosingDate(value);
            (void)VelorineCSVImport::parseScore(value);
            (void)VelorineCSVImport::parsePSAPath(value);
        }
    }
    const CSVImportAnalysisResult result =
        VelorineCSVImport::analyse(QStringLiteral("fuzz.csv"), *reading, storedRecords());
    for (const CSVImportRow &row : result.rows)
        (void)row.issueSummary();
    return 0;
}
