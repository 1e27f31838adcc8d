/*
 * Serves the library controller's filtered images as list rows and ties each row to its thumbnail
 * in the shared ThumbnailCache. reload() takes the images and builds a map from thumbnail key to
 * row; loadThumbnails() asks the cache for the shown rows' missing thumbnails and retires earlier
 * requests for rows no longer shown. When the cache reports a thumbnail drawn, the map finds its
 * row and only that row changes. data() and loadThumbnails() both use the size derived from the
 * same device pixel ratio, so their lookups agree.
 */
#include "images/ImageLibraryListModel.h"

#include <QImage>

#include "images/ImageLibraryAspectFitThumbnail.h"
#include "models/ImageModel.h"
#include "photographs/ThumbnailCache.h"
#include "store/ModelContext.h"
#include "workspaces/images/ImageLibraryController.h"

namespace {

QSize target(qreal ratio)
{
    // The one decode size for every row: the list's 58 × 52 frame at the given ratio, e.g. 100 ×
    // 88 pixels at ratio 2.
    return ImageLibraryAspectFitThumbnail::pictureTarget(
        QSizeF(ImageLibraryListModel::thumbnailWidth, ImageLibraryListModel::thumbnailHeight), ratio);
}

} // namespace

ImageLibraryListModel::ImageLibraryListModel(ImageLibraryController &library, QObject *parent)
    : QAbstractListModel(parent), m_library(library)
{
    connect(&ThumbnailCache::shared(), &ThumbnailCache::drawn, this, [this](const QString &key) {
        // A key with no row (an image filtered out, or one of another list) is ignored.
        const auto row = m_rows.constFind(key);
        if (row != m_rows.cend())
            Q_EMIT dataChanged(index(*row), index(*row), {thumbnailRole, thumbnailLoadedRole});
    });
    reload();
}

int ImageLibraryListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_images.size());
}

ImageModel *ImageLibraryListModel::image(int row) const
{
    // Out-of-range rows, including the -1 of an invalid index, give null, which data() turns into
    // an empty variant.
    return row >= 0 && row < m_images.size() ? m_images.at(row) : nullptr;
}

int ImageLibraryListModel::rowOf(const QString &imageID) const
{
    for (qsizetype row = 0; row < m_images.size(); ++row) {
        // A linear search by identifier; -1 when the image is not among the filtered rows.
        if (m_images.at(row)->id() == imageID)
            return int(row);
    }
    return -1;
}

QString ImageLibraryListModel::thumbnailKey(const ImageModel *image) const
{
    return ThumbnailCache::storedPhotographKey(image->id());
}

QVariant ImageLibraryListModel::data(const QModelIndex &index, int role) const
{
    const ImageModel *image = this->image(index.row());
    if (!image)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return image->title();
    case imageIDRole: return image->id();
    case entryCountRole: return ImageLibraryController::entryCountText(image->entries().size());
    case thumbnailRole:
    case thumbnailLoadedRole: {
        const std::optional<ThumbnailCache::Thumbnail> cached =
            ThumbnailCache::shared().cached(thumbnailKey(image), target(m_devicePixelRatio), ThumbnailDecoder::Fit::fit);
        // thumbnailLoadedRole answers only whether the cache holds a thumbnail; thumbnailRole
        // gives its picture or an empty variant.
        if (role == thumbnailLoadedRole)
            return cached.has_value();
        return cached ? QVariant(cached->picture) : QVariant();
    }
    default: return {};
    }
}

void ImageLibraryListModel::reload()
{
    // A full reset, since the set and order of rows may change; m_rows is rebuilt in the same pass
    // so drawn signals keep finding the right row.
    beginResetModel();
    m_images = m_library.filteredImages();
    m_rows.clear();
    m_rows.reserve(m_images.size());
    for (qsizetype row = 0; row < m_images.size(); ++row)
        m_rows.insert(thumbnailKey(m_images.at(row)), int(row));
    endResetModel();
}

void ImageLibraryListModel::loadThumbnails(int first, int last)
{
    // Clamped to the rows that exist; with no images last becomes -1 and the loop does nothing.
    first = std::max(first, 0);
    last = std::min(last, int(m_images.size()) - 1);
    int changedFirst = -1;
    int changedLast = -1;
    ModelContext &context = m_library.context();
    const QSize size = target(m_devicePixelRatio);
    QSet<QString> asked;
    for (int row = first; row <= last; ++row) {
        ImageModel *image = m_images.at(row);
        const QString key = thumbnailKey(image);
        // Thumbnails the cache already holds are neither asked for again nor reported as changed.
        if (ThumbnailCache::shared().cached(key, size, ThumbnailDecoder::Fit::fit))
            continue;
        // A photograph already in memory (a new image) is used as it is; otherwise it is read from
        // the store apart from the records, without being kept in the record.
        const ThumbnailCache::Thumbnail thumbnail = ThumbnailCache::shared().thumbnailReadApartWhenNeeded(
            key, size, ThumbnailDecoder::Fit::fit, [&] { return context.photographReading(image); });
        // A row without a photograph is settled at once; the others change when theirs comes.
        if (thumbnail.pending) {
            // A pending key is remembered so a later call can retire it if its row has scrolled
            // away; its row changes through the drawn signal.
            asked.insert(key);
            continue;
        }
        // The rows settled at once are reported as one span from the first to the last, which may
        // also cover cached rows between them.
        if (changedFirst < 0)
            changedFirst = row;
        changedLast = row;
    }
    // Rows scrolled away: their photographs are not read for nothing.
    for (const QString &key : std::as_const(m_asked)) {
        if (!asked.contains(key))
            ThumbnailCache::shared().retire(key, m_askedSize, ThumbnailDecoder::Fit::fit);
    }
    // From here m_asked holds only the keys this call left pending.
    m_asked = std::move(asked);
    m_askedSize = size;
    if (changedFirst >= 0)
        Q_EMIT dataChanged(index(changedFirst), index(changedLast), {thumbnailRole, thumbnailLoadedRole});
}
