#pragma once

// The one cache of drawn thumbnails that every view of a stored photograph draws from.
//
// A thumbnail is asked for by a source key, the size in device pixels it is drawn at and the fit.
// What the cache holds is answered at once; what it does not is handed to the photograph decoder
// process (ThumbnailDecoderProcess: downscaled, upright, within its limits) and answered as
// pending, and the cache says `drawn(key)` when it comes. Nothing here decodes, and nothing waits:
// a view shows its placeholder meanwhile and asks again when told. The memory held is bounded:
// the pictures together cost at most the budget (in bytes), the least recently used going first.
// A photograph that is not drawn is remembered as well, with the sentence that says why, so that
// damaged bytes are not sent again on every redraw; a failure that may pass (a deadline missed on a
// busy machine, a decoder killed from outside, a store read that failed) is tried once more after
// `retryDelay`, and what that try gives is kept.
//
// Bytes that take long to come by (a camera's photograph read from the store) are read apart: the
// caller hands over a reading that touches no record, and the decoder process calls it on a thread
// of its own (`photo-read` in the table of threads of core/platform/README.md), the newest asked
// first, and writes the bytes into the decoder's pipe there: no photograph byte passes the main
// thread. Few photographs are read ahead of the decoder (ThumbnailDecoderProcess::mostInFlight), and
// the readings waiting are bounded: the oldest are dropped, and a view says which of its
// thumbnails it no longer shows (retire), so that memory does not grow with the rows scrolled past.
//
// Keys name photograph bytes that never change under that key: either the bytes themselves
// (bytesKey) or a record identifier of a photograph the application never replaces
// (storedPhotographKey). The cache lives on the main thread.

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QSet>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "photographs/ThumbnailDecoder.h"
#include "photographs/ThumbnailDecoderProcess.h"

class ThumbnailCache : public QObject
{
    Q_OBJECT

public:
    // 96 MB of drawn pictures: several screens of library rows and detail previews.
    static constexpr qint64 defaultBudgetBytes = 96LL * 1024 * 1024;

    // What the cache answers for a thumbnail.
    struct Thumbnail {
        // The drawn picture; null while pending, without bytes, or when they were not drawn.
        QImage picture{};
        // Whether there were bytes to draw (when not pending).
        bool hadBytes = false;
        // Why the bytes were not drawn; empty otherwise.
        QString problem{};
        // Whether the decoder is drawing it: drawn(key) tells when it comes.
        bool pending = false;
    };

    // A cache drawing through a decoder of its own, at `program` (the default: velorine-thumbnailer),
    // that gives each photograph `deadline` on the clock.
    explicit ThumbnailCache(qint64 budgetBytes = defaultBudgetBytes, const QString &program = {},
                            std::chrono::milliseconds deadline = ThumbnailDecoderProcess::defaultDeadline,
                            QObject *parent = nullptr);
    ~ThumbnailCache() override;

    // The cache shared by the application's windows.
    static ThumbnailCache &shared();

    // A key for the given bytes (their length and a hash of their content).
    static QString bytesKey(const QByteArray &bytes);
    // The key of the photograph of the image with the given identifier, kept in the store: every
    // view of a stored photograph draws it under this key.
    static QString storedPhotographKey(const QString &imageID);

    // How long a failure that may pass is kept before it is tried again, once.
    static constexpr std::chrono::milliseconds defaultRetryDelay{30000};
    void setRetryDelay(std::chrono::milliseconds delay) { m_retryDelay = delay; }

