#pragma once

// Text services shared by every area: trimming, accent- and case-folding, locale-aware
// case-insensitive comparison, code-point ordering and identifiers.

#include <QCollatorSortKey>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace TextServices {

// Removes white space and line breaks (Unicode spaces included) from both ends.
QString trimmed(const QString &text);

// Key for matching that ignores case and accents: canonical decomposition, non-spacing marks
// dropped, then full case folding. Two texts match when their keys are equal.
QString foldingKey(const QString &text);

// True when the texts are equal after canonical composition (a precomposed and a decomposed
// accented letter count as the same text).
bool canonicallyEqual(const QString &a, const QString &b);

// Localized comparison that ignores case but keeps accents significant, in the given locale
// (the default locale when none is given). Negative, zero or positive like strcmp.
int localizedCaseInsensitiveCompare(const QString &a, const QString &b);
int localizedCaseInsensitiveCompare(const QString &a, const QString &b, const QLocale &locale);

// Sort key for the comparison above: key(a).compare(key(b)) orders as
// localizedCaseInsensitiveCompare(a, b), so a sort computes each key once instead of once per
// comparison.
QCollatorSortKey localizedCaseInsensitiveSortKey(const QString &text);

// Plain Unicode code-point ordering of the canonically composed texts.
int codePointCompare(const QString &a, const QString &b);

// A new random UUID in its 36-character upper-case textual form.
QString newUUIDString();

} // namespace TextServices
