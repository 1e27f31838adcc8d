/*
 * Keeps decoded thumbnails in a cost-bounded cache, keyed by a photograph's key plus size and fit,
 * and sends misses to a separate decoder process. A miss records an Asked in m_pending and sends a
 * reading to the decoder. The answer comes back through arrived, or through the withoutBytes and
 * dropped signals. Each stores an Entry or drops the pending record, and drawn is emitted with the
 * caller's key so views ask again and now hit the cache. A failure the decoder marks as passing is
 * retried once after m_retryDelay, tracked in m_retrying and m_retried.
 */
#include "photographs/ThumbnailCache.h"

#include <QDebug>
#include <QTimer>
#include <QStringList>
#include <algorithm>

#include "photographs/ThumbnailDecoderProcess.h"
#include "platform/Sha256.h"

// An empty program selects the decoder's default program; the decoder is created with this cache
// as its QObject parent, so it is deleted with it.
ThumbnailCache::ThumbnailCache(qint64 budgetBytes, const QString &program, std::chrono::milliseconds deadline,
                               QObject *parent)
    : QObject(parent), m_cache(budgetBytes),
      m_decoder(
          new ThumbnailDecoderProcess(program.isEmpty() ? ThumbnailDecoderProcess::defaultProgram() : program,
                                      deadline, this))
{
    connect(m_decoder, &ThumbnailDecoderProcess::drawn, this, &ThumbnailCache::arrived);
    // The reading gave no bytes, so an empty Entry is cached and the same size is not asked for
    // again; the caller's key is copied before the erase invalidates the iterator.
    connect(m_decoder, &ThumbnailDecoderProcess::withoutBytes, this, [this](const QString &full) {
        const auto pending = m_pending.constFind(full);
        if (pending == m_pending.cend())
            return;
        const QString key = pending->key;
        m_pending.erase(pending);
        store(full, new Entry);
        Q_EMIT drawn(key);
    });
    // A reading dropped unsent is no longer pending: a view that shows it again asks again.
    connect(m_decoder, &ThumbnailDecoderProcess::dropped, this, [this](const QString &full) { m_pending.remove(full); });
}

ThumbnailCache::~ThumbnailCache() = default;

ThumbnailCache &ThumbnailCache::shared()
{
    // Never destroyed: its decoder ends when the application's end closes the decoder's input.
    static ThumbnailCache *cache = new ThumbnailCache;
    return *cache;
}

// A 1,024-byte photograph gets a key like bytes:1024: followed by 64 hex letters, so equal bytes
// share thumbnails whatever their source.
QString ThumbnailCache::bytesKey(const QByteArray &bytes)
{
    // SHA-256 through libcrypto uses the processor's SHA instructions: a camera's photograph is
    // hashed in a few milliseconds, where the portable SHA-1 of Qt took several times as long.
    return QStringLiteral("bytes:%1:").arg(bytes.size()) + QString::fromLatin1(Sha256::hash(bytes).toHex());
}

QString ThumbnailCache::storedPhotographKey(const QString &imageID)
{
    return QStringLiteral("image:") + imageID;
}

// For key image:x at 200 by 150 pixels with Fit::fit this gives image:x@200x150fit; remove depends
// on the @ that ends the caller's part.
QString ThumbnailCache::cacheKey(const QString &key, const QSize &pixelSize, ThumbnailDecoder::Fit fit)
{
    return key + QStringLiteral("@%1x%2%3")
                     .arg(pixelSize.width())
                     .arg(pixelSize.height())
                     .arg(fit == ThumbnailDecoder::Fit::fit ? QStringLiteral("fit") : QStringLiteral("fill"));
}