    // The thumbnail of the source under `key` at `pixelSize`: from memory, or pending while the
    // bytes that `loadBytes` returns are drawn (it is called only then). Without bytes (loadBytes
    // returns none) the answer is at once an empty thumbnail that had no bytes.
    Thumbnail thumbnail(const QString &key, const QSize &pixelSize, ThumbnailDecoder::Fit fit,
                        const std::function<std::optional<QByteArray>()> &loadBytes);
    // As thumbnail(key, pixelSize, fit, loadBytes), with the bytes read apart: `read` is called on
    // another thread (see the class comment) and must touch nothing of the caller's but what it
    // holds. Until it has given its bytes and they are drawn, the thumbnail is pending. Without a
    // reading (an empty function: the caller knows there are no bytes) the answer is at once an
    // empty thumbnail that had no bytes. A reading that gives none counts as one without bytes; one
    // that throws is a failure that may pass, with the sentence that says why.
    Thumbnail thumbnailReadApart(const QString &key, const QSize &pixelSize, ThumbnailDecoder::Fit fit,
                                 std::function<std::optional<QByteArray>()> read);
    // The same for a caller whose reading costs something to make (a look-up in the store, as
    // ImageModel::photographReading does): `makeReading` is called, here, only when the thumbnail
    // is neither held nor already being read or drawn, so that a view painted again and again
    // while its photograph comes makes its reading once.
    Thumbnail thumbnailReadApartWhenNeeded(
        const QString &key, const QSize &pixelSize, ThumbnailDecoder::Fit fit,
        const std::function<std::function<std::optional<QByteArray>()>()> &makeReading);
    // The thumbnail of bytes held by the caller, keyed by their content.
    Thumbnail thumbnail(const std::optional<QByteArray> &bytes, const QSize &pixelSize,
                        ThumbnailDecoder::Fit fit);

    // The cached thumbnail, or none when it has not come (nothing is asked for here).
    std::optional<Thumbnail> cached(const QString &key, const QSize &pixelSize,
                                    ThumbnailDecoder::Fit fit) const;

    // Forgets every thumbnail of the key (its photograph changed or went away), and what is
    // queued of it.
    void remove(const QString &key);
    // The view that asked for the thumbnail no longer shows it: a reading not yet begun is
    // dropped (the thumbnail is no longer pending; asked again, it is read again).
    void retire(const QString &key, const QSize &pixelSize, ThumbnailDecoder::Fit fit);
    void clear();

    // While held, thumbnails not cached are queued and the decoder is not started (the
    // application holds it until its first paint).
    void holdDecoding();
    void releaseDecoding();

    qint64 budgetBytes() const { return m_cache.maxCost(); }
    // The bytes held by the cached pictures now.
    qint64 costBytes() const { return m_cache.totalCost(); }
    // How many photographs were sent to the decoder since the cache was made.
    qint64 decodeCount() const;
    // How many thumbnails are waiting to be read or drawn.
    qsizetype readingsLeft() const { return m_pending.size(); }
    ThumbnailDecoderProcess &decoder() { return *m_decoder; }

Q_SIGNALS:
    // A thumbnail of the source under `key` came (drawn or refused): views showing it ask again.
    void drawn(const QString &key);

private:
    struct Entry {
        QImage picture;
        bool hadBytes = false;
        QString problem;
    };
    // What is asked of the decoder under a cache key: its source key, and the reading that is
    // tried again when its failure may pass.
    struct Asked {
        QString key;
        QSize pixels;
        ThumbnailDecoder::Fit fit = ThumbnailDecoder::Fit::fit;
        ThumbnailDecoderProcess::Reading reading;
        bool retry = false;
    };

    static QString cacheKey(const QString &key, const QSize &pixelSize, ThumbnailDecoder::Fit fit);
    void ask(const QString &full, Asked asked);
    void store(const QString &full, Entry *entry);
    void arrived(const QString &full, const QImage &picture, const QString &problem, bool passing);
    void forget(const QString &full);

    QCache<QString, Entry> m_cache;
    // The thumbnails the decoder is drawing, by their cache key.
    QHash<QString, Asked> m_pending;
    ThumbnailDecoderProcess *m_decoder;
    std::chrono::milliseconds m_retryDelay = defaultRetryDelay;
    // Failures that may pass waiting for their second try (by cache key), and those tried again.
    QHash<QString, Asked> m_retrying;
    QSet<QString> m_retried;
    bool m_held = false;
};
