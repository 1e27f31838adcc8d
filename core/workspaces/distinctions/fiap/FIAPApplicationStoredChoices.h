#pragma once

// The FIAP application choices kept per target in the user defaults: the chosen submission
// photographs (a JSON array of image ids, in the order chosen) and the representative result of
// each (a JSON object from image id to entry id). The stored text is the only copy: readers
// decode it afresh, and every change is written back at once.

#include <QHash>
#include <QString>
#include <QStringList>

#include "engines/FIAPDistinction.h"

// Text that is not a JSON array of strings reads as an empty list.
QStringList decodeStoredIDs(const QString &text);
// Compact JSON; "[]" should encoding fail.
QString encodeStoredIDs(const QStringList &ids);
// Text that is not a JSON object of strings reads as an empty map.
QHash<QString, QString> decodeStoredRecordIDs(const QString &text);
// Compact JSON; "{}" should encoding fail.
QString encodeStoredRecordIDs(const QHash<QString, QString> &ids);

namespace FIAPApplicationStoredChoices {

// "settings.photographer.fiap.applicationSelection." and the target's short code.
QString selectionKey(FIAPDistinction target);
// "settings.photographer.fiap.applicationRepresentativeEvidence." and the target's short code.
QString representativeKey(FIAPDistinction target);

// The list with every repeat after its first occurrence left out.
QStringList withoutRepeats(const QStringList &ids);

} // namespace FIAPApplicationStoredChoices
