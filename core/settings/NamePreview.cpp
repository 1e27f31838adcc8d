/*
 * Formats the photographer's name, with or without post-nominal letters, and lists the letters
 * alone.
 */
#include "settings/NamePreview.h"

namespace NamePreview {

QString placeholderName()
{
    return QStringLiteral("Your Name");
}

QString previewName(const QString &fullName, bool includeDistinctions, const QStringList &letters)
{
    QString name = fullName.trimmed();
    if (name.isEmpty())
        name = placeholderName();
    if (!includeDistinctions || letters.isEmpty())
        return name;
    // Example: a blank name with the letters AFIAP and EFIAP gives "Your Name AFIAP EFIAP".
    QStringList parts{name};
    parts.append(letters);
    return parts.join(u' ');
}

QString calculatedDistinctionsText(const QStringList &letters)
{
    if (letters.isEmpty())
        return QStringLiteral("None currently recorded");
    return letters.join(QStringLiteral(" \u00B7 "));
}

} // namespace NamePreview
