#pragma once

// Titles of buttons, menu actions and tabs. Qt reads a single "&" in such a title as the mark of
// a keyboard mnemonic and hides it; the application's titles are literal texts ("Back Up &
// Import", "Import & Export"), so every such title goes through here before it reaches Qt.

#include <QString>

namespace ControlTitle {

// The title with every "&" doubled, so that Qt shows it as written.
QString literal(const QString &title);

} // namespace ControlTitle
