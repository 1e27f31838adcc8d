#pragma once

#include <QString>

namespace XmlText {

// The text without the characters that XML 1.0 does not allow in a document: controls other than
// tab, line feed and carriage return, U+FFFE, U+FFFF and unpaired surrogates. User text goes
// through this before it is escaped into an XML part, so a stray control character cannot make
// the part unreadable.
QString removingForbiddenCharacters(const QString &text);

} // namespace XmlText
