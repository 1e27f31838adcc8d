#include "photographs/ThumbnailCache.h"

#include <QCryptographicHash>
#include <QStringList>
#include <algorithm>

#include "photographs/ThumbnailDecoderProcess.h"

ThumbnailCache::ThumbnailCache(qint64 budgetBytes, const QString &program, std::chrono::milliseconds deadline,
                               QObject *parent)
    : QObject(parent), m_cache(budgetBytes),
      m_decoder(
          new ThumbnailDecoderProcess(program.isEmpty() ? ThumbnailDecoderProcess::defaultProgram() : program,
                                      deadline, this))
{
    connect(m_decoder, &ThumbnailDecoderProcess::drawn, this, &ThumbnailCache::arrived);
}

ThumbnailCache::~ThumbnailCache() = default;

ThumbnailCache &ThumbnailCache::shared()
{
    // Never destroyed: its decoder ends when the application's end closes the decoder's input.
    static ThumbnailCache *cache = new ThumbnailCache;
    return *cache;
}

QString ThumbnailCache::bytesKey(const QByteArray &bytes)
{
    return QStringLiteral("bytes:%1:").arg(bytes.size()) +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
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
    for (auto pending = m_pending.cbegin(); pending != m_pending.cend(); ++pending)
        m_decoder->cancel(pending.key());
    m_pending.clear();
}

void ThumbnailCache::holdDecoding()
{
    m_decoder->setHeld(true);
}

void ThumbnailCache::releaseDecoding()
{
    m_decoder->setHeld(false);
}

qint64 ThumbnailCache::decodeCount() const
{
    return m_decoder->sentCount();
}
