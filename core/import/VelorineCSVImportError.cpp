/*
 * Turns a CSV reading error into the sentence shown to the user, filling in the row or missing
 * headings it carries, or the bound it passed, read from ImportLimits.
 */
#include "import/VelorineCSVImportError.h"

#include "import/ImportLimits.h"

QString VelorineCSVImportError::description() const
{
    switch (m_kind) {
    case Kind::malformedCSV:
        // The row is the line the tokenizer stood on when the quote went wrong, which for a quoted
        // field left open is the file's last line.
        return QStringLiteral("The CSV file contains a malformed quoted field near row %1.").arg(m_row);
    case Kind::missingRequiredHeadings:
        // The headings follow on a line of their own, comma-separated, as "Image Title, Salon
        // Name".
        return QStringLiteral("The CSV file is missing required column headings:\n") + m_headings.join(QStringLiteral(", "));
    case Kind::unreadableCSV:
        return QStringLiteral("Velorine could not read this file as UTF-8 CSV.");
    case Kind::emptyFile:
        return QStringLiteral("The selected CSV file is empty.");
    case Kind::fileTooLarge:
        // The byte limit is shown in whole MiB by integer division: 67,108,864 / 1,048,576 gives
        // 64.
        return QStringLiteral("The CSV file is too large to import (the limit is %1 MiB).")
            .arg(ImportLimits::csvMaximumFileSize / (1024 * 1024));
    case Kind::fieldTooLong:
        return QStringLiteral(
                   "The CSV file has a field longer than Velorine can import near row %1 (the limit is %2 "
                   "characters).")
            .arg(m_row)
            .arg(ImportLimits::figure(ImportLimits::csvMaximumFieldLength));
    case Kind::tooManyColumns:
        return QStringLiteral(
                   "The CSV file has more columns than Velorine can import near row %1 (the limit is %2).")
            .arg(m_row)
            .arg(ImportLimits::figure(ImportLimits::csvMaximumColumnCount));
    case Kind::tooManyRows:
        return QStringLiteral(
                   "The CSV file has more rows than Velorine can import at once (the limit is %1).")
            .arg(ImportLimits::figure(ImportLimits::maximumRowCount));
    case Kind::tooMuchText:
        return QStringLiteral("The CSV file holds more text than Velorine can import at once (the limit is "
                              "%1 characters).")
            .arg(ImportLimits::figure(ImportLimits::maximumKeptCharacters));
    }
    // Reached only for a Kind outside the enumeration, and gives an empty text.
    return {};
}
