#pragma once

// The stem of a suggested file name built from the applicant's texts, safe on every file system:
// the parts trimmed of white space and line breaks, the empty ones dropped, the rest joined with
// "_", and every character that is neither a letter nor a number replaced by "_" one for one.
// A character is a grapheme cluster of the NFC text, judged by its first code point, so an
// accented letter typed decomposed stays one letter. Runs of "_" are kept as they are.
// Returns the empty text when no part is left; the caller adds its fallback and extension.

#include <QString>
#include <QStringList>

QString safeFileNameStem(const QStringList &parts);
