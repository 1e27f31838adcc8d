#pragma once

// The rows of the image library list: the filtered images of the library controller, with each
// row's title, entry count and thumbnail. Thumbnails are asked of the shared thumbnail cache by
// loadThumbnails() (outside any painting) with bytes the cache reads apart from the records
// (ModelContext::photographReading), so scrolling never loads a photograph into the records nor
// reads one on the main thread; data() only looks the cache up, and a row changes when its
// thumbnail comes.

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSize>
#include <QSizeF>

class ImageLibraryController;
class ImageModel;

class ImageLibraryListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { imageIDRole = Qt::UserRole + 1, entryCountRole, thumbnailRole, thumbnailLoadedRole };

    static constexpr qreal thumbnailWidth = 58;
    static constexpr qreal thumbnailHeight = 52;

    explicit ImageLibraryListModel(ImageLibraryController &library, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    ImageModel *image(int row) const;
    int rowOf(const QString &imageID) const;

    // Rebuilds the rows from the library's filtered images.
    void reload();
    void setDevicePixelRatio(qreal ratio) { m_devicePixelRatio = ratio; }
    // Asks for the thumbnails of rows first..last (the rows shown) that the cache does not hold,
    // and retires those asked for rows no longer shown that have not begun to be read.
    void loadThumbnails(int first, int last);

private:
    QString thumbnailKey(const ImageModel *image) const;

    ImageLibraryController &m_library;
    QList<ImageModel *> m_images;
    // The row of each thumbnail key.
    QHash<QString, int> m_rows;
    qreal m_devicePixelRatio = 1.0;
    // The thumbnails last asked for and still coming, at the size they were asked at.
    QSet<QString> m_asked;
    QSize m_askedSize;
};
