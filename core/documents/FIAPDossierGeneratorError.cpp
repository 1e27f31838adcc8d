/*
 * Turns each error kind into the sentence shown to the user. Kinds that carry a message return
 * their payload unchanged; the others wrap the payload in a fixed sentence or ignore it.
 */
#include "documents/FIAPDossierGeneratorError.h"

QString FIAPDossierGeneratorError::description() const
{
    switch (m_kind) {
    case Kind::invalidSnapshot:
    case Kind::invalidFIAPReference:
    case Kind::outputFailed:
    case Kind::passedThrough:
        return m_payload;
    case Kind::unsupportedCountry:
        return QStringLiteral("The country \u201C%1\u201D cannot be mapped unambiguously to the official FIAP "
                              "workbook country list.")
            .arg(m_payload);
    case Kind::missingWorksheet:
        return QStringLiteral("The official FIAP workbook is missing %1.").arg(m_payload);
    case Kind::invalidWorksheetXML:
        return QStringLiteral("Velorine could not safely patch %1.").arg(m_payload);
    case Kind::templateMissing:
        return QStringLiteral(
            "The official FIAP Category A workbook template could not be found in the application's resources.");
    case Kind::unreadableTemplate:
        return QStringLiteral("Velorine could not read the official FIAP workbook template.");
    }
    // Reached only for a kind value outside the enumerators, and then the payload is returned as
    // it is.
    return m_payload;
}
