#pragma once

// A master image: one photograph under one title, entered into many salons.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "models/PersistentModel.h"

class EntryModel;

class ImageModel : public PersistentModel, public std::enable_shared_from_this<ImageModel>
{
public:
    // The largest photograph an image holds, 200 MB: a larger file is not taken, a backup that
    // holds a larger one is refused, and no backup is written with one.
    static constexpr qint64 maximumPhotographBytes = 200LL * 1024 * 1024;

    // Stored properties in declaration order; leave out the ones with defaults
    // (originalFilename, thumbnailData) to take the defaults.
    struct Fields {
        QString id{};
        QString title{};
        QString originalFilename{};
        std::optional<QByteArray> thumbnailData{};
        QString notes{};
        QDateTime dateAdded{};
    };

    static std::shared_ptr<ImageModel> create(Fields fields);
    ~ImageModel() override;

    const QString &id() const { return m_fields.id; }
    void setId(const QString & value);
    const QString &title() const { return m_fields.title; }
    void setTitle(const QString & value);
    const QString &originalFilename() const { return m_fields.originalFilename; }
    void setOriginalFilename(const QString & value);
    // The photograph's bytes; a stored record reads them from the store on first use.
    const std::optional<QByteArray> &thumbnailData() const;
    void setThumbnailData(const std::optional<QByteArray> &value);
    // The photograph's bytes as a reading that may be called on any thread, for a view that draws
    // it: a stored record's are read from the store when called, without keeping them here (see
    // ModelContext::photographReading). An empty function where the image has no photograph.
    std::function<std::optional<QByteArray>()> photographReading() const;
    // False while a stored record's photograph has not been read from the store yet.
    bool isThumbnailLoaded() const { return m_thumbnailLoaded; }
    const QString &notes() const { return m_fields.notes; }
    void setNotes(const QString & value);
    const QDateTime &dateAdded() const { return m_fields.dateAdded; }
    void setDateAdded(const QDateTime & value);

    // The entries of this image, in the order they were linked. Deleting the image deletes them.
    const QList<EntryModel *> &entries() const
    {
        if (entriesPending()) [[unlikely]]
            loadPendingEntries();
        return m_entries;
    }

private:
    explicit ImageModel(Fields fields);
    friend class EntryModel;
    friend class ModelContext;

    Fields m_fields;
    bool m_thumbnailLoaded = true;
    // Set when the thumbnail bytes were replaced since the last save, so only changed bytes are
    // written.
    bool m_thumbnailChanged = false;
    QList<EntryModel *> m_entries;
};
