#pragma once

// The FIAP Category A dossier: a copy of the official workbook template with five of its parts
// patched cell by cell (Page A, Page C, the formula cells of Pages B and B2, and the workbook part,
// which is made to recalculate fully when opened). Every other part stays byte for byte.

#include <QByteArray>
#include <QHash>
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <optional>

#include "documents/FIAPDossierTypes.h"
#include "formats/WorksheetRowFitting.h"

namespace FIAPDossierGenerator {

// Checks the snapshot against everything the official form and the generator need; throws
// FIAPDossierGeneratorError for the first failing check.
void validate(const FIAPDossierSnapshot &snapshot);

// Validates the snapshot, patches the template's parts in memory and writes the dossier to the
// output path. The file is written beside the target and renamed over it only when everything
// succeeded, so a failure leaves an earlier file at the target as it was. The parts written are
// stamped with the snapshot's generation date (the time of writing where it has none), so that
// the same snapshot gives the same file. Throws FIAPDossierGeneratorError.
FIAPDossierGenerationResult generate(const FIAPDossierSnapshot &snapshot, const QString &outputPath);

// The same with the template at the given path (none: the template is missing).
FIAPDossierGenerationResult generateFromTemplate(const FIAPDossierSnapshot &snapshot,
                                                 const std::optional<QString> &templatePath, const QString &outputPath);

// The snapshot's values that the dossier writes, copied from its records: read on the thread of
// the records; what it gives can be written on any thread.
FIAPDossierContent contentOf(const FIAPDossierSnapshot &snapshot);

// The dossier of the content (validated as its snapshot) with the template at the given path (none:
// the template is missing), written to the output path as generate() writes it. Reads no record, so
// it may run on any thread. Throws FIAPDossierGeneratorError.
FIAPDossierGenerationResult write(const FIAPDossierContent &content, const std::optional<QString> &templatePath,
                                  const QString &outputPath);

// Writes a copy of the template in which the given parts (path to bytes) are replaced, stamped
// with `stamp`; every other entry keeps its stored bytes. Throws FIAPDossierGeneratorError.
void writeOutput(const QString &templatePath, const QString &outputPath, const QMap<QString, QByteArray> &parts,
                 const QDateTime &stamp);

// Pages A and C patched on their own, each taking and returning a part's bytes. A row that receives
// a text which wraps in its cell is made tall enough to show it whole, as the workbook's styles say
// which cells wrap in which font (WorksheetRowFitting), and a text that needs more than the tallest
// row is cut to what that row shows, ending in "…"; the default styles wrap nothing. The texts that
// a formula of the sheet joins (WorkbookTextJoins) are cut further, so that what the formula
// computes holds within a cell and shows whole in its cell, and the formula's cell gets that result;
// formulas that name other sheets count those sheets' cells as empty here. The dossier itself
// (generate()) reads the formulas of all four sheets: Page A's cell B20 joins the given names and
// the surname, TRIM(E23&" "&B23), and the cells C7 of Pages B, B2 and C show it again, so those two
// texts are cut until the name holds within a cell and shows whole in each of the four cells.
QByteArray patchPageA(const QByteArray &part, const FIAPDossierSnapshot &snapshot,
                      const WorkbookTextStyles &styles = WorkbookTextStyles());
QByteArray patchPageC(const QByteArray &part, const FIAPDossierSnapshot &snapshot,
                      const WorkbookTextStyles &styles = WorkbookTextStyles());
QByteArray forceFullRecalculation(const QByteArray &workbookPart);

// Whole days from 30 December 1899 to the calendar day (1 January 1970 is 25569).
qint64 serialDayNumber(const QDate &day);

} // namespace FIAPDossierGenerator
