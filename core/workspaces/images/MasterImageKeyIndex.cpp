/*
 * Groups images under the trimmed, folded key of their title and of their file name. A duplicate
 * check is then one hash lookup that returns images in the order they were given.
 */
#include "workspaces/images/MasterImageKeyIndex.h"

#include "models/ImageModel.h"
#include "platform/TextServices.h"

MasterImageKeyIndex::MasterImageKeyIndex(const QList<ImageModel *> &images)
{
    for (ImageModel *image : images) {
        const QString title = key(image->title());
        // Blank titles or file names are not indexed, so they never collide with each other.
        if (!title.isEmpty())
            m_titles[title].append(image);
        const QString fileName = key(image->originalFilename());
        if (!fileName.isEmpty())
            m_fileNames[fileName].append(image);
    }
}

QString MasterImageKeyIndex::key(const QString &text)
{
    return TextServices::foldingKey(TextServices::trimmed(text));
}

QList<ImageModel *> MasterImageKeyIndex::titleMatches(const QString &text) const
{
    const QString wanted = key(text);
    return wanted.isEmpty() ? QList<ImageModel *>() : m_titles.value(wanted);
}

QList<ImageModel *> MasterImageKeyIndex::fileNameMatches(const QString &text) const
{
    const QString wanted = key(text);
    return wanted.isEmpty() ? QList<ImageModel *>() : m_fileNames.value(wanted);
}
