#pragma once

// Text at the level of its characters: the user-perceived characters of a text, and the invisible
// characters that input drops.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

namespace TextUnits {

// True for the characters that text taken from a file carries by accident and nobody can see:
// NUL and U+FEFF (a zero-width no-break space, or a byte-order mark inside the text). Input drops
// them, so that they neither hide a heading nor make a name differ from its look-alike.
inline bool isStrayInvisible(QChar character)
{
    return character.unicode() == 0 || character.unicode() == 0xFEFF;
}

// The text without the characters of isStrayInvisible.
QString withoutStrayInvisibles(const QString &text);

// The characters (code points) of the text: a character outside the Basic Multilingual Plane,
// written as two UTF-16 units, counts once.
inline qint64 codePointCount(QStringView text)
{
    qint64 count = text.size();
    for (QChar character : text)
        count -= character.isLowSurrogate() ? 1 : 0;
    return count;
}

// Where the user-perceived characters (extended grapheme clusters) of the text begin, followed by
// the text's length: character i spans [result[i], result[i + 1]). A combining mark, a vowel sign
// or a joiner belongs to the character before it.
QList<qsizetype> graphemeClusterBoundaries(const QString &text);

} // namespace TextUnits