// Order matters: a cached entry wins, then an answer already on its way, and only then are bytes
// loaded, so loadBytes runs at most once per miss. Missing bytes are cached as an empty entry and
// reported as not pending.
ThumbnailCache::Thumbnail
ThumbnailCache::thumbnail(const QString &key, const QSize &pixelSize, ThumbnailDecoder::Fit fit,
                          const std::function<std::optional<QByteArray>()> &loadBytes)
{
    const QString full = cacheKey(key, pixelSize, fit);
    if (std::optional<Thumbnail> held = cached(key, pixelSize, fit))
        return *held;
    if (m_pending.contains(full))
        return Thumbnail{.pending = true};
    std::optional<QByteArray> bytes = loadBytes ? loadBytes() : std::nullopt;
    if (!bytes) {
        store(full, new Entry);
        return {};
    }
    // The bytes are moved into the reading, so the decoder gets them later without calling
    // loadBytes again.
    ask(full, Asked{.key = key, .pixels = pixelSize, .fit = fit,
                    .reading = [bytes = std::move(*bytes)] { return std::optional<QByteArray>(bytes); }});
    return Thumbnail{.pending = true};
}

// Like thumbnail, but the caller's read runs only when the decoder gets to it; a null read is
// cached as an empty entry at once.
ThumbnailCache::Thumbnail ThumbnailCache::thumbnailReadApart(const QString &key, const QSize &pixelSize,
                                                             ThumbnailDecoder::Fit fit,
                                                             std::function<std::optional<QByteArray>()> read)
{
    const QString full = cacheKey(key, pixelSize, fit);
    if (std::optional<Thumbnail> held = cached(key, pixelSize, fit))
        return *held;
    if (m_pending.contains(full))
        return Thumbnail{.pending = true};
    if (!read) {
        store(full, new Entry);
        return {};
    }
    ask(full, Asked{.key = key, .pixels = pixelSize, .fit = fit, .reading = std::move(read)});
    return Thumbnail{.pending = true};
}

ThumbnailCache::Thumbnail ThumbnailCache::thumbnailReadApartWhenNeeded(
    const QString &key, const QSize &pixelSize, ThumbnailDecoder::Fit fit,
    const std::function<std::function<std::optional<QByteArray>()>()> &makeReading)
{
    // makeReading is called only past these checks, so building a reading costs nothing for a hit
    // or a pending request.
    if (std::optional<Thumbnail> held = cached(key, pixelSize, fit))
        return *held;
    if (m_pending.contains(cacheKey(key, pixelSize, fit)))
        return Thumbnail{.pending = true};
    return thumbnailReadApart(key, pixelSize, fit, makeReading());
}

void ThumbnailCache::ask(const QString &full, Asked asked)
{
    // Reading, size and fit are copied out because asked is moved into m_pending before the
    // request is sent.
    const ThumbnailDecoderProcess::Reading reading = asked.reading;
    const QSize pixels = asked.pixels;
    const ThumbnailDecoder::Fit fit = asked.fit;
    m_pending.insert(full, std::move(asked));
    m_decoder->request(full, reading, pixels, fit);
}

void ThumbnailCache::retire(const QString &key, const QSize &pixelSize, ThumbnailDecoder::Fit fit)
{
    const QString full = cacheKey(key, pixelSize, fit);
    // Only a request still queued in the decoder is cancelled and unmarked; one already sent stays
    // pending, so its answer is still cached.
    if (!m_decoder->isQueued(full))
        return;
    m_decoder->cancel(full);
    m_pending.remove(full);
}

ThumbnailCache::Thumbnail ThumbnailCache::thumbnail(const std::optional<QByteArray> &bytes,
                                                    const QSize &pixelSize, ThumbnailDecoder::Fit fit)
{
    if (!bytes)
        return {};
    // bytes is captured by reference because thumbnail calls the loader before returning, and the
    // reading it builds holds its own moved copy.
    return thumbnail(bytesKey(*bytes), pixelSize, fit, [&bytes] { return bytes; });
}

