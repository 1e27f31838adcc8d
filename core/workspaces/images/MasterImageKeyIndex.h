#pragma once

// The matching keys of every master image's title and photograph file name, for the duplicate
// checks of the rename sheet and the master image editor. A key is the text trimmed and folded to
// ignore case and accents (TextServices::foldingKey); an empty key matches nothing. The index is
// built once from the images in title order and rebuilt when the store changes, so a check is a
// lookup, not a scan of every image on every keystroke.

#include <QHash>
#include <QList>
#include <QString>

class ImageModel;

class MasterImageKeyIndex
{
public:
    MasterImageKeyIndex() = default;
    // `images` in the library's title order; "the first" match is the first in that order.
    explicit MasterImageKeyIndex(const QList<ImageModel *> &images);

    // The matching key of a title or file name.
    static QString key(const QString &text);

    // The images whose title (or file name) has the key of `text`, in title order; none for an
    // empty key.
    QList<ImageModel *> titleMatches(const QString &text) const;
    QList<ImageModel *> fileNameMatches(const QString &text) const;

private:
    QHash<QString, QList<ImageModel *>> m_titles;
    QHash<QString, QList<ImageModel *>> m_fileNames;
};
