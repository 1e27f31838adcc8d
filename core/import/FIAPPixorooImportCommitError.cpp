/*
 * Builds the sentence the commit failure alert shows. The salon and image kinds quote the name and
 * end the sentence after it. Stopped work appends the name bare as the reason. An unresolved
 * proposal ignores the name.
 */
#include "import/FIAPPixorooImportCommitError.h"

QString FIAPPixorooImportCommitError::description() const
{
    const QString quoted = u'"' + m_name + QStringLiteral("\".");
    switch (m_kind) {
    case Kind::ambiguousSalonMatch: return QStringLiteral("More than one existing salon now matches ") + quoted;
    case Kind::ambiguousImageMatch: return QStringLiteral("More than one existing master image now matches ") + quoted;
    case Kind::unresolvedSalon: return QStringLiteral("Velorine could not resolve the salon ") + quoted;
    case Kind::unresolvedImage: return QStringLiteral("Velorine could not resolve the image ") + quoted;
    case Kind::unresolvedProposal:
        return QStringLiteral("Velorine could not resolve one of the analysed import proposals.");
    case Kind::workStopped: return QStringLiteral("Velorine could not complete the import: ") + m_name;
    }
    // Reached only for a value outside the enum, which gives the alert an empty text.
    return {};
}