std::optional<ThumbnailCache::Thumbnail> ThumbnailCache::cached(const QString &key, const QSize &pixelSize,
                                                                ThumbnailDecoder::Fit fit) const
{
    const Entry *entry = m_cache.object(cacheKey(key, pixelSize, fit));
    if (!entry)
        return std::nullopt;
    return Thumbnail{.picture = entry->picture, .hadBytes = entry->hadBytes, .problem = entry->problem};
}

void ThumbnailCache::store(const QString &full, Entry *entry)
{
    // A failed or empty entry still costs a little, so that a flood of them stays bounded too.
    const qint64 cost = std::max<qint64>(entry->picture.sizeInBytes(), 256);
    m_cache.insert(full, entry, cost);
}

void ThumbnailCache::arrived(const QString &full, const QImage &picture, const QString &problem, bool passing)
{
    const auto pending = m_pending.find(full);
    // Forgotten meanwhile (remove, clear): its photograph is no longer asked for.
    if (pending == m_pending.end())
        return;
    Asked asked = std::move(*pending);
    m_pending.erase(pending);
    // The problem sentence is kept only when no picture came back.
    store(full,
          new Entry{.picture = picture, .hadBytes = true, .problem = picture.isNull() ? problem : QString()});
    // Only a failure the decoder marks as passing is retried, and only for a key not retried since
    // it was last forgotten or cleared.
    if (picture.isNull() && passing && !m_retried.contains(full)) {
        // Shown with its sentence meanwhile, and tried once more later.
        const QString key = asked.key;
        m_retrying.insert(full, std::move(asked));
        QTimer::singleShot(m_retryDelay, this, [this, full] {
            const auto retrying = m_retrying.find(full);
            if (retrying == m_retrying.end())
                return;
            Asked again = std::move(*retrying);
            m_retrying.erase(retrying);
            m_retried.insert(full);
            // The retry is dropped when its entry was evicted or removed, or when a newer request
            // for it is already pending.
            if (m_cache.contains(full) && !m_pending.contains(full))
                ask(full, std::move(again));
        });
        Q_EMIT drawn(key);
        return;
    }
    Q_EMIT drawn(asked.key);
}

// Removes every trace of one full key, so a late answer or retry timer for it finds nothing; the
// decoder is told to cancel only what was still pending.
void ThumbnailCache::forget(const QString &full)
{
    m_cache.remove(full);
    m_retrying.remove(full);
    m_retried.remove(full);
    if (m_pending.remove(full))
        m_decoder->cancel(full);
}

void ThumbnailCache::remove(const QString &key)
{
    // Matching key@ rather than key keeps removing image:a from touching image:ab@200x150fit.
    const QString prefix = key + QLatin1Char('@');
    // Keys are gathered first because forget erases from the very containers walked here.
    QSet<QString> fulls;
    for (const QString &full : m_cache.keys())
        fulls.insert(full);
    for (auto each = m_pending.cbegin(); each != m_pending.cend(); ++each)
        fulls.insert(each.key());
    for (auto each = m_retrying.cbegin(); each != m_retrying.cend(); ++each)
        fulls.insert(each.key());
    for (const QString &full : std::as_const(fulls)) {
        if (full.startsWith(prefix))
            forget(full);
    }
}

void ThumbnailCache::clear()
{
    m_cache.clear();
    // Each pending request is cancelled in the decoder; an answer that still arrives finds no
    // pending record and is ignored.
    for (auto pending = m_pending.cbegin(); pending != m_pending.cend(); ++pending)
        m_decoder->cancel(pending.key());
    m_pending.clear();
    m_retrying.clear();
    m_retried.clear();
}

void ThumbnailCache::holdDecoding()
{
    m_held = true;
    m_decoder->setHeld(true);
}

void ThumbnailCache::releaseDecoding()
{
    m_held = false;
    m_decoder->setHeld(false);
}

qint64 ThumbnailCache::decodeCount() const
{
    // Counts readings the decoder has sent, so cache hits and cancelled requests still queued are
    // not included.
    return m_decoder->sentCount();
}
