/*
 * Turns each reason a workbook could not be read into the sentence shown to the user. The two
 * limit messages put their limit into the text through ImportLimits::figure when they are built,
 * so the text shows whatever maximumRowCount or maximumKeptCharacters holds at that time.
 */
#include "import/FIAPPixorooImportError.h"

#include "import/ImportLimits.h"

QString errorDescription(FIAPPixorooImportError error)
{
    switch (error) {
    case FIAPPixorooImportError::unreadableWorkbook:
        return QStringLiteral("Velorine could not read this workbook as an .xlsx file.");
    case FIAPPixorooImportError::pixorooHeadingsNotFound:
        // This list is shown as it stands, so it has to name the same nine headings the reader
        // looks for, or the user is told to add the wrong columns.
        return QStringLiteral("This workbook does not contain the required Pixoroo/FIAP headings:\n"
                              "Patronage, SalonName, SectionName, ImageName, Accepted, Award, AccScore, Score, "
                              "Distinction.");
    case FIAPPixorooImportError::tooManyRows:
        return QStringLiteral(
                   "This workbook has more rows than Velorine can import at once (the limit is %1).")
            .arg(ImportLimits::figure(ImportLimits::maximumRowCount));
    case FIAPPixorooImportError::tooMuchText:
        return QStringLiteral(
                   "This workbook holds more text than Velorine can import at once (the limit is %1 "
                   "characters).")
            .arg(ImportLimits::figure(ImportLimits::maximumKeptCharacters));
    }
    // Reached only for a value outside the enum, which leaves the caller an empty sentence.
    return {};
}
