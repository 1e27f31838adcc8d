#pragma once

// The access letters of a menu's items: the underlined letter that chooses an item while its menu
// is open, so that an item is reached by its letter rather than by counting presses of Down (a
// count that changes as items are disabled). The titles stay literal texts (ControlTitle): a "&"
// written in a title is shown as written, and the letter is marked apart from it.
//
// Each item keeps a letter it already has; the others get, in order, the first letter of their
// first word that no other item of the menu has, else the first letter of a later word, else any
// letter or digit of the title; an item whose letters are all taken gets none.

#include <QList>
#include <QString>

class QMenu;

namespace AccessLetters {

// A Qt text read back as shown ("&&" is "&") and the position in it of its access letter, -1
// when it has none.
struct Shown {
    QString title;
    int letter = -1;
};
Shown shown(const QString &text);
// The Qt text that shows the title with the letter at that position marked (-1 for none).
QString text(const QString &title, int letter);

// The positions of the letters for titles of one menu, given the positions already chosen (-1
// where none is).
QList<int> choose(const QStringList &titles, const QList<int> &chosen);

// Gives every item of the menu a letter, its separators and hidden items aside.
void assign(QMenu *menu);

} // namespace AccessLetters
