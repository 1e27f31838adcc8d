#pragma once

// Text services shared by every area: trimming, accent- and case-folding, locale-aware
// case-insensitive comparison, code-point ordering and identifiers.

#include <QCollatorSortKey>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace TextServices {

// Removes white space and line breaks (Unicode spaces included) from both ends.
QString trimmed(const QString &text);

// Key for matching that ignores case and accents: canonical decomposition, non-spacing marks
// dropped, then Unicode full case folding ("ß" folds to "ss", the dotless "ı" stays itself). Two
// texts match when their keys are equal.
QString foldingKey(const QString &text);

// Key for matching that ignores case alone: canonical composition and Unicode full case folding
// ("STRASSE" and "Straße" both give "strasse"), accents kept. A text contains another without
// regard to case when its key contains the other's key.
QString caseFoldingKey(const QString &text);

// True when the texts are equal after canonical composition (a precomposed and a decomposed
// accented letter count as the same text).
bool canonicallyEqual(const QString &a, const QString &b);

// The canonically composed form (NFC) of the text: two texts have the same key exactly when
// canonicallyEqual says they are equal. The key for a set or map of distinct texts.
QString canonicalKey(const QString &text);

// Localized comparison that ignores case but keeps accents significant, in the given locale
// (the default locale when none is given). Canonically equivalent texts compare as the same. A C
// or POSIX locale collates by the root collation of the Unicode Collation Algorithm. Negative,
// zero or positive like strcmp.
int localizedCaseInsensitiveCompare(const QString &a, const QString &b);
int localizedCaseInsensitiveCompare(const QString &a, const QString &b, const QLocale &locale);

// Sort key for the comparison above in the default locale, as bytes: key(a).compare(key(b)) has
// the sign of localizedCaseInsensitiveCompare(a, b), so a sort computes each key once instead of
// comparing texts on every step.
QByteArray localizedCaseInsensitiveKey(const QString &text);

// The same order as a QCollatorSortKey, for code that keeps Qt's key type:
// key(a).compare(key(b)) has the sign of localizedCaseInsensitiveCompare(a, b).
QCollatorSortKey localizedCaseInsensitiveSortKey(const QString &text);

// Plain Unicode code-point ordering of the canonically composed texts.
int codePointCompare(const QString &a, const QString &b);

// The value of a text of decimal digits of any script (Arabic-Indic "٢٠٢٦" is 2026), each digit
// read by its Unicode numeric value; absent for an empty text, for any other character and for
// more than 18 digits.
std::optional<qint64> decimalNumber(const QString &digits);

// A new random UUID in its 36-character upper-case textual form.
QString newUUIDString();

} // namespace TextServices
