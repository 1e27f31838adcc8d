/*
 * Holds a master image's stored values and linked entries. Setters skip unchanged values and call
 * willChange before assigning; a stored record's photograph comes from the tracker on first read.
 */
#include "models/ImageModel.h"

#include "models/EntryModel.h"

ImageModel::ImageModel(Fields fields) : m_fields(std::move(fields)) {}

std::shared_ptr<ImageModel> ImageModel::create(Fields fields)
{
    return std::shared_ptr<ImageModel>(new ImageModel(std::move(fields)));
}

// Clears each linked entry's back pointer so none is left pointing at this image.
ImageModel::~ImageModel()
{
    for (EntryModel *entry : std::as_const(m_entries))
        entry->m_image = nullptr;
}

const std::optional<QByteArray> &ImageModel::thumbnailData() const
{
    // Only a record the context marked unloaded gets here; the flag is set first, so a record
    // without a tracker is not retried.
    if (!m_thumbnailLoaded) {
        auto *self = const_cast<ImageModel *>(this);
        self->m_thumbnailLoaded = true;
        if (tracker())
            self->m_fields.thumbnailData = tracker()->loadThumbnail(this);
    }
    return m_fields.thumbnailData;
}

std::function<std::optional<QByteArray>()> ImageModel::photographReading() const
{
    if (tracker())
        return tracker()->photographReading(this);
    if (!m_fields.thumbnailData)
        return {};
    // A record without a tracker captures its bytes by value in the reading.
    return [bytes = m_fields.thumbnailData] { return bytes; };
}

void ImageModel::setThumbnailData(const std::optional<QByteArray> &value)
{
    // While unloaded, the held bytes are not the stored ones, so an equal value still counts as a
    // change.
    if (m_thumbnailLoaded && m_fields.thumbnailData == value)
        return;
    willChange();
    m_thumbnailLoaded = true;
    m_thumbnailChanged = true;
    m_fields.thumbnailData = value;
}

void ImageModel::setId(const QString & value)
{
    if (m_fields.id == value)
        return;
    willChange();
    m_fields.id = value;
}

void ImageModel::setTitle(const QString & value)
{
    if (m_fields.title == value)
        return;
    willChange();
    m_fields.title = value;
}

void ImageModel::setOriginalFilename(const QString & value)
{
    if (m_fields.originalFilename == value)
        return;
    willChange();
    m_fields.originalFilename = value;
}

void ImageModel::setNotes(const QString & value)
{
    if (m_fields.notes == value)
        return;
    willChange();
    m_fields.notes = value;
}

void ImageModel::setDateAdded(const QDateTime & value)
{
    if (m_fields.dateAdded == value)
        return;
    willChange();
    m_fields.dateAdded = value;
}
