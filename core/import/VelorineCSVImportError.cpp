#include "import/VelorineCSVImportError.h"

QString VelorineCSVImportError::description() const
{
    switch (m_kind) {
    case Kind::malformedCSV:
        return QStringLiteral("The CSV file contains a malformed quoted field near row %1.").arg(m_row);
    case Kind::missingRequiredHeadings:
        return QStringLiteral("The CSV file is missing required column headings:\n") + m_headings.join(QStringLiteral(", "));
    case Kind::unreadableCSV:
        return QStringLiteral("Velorine could not read this file as UTF-8 CSV.");
    case Kind::emptyFile:
        return QStringLiteral("The selected CSV file is empty.");
    case Kind::fileTooLarge:
        return QStringLiteral("The CSV file is too large to import (the limit is 64 MB).");
    }
    return {};
}
