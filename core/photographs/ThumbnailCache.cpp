#include "photographs/ThumbnailCache.h"

#include <QDebug>
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>

#include "photographs/ThumbnailDecoderProcess.h"
#include "platform/Sha256.h"

ThumbnailCache::ThumbnailCache(qint64 budgetBytes, const QString &program, std::chrono::milliseconds deadline,
                               QObject *parent)
    : QObject(parent), m_cache(budgetBytes),
      m_decoder(
          new ThumbnailDecoderProcess(program.isEmpty() ? ThumbnailDecoderProcess::defaultProgram() : program,
                                      deadline, this))
{
    connect(m_decoder, &ThumbnailDecoderProcess::drawn, this, &ThumbnailCache::arrived);
}

ThumbnailCache::~ThumbnailCache()
{
    // The reading ends before the cache it hands its bytes to; what it posted goes with the cache.
    m_reader.reset();
}

ThumbnailCache &ThumbnailCache::shared()
{
    // Never destroyed: its decoder ends when the application's end closes the decoder's input.
    static ThumbnailCache *cache = new ThumbnailCache;
    return *cache;
}

QString ThumbnailCache::bytesKey(const QByteArray &bytes)
{
    // SHA-256 through libcrypto uses the processor's SHA instructions: a camera's photograph is
    // hashed in a few milliseconds, where the portable SHA-1 of Qt took several times as long.
    return QStringLiteral("bytes:%1:").arg(bytes.size()) + QString::fromLatin1(Sha256::hash(bytes).toHex());
}

QString ThumbnailCache::cacheKey(const QString &key, const QSize &pixelSize, ThumbnailDecoder::Fit fit)
{
    return key + QStringLiteral("@%1x%2%3")
                     .arg(pixelSize.width())
                     .arg(pixelSize.height())
                     .arg(fit == ThumbnailDecoder::Fit::fit ? QStringLiteral("fit") : QStringLiteral("fill"));
}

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
    m_pending.insert(full, key);
    m_decoder->request(full, *bytes, pixelSize, fit);
    return Thumbnail{.pending = true};
}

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
    m_pending.insert(full, key);
    m_readings.insert(m_readingInsertAt++,
                      Reading{.full = full, .pixels = pixelSize, .fit = fit, .read = std::move(read), .bytes = {}});
    readNext();
    return Thumbnail{.pending = true};
}

ThumbnailCache::Thumbnail ThumbnailCache::thumbnailReadApartWhenNeeded(
    const QString &key, const QSize &pixelSize, ThumbnailDecoder::Fit fit,
    const std::function<std::function<std::optional<QByteArray>()>()> &makeReading)
{
    if (std::optional<Thumbnail> held = cached(key, pixelSize, fit))
        return *held;
    if (m_pending.contains(cacheKey(key, pixelSize, fit)))
        return Thumbnail{.pending = true};
    return thumbnailReadApart(key, pixelSize, fit, makeReading());
}

void ThumbnailCache::readNext()
{
    if (m_held || m_reader || m_readings.isEmpty())
        return;
    m_reading = std::make_unique<Reading>(m_readings.takeFirst());
    m_readingInsertAt = 0;
    Reading *reading = m_reading.get();
    // The bytes are handed over in a turn of the event loop of their own, whether the reading
    // ran on its thread or (without a thread to spare) here.
    m_reader = std::make_unique<WorkerThread>("photo-read", [this, reading] {
        const auto ended = qScopeGuard(
            [this] { QMetaObject::invokeMethod(this, &ThumbnailCache::readingEnded, Qt::QueuedConnection); });
        reading->bytes = reading->read();
    });
}

void ThumbnailCache::readingEnded()
{
    if (!m_reader)
        return;
    const std::unique_ptr<WorkerThread> reader = std::move(m_reader);
    const std::unique_ptr<Reading> reading = std::move(m_reading);
    try {
        reader->join();
    } catch (...) {
        qWarning().noquote() << "Velorine could not read a photograph:" << failureDescription(std::current_exception());
        reading->bytes.reset();
    }
    // Forgotten meanwhile (remove, clear), or asked again and already come.
    const auto pending = m_pending.constFind(reading->full);
    if (pending != m_pending.cend()) {
        if (reading->bytes) {
            m_decoder->request(reading->full, *reading->bytes, reading->pixels, reading->fit);
        } else {
            const QString key = *pending;
            m_pending.erase(pending);
            store(reading->full, new Entry);
            Q_EMIT drawn(key);
        }
    }
    readNext();
}

ThumbnailCache::Thumbnail ThumbnailCache::thumbnail(const std::optional<QByteArray> &bytes,
                                                    const QSize &pixelSize, ThumbnailDecoder::Fit fit)
{
    if (!bytes)
        return {};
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

void ThumbnailCache::arrived(const QString &full, const QImage &picture, const QString &problem)
{
    const auto pending = m_pending.constFind(full);
    // Forgotten meanwhile (remove, clear): its photograph is no longer asked for.
    if (pending == m_pending.cend())
        return;
    const QString key = *pending;
    m_pending.erase(pending);
    store(full,
          new Entry{.picture = picture, .hadBytes = true, .problem = picture.isNull() ? problem : QString()});
    Q_EMIT drawn(key);
}

void ThumbnailCache::remove(const QString &key)
{
    const QString prefix = key + QLatin1Char('@');
    const QList<QString> keys = m_cache.keys();
    for (const QString &cached : keys) {
        if (cached.startsWith(prefix))
            m_cache.remove(cached);
    }
    for (qsizetype index = m_readings.size() - 1; index >= 0; --index) {
        if (m_readings.at(index).full.startsWith(prefix)) {
            m_readings.removeAt(index);
            if (index < m_readingInsertAt)
                --m_readingInsertAt;
        }
    }
    for (auto pending = m_pending.begin(); pending != m_pending.end();) {
        if (pending.value() == key) {
            m_decoder->cancel(pending.key());
            pending = m_pending.erase(pending);
        } else {
            ++pending;
        }
    }
}

void ThumbnailCache::clear()
{
    m_cache.clear();
    m_readings.clear();
    m_readingInsertAt = 0;
    for (auto pending = m_pending.cbegin(); pending != m_pending.cend(); ++pending)
        m_decoder->cancel(pending.key());
    m_pending.clear();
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
    readNext();
}

qint64 ThumbnailCache::decodeCount() const
{
    return m_decoder->sentCount();
}
