/*
 * Builds the CSV import guide from one static table. The heading line is drawn from the table's
 * headings. The example file puts that line above two fixed rows, and writeExampleCSV hands those
 * bytes to AtomicFile. The example rows are written by hand, so each must keep one field per table
 * row, in table order.
 */
#include "settings/CSVFieldGuide.h"

#include <QStringList>

#include "platform/AtomicFile.h"

namespace CSVFieldGuide {

const QList<CSVGuideField> &fields()
{
    // A function-local static is built once, on first use, and returned by reference, so every
    // caller shares the same list.
    static const QList<CSVGuideField> rows = {
        {QStringLiteral("Image Title"), QStringLiteral("Required"), QStringLiteral("Morning Tide"),
         QStringLiteral("Master image title")},
        {QStringLiteral("Salon Name"), QStringLiteral("Required"), QStringLiteral("Bristol International"),
         QStringLiteral("Salon or exhibition")},
        {QStringLiteral("Closing Date"), QStringLiteral("Optional"), QStringLiteral("2026-09-14"),
         QStringLiteral("yyyy-MM-dd or dd/MM/yyyy")},
        {QStringLiteral("Country"), QStringLiteral("Optional"), QStringLiteral("England"),
         QStringLiteral("Mapped to Salon country")},
        {QStringLiteral("Entry Class"), QStringLiteral("Required"), QStringLiteral("Open Colour"),
         QStringLiteral("Salon entry class")},
        {QStringLiteral("Image Type"), QStringLiteral("Optional"), QStringLiteral("PI"),
         QStringLiteral("PI or Pr; blank becomes PI")},
        {QStringLiteral("Status"), QStringLiteral("Optional"), QStringLiteral("Acceptance"),
         QStringLiteral("Pending if omitted")},
        {QStringLiteral("Score"), QStringLiteral("Optional"), QStringLiteral("12"),
         QStringLiteral("Numeric result where used")},
        {QStringLiteral("PSA Path"), QStringLiteral("Optional"), QStringLiteral("PIDC"),
         QStringLiteral("Use PSA Path values such as PIDC, PIDM, ND")},
        {QStringLiteral("FIAP Reference"), QStringLiteral("Optional"), QStringLiteral("2026/265"),
         QStringLiteral("Enables FIAP patronage on new salons")},
        {QStringLiteral("PSA Reference"), QStringLiteral("Optional"), QStringLiteral("2026-123"),
         QStringLiteral("Enables PSA patronage on new salons")},
        {QStringLiteral("IAAP Reference"), QStringLiteral("Optional"), QStringLiteral("2026/IAAP/001"),
         QStringLiteral("Enables IAAP patronage on new salons")},
        {QStringLiteral("GPU Reference"), QStringLiteral("Optional"), QStringLiteral("GPU L260001"),
         QStringLiteral("Enables GPU patronage on new salons")},
        {QStringLiteral("BPE Reference"), QStringLiteral("Optional"), QStringLiteral("BPE 2026/01"),
         QStringLiteral("Enables BPE patronage on new salons")},
        {QStringLiteral("UKICPG Reference"), QStringLiteral("Optional"), QStringLiteral("UKICPG 2026/01"),
         QStringLiteral("Enables UKICPG patronage on new salons")},
        {QStringLiteral("Notes"), QStringLiteral("Optional"), QStringLiteral("Judge comment"),
         QStringLiteral("Free text")},
    };
    return rows;
}

QString exampleHeaderLine()
{
    QStringList headings;
    for (const CSVGuideField &field : fields())
        headings.append(field.velorineField);
    return headings.join(u',');
}

QByteArray exampleCSV()
{
    // Each row has sixteen fields in table order. The first leaves Score and the last five
    // references empty. The second leaves PSA Path and all six references empty. Between them they
    // show both date forms the Closing Date note names.
    const QStringList lines{
        exampleHeaderLine(),
        QStringLiteral("Morning Tide,Bristol International,2026-09-14,England,Open Colour,PI,Pending,,PIDC,"
                       "2026/265,,,,,,First example row"),
        QStringLiteral("Evening Print,Another Salon,14/09/2026,Scotland,Open Mono,Pr,Acceptance,12,,,,,,,,"
                       "Second example row"),
    };
    // QString::toUtf8 adds no byte-order mark, so the bytes begin directly with the first heading.
    return lines.join(u'\n').toUtf8();
}

QString suggestedFileName()
{
    return QStringLiteral("Velorine Import Example.csv");
}

std::optional<FileError> writeExampleCSV(const QString &path)
{
    // All writing and failure handling belong to AtomicFile; this only supplies the bytes.
    return AtomicFile::write(path, exampleCSV());
}

} // namespace CSVFieldGuide
