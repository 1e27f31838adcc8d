/*
 * Works out keyboard access letters for menu items, marked by '&' in Qt text. shown splits marked
 * text into its visible title and the position of its marked letter, text marks a title again,
 * choose keeps valid chosen letters and gives every other title a free one, and assign applies
 * this to a menu's visible items, rewriting only those whose letter changed.
 */
#include "platform/AccessLetters.h"

#include <QAction>
#include <QMenu>
#include <QSet>

namespace AccessLetters {

Shown shown(const QString &text)
{
    Shown result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // '&&' stands for a literal '&': the second is kept as text and marks nothing, and a
        // trailing '&' stays as is. Only the first marker counts: '&File &Open' gives the title
        // 'File Open' with letter 0.
        if (text.at(i) == u'&' && i + 1 < text.size()) {
            ++i;
            if (text.at(i) != u'&' && result.letter < 0)
                result.letter = int(result.title.size());
        }
        result.title.append(text.at(i));
    }
    return result;
}

QString text(const QString &title, int letter)
{
    QString marked;
    marked.reserve(title.size() + 8);
    for (qsizetype i = 0; i < title.size(); ++i) {
        // A letter of -1 or past the title marks nothing, and a literal '&' is doubled so it is
        // not read as a marker.
        if (i == letter)
            marked.append(u'&');
        marked.append(title.at(i));
        if (title.at(i) == u'&')
            marked.append(u'&');
    }
    return marked;
}

QList<int> choose(const QStringList &titles, const QList<int> &chosen)
{
    QList<int> letters = chosen;
    letters.resize(titles.size(), -1);
    QSet<QString> taken;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        // Chosen letters outside their title are dropped to -1; letters are compared case-folded,
        // so 'S' and 's' clash.
        if (letters.at(i) >= 0 && letters.at(i) < titles.at(i).size())
            taken.insert(titles.at(i).at(letters.at(i)).toCaseFolded());
        else
            letters[i] = -1;
    }
    const auto take = [&taken](const QString &title, qsizetype at) {
        const QString folded = title.at(at).toCaseFolded();
        if (!title.at(at).isLetterOrNumber() || taken.contains(folded))
            return false;
        taken.insert(folded);
        return true;
    };
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (letters.at(i) >= 0)
            continue;
        const QString &title = titles.at(i);
        QList<qsizetype> wordStarts;
        // Word starts are tried first: in 'Save As' with 's' taken, 'A' at 5 is chosen.
        for (qsizetype at = 0; at < title.size(); ++at) {
            if (title.at(at).isLetterOrNumber() && (at == 0 || !title.at(at - 1).isLetterOrNumber()))
                wordStarts.append(at);
        }
        for (qsizetype at : wordStarts) {
            if (take(title, at)) {
                letters[i] = int(at);
                break;
            }
        }
        // Otherwise the first free letter or number; a title with none keeps -1 and gets no mark.
        for (qsizetype at = 0; letters.at(i) < 0 && at < title.size(); ++at) {
            if (take(title, at))
                letters[i] = int(at);
        }
    }
    return letters;
}

void assign(QMenu *menu)
{
    QList<QAction *> items;
    QStringList titles;
    QList<int> chosen;
    for (QAction *action : menu->actions()) {
        // Separators, hidden items and empty items take no part and keep their text.
        if (action->isSeparator() || !action->isVisible() || action->text().isEmpty())
            continue;
        const Shown current = shown(action->text());
        items.append(action);
        titles.append(current.title);
        chosen.append(current.letter);
    }
    const QList<int> letters = choose(titles, chosen);
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Only items whose letter changed get new text, so an item whose own marked letter was
        // kept stays untouched.
        if (letters.at(i) != chosen.at(i))
            items.at(i)->setText(text(titles.at(i), letters.at(i)));
    }
}

} // namespace AccessLetters
