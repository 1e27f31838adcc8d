#pragma once

// The one cache of decoded thumbnails that every view of a stored photograph draws from.
//
// A thumbnail is asked for by a source key, the size in device pixels it is drawn at and the fit.
// The first request decodes it (ThumbnailDecoder: downscaled, upright, within its memory
// budget); later requests for the same key, size and fit are answered from memory without touching
// the bytes. The memory held is bounded: the decoded pictures together cost at most the budget
// (in bytes), the least recently used going first. A failed decode is remembered as well, with
// the reason, so damaged bytes are not decoded again on every redraw.
//
// Keys name photograph bytes that never change under that key: either the bytes themselves
// (bytesKey) or a record identifier of a photograph the application never replaces. Everything
// runs on the main thread.

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

#include "photographs/ThumbnailDecoder.h"

class ThumbnailCache
{
public:
    // 96 MB of decoded pictures: several screens of library rows and detail previews.
    static constexpr qint64 defaultBudgetBytes = 96LL * 1024 * 1024;

    explicit ThumbnailCache(qint64 budgetBytes = defaultBudgetBytes);

    // The cache shared by the application's windows.
    static ThumbnailCache &shared();

    // A key for the given bytes (their length and a hash of their content).
    static QString bytesKey(const QByteArray &bytes);

    // The thumbnail of the source under `key` at `pixelSize`, decoding the bytes that `loadBytes`
    // returns when it is not cached. A null image when there are no bytes (loadBytes returns
    // none) or they do not decode; `hadBytes` (when given) tells the two apart, and `problem`
    // (when given) says why bytes did not decode (empty otherwise).
    QImage thumbnail(const QString &key, const QSize &pixelSize, ThumbnailDecoder::Fit fit,
                     const std::function<std::optional<QByteArray>()> &loadBytes, bool *hadBytes = nullptr,
                     QString *problem = nullptr);

    // The thumbnail of bytes held by the caller, keyed by their content.
    QImage thumbnail(const std::optional<QByteArray> &bytes, const QSize &pixelSize, ThumbnailDecoder::Fit fit,
                     bool *hadBytes = nullptr, QString *problem = nullptr);

    // The cached thumbnail, or none when it has not been decoded (nothing is decoded here).
    std::optional<QImage> cached(const QString &key, const QSize &pixelSize, ThumbnailDecoder::Fit fit,
                                 bool *hadBytes = nullptr) const;

    // Forgets every thumbnail of the key (its photograph changed or went away).
    void remove(const QString &key);
    void clear();

    qint64 budgetBytes() const { return m_cache.maxCost(); }
    // The bytes held by the cached pictures now.
    qint64 costBytes() const { return m_cache.totalCost(); }
    // How many decodes ran since the cache was made (each miss is one).
    qint64 decodeCount() const { return m_decodeCount; }

private:
    struct Entry {
        QImage picture;
        bool hadBytes = false;
        QString problem;
    };

    static QString cacheKey(const QString &key, const QSize &pixelSize, ThumbnailDecoder::Fit fit);

    QCache<QString, Entry> m_cache;
    qint64 m_decodeCount = 0;
};
