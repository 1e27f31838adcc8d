#pragma once

// The photographer's name as reports and applications print it, with the post-nominal letters.

#include <QString>
#include <QStringList>

namespace NamePreview {

// The name shown when none is entered.
QString placeholderName();

// The stored full name trimmed ("Your Name" when that leaves nothing), followed by the letters
// when they are to be included and there are any, all joined by single spaces.
QString previewName(const QString &fullName, bool includeDistinctions, const QStringList &letters);

// The letters joined by " · ", or "None currently recorded" when there are none.
QString calculatedDistinctionsText(const QStringList &letters);

} // namespace NamePreview
