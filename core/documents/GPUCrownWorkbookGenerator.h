#pragma once

// The GPU Crown application workbook: six worksheets built from a snapshot, packed with the fixed
// parts of WorkbookPackageWriter into an .xlsx file.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "documents/GPUCrownWorkbookGeneratorError.h"
#include "documents/GPUCrownWorkbookSnapshot.h"
#include "formats/WorkbookPackageWriter.h"
#include "formats/ZipArchive.h"

namespace GPUCrownWorkbookGenerator {

// The message of a workbook that cannot be written at the chosen location.
QString outputFailedMessage();

// Writes the workbook for the snapshot to `path`. The folder is created when it is missing; the
// whole package is built in memory and written atomically, so that a failure leaves a file
// already at `path` as it was. The package's time stamps are the snapshot's application date (the
// time of writing where it has none), so that the same snapshot gives the same file. Nothing when
// it succeeded.
std::optional<GPUCrownWorkbookGeneratorError> generate(const GPUCrownWorkbookSnapshot &snapshot, const QString &path);

// Writes the parts, in their order, as the entries of a ZIP archive at `path`, each stamped with
// `stamp`, with the same folder creation, atomic write and failures as generate().
std::optional<GPUCrownWorkbookGeneratorError> writePackage(const QList<ZipEntryData> &parts, const QString &path,
                                                           const QDateTime &stamp);

// The thirteen parts of the package in the order they are stored: the seven fixed parts (the
// core properties stamped with the snapshot's application date), then the six worksheets. Every row is tall
// enough for the wrapped texts it shows, those the score sheet's formulas show included, and a
// text that the tallest row cannot show whole is cut to end in "…" (the full name and the
// country as far as the score sheet's narrower cells show them, everywhere they stand).
QList<ZipEntryData> packageParts(const GPUCrownWorkbookSnapshot &snapshot);

// The rows of each worksheet.
QList<XLSXRow> checkListSheet(const GPUCrownWorkbookSnapshot &snapshot);
QList<XLSXRow> pageASheet(const GPUCrownWorkbookSnapshot &snapshot);
// `headers` are the seven texts of row 16, columns A to G.
QList<XLSXRow> evidenceSheet(const QString &title, const QStringList &headers,
                             const QList<GPUCrownEvidenceRecord> &records);
QList<XLSXRow> scoreSheet();
QList<XLSXRow> vipSheet();

// Texts derived from the snapshot.
// "dd/MM/yyyy" in the local time zone; the empty text for no date.
QString formattedDate(const std::optional<QDateTime> &date);
// "None", or "GPU Crown N" with ", awarded dd/MM/yyyy" when the award date is known.
QString formalCrownText(GPULevel crown, const std::optional<QDateTime> &awardDate);
// "1" to "5"; no crown gives "1".
QString requestedCrownDigit(GPULevel crown);
// "X" for a sex that mentions "male" but not "female"; otherwise empty.
QString maleMarker(const QString &sex);
// "X" for a sex that mentions "female"; otherwise empty.
QString femaleMarker(const QString &sex);
// The address lines that are not blank, untrimmed, joined with ", ".
QString addressText(const QStringList &addressLines);

} // namespace GPUCrownWorkbookGenerator
