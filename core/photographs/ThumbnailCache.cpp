#include "photographs/ThumbnailCache.h"

#include <QCryptographicHash>
#include <QStringList>
#include <algorithm>

ThumbnailCache::ThumbnailCache(qint64 budgetBytes) : m_cache(budgetBytes) {}

ThumbnailCache &ThumbnailCache::shared()
{
    static ThumbnailCache cache;
    return cache;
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

QImage ThumbnailCache::thumbnail(const QString &key, const QSize &pixelSize, ThumbnailDecoder::Fit fit,
                                 const std::function<std::optional<QByteArray>()> &loadBytes, bool *hadBytes,
                                 QString *problem)
{
    const QString full = cacheKey(key, pixelSize, fit);
    if (const Entry *entry = m_cache.object(full)) {
        if (hadBytes)
            *hadBytes = entry->hadBytes;
        if (problem)
            *problem = entry->problem;
        return entry->picture;
    }
    const std::optional<QByteArray> bytes = loadBytes ? loadBytes() : std::nullopt;
    auto *entry = new Entry;
    entry->hadBytes = bytes.has_value();
    if (bytes) {
        ++m_decodeCount;
        entry->picture = ThumbnailDecoder::decode(*bytes, pixelSize, fit, &entry->problem);
    }
    const QImage picture = entry->picture;
    if (hadBytes)
        *hadBytes = entry->hadBytes;
    if (problem)
        *problem = entry->problem;
    // A failed or empty entry still costs a little, so that a flood of them stays bounded too.
    const qint64 cost = std::max<qint64>(picture.sizeInBytes(), 256);
    m_cache.insert(full, entry, cost);
    return picture;
}

QImage ThumbnailCache::thumbnail(const std::optional<QByteArray> &bytes, const QSize &pixelSize,
                                 ThumbnailDecoder::Fit fit, bool *hadBytes, QString *problem)
{
    if (!bytes) {
        if (hadBytes)
            *hadBytes = false;
        if (problem)
            problem->clear();
        return {};
    }
    return thumbnail(bytesKey(*bytes), pixelSize, fit, [&bytes] { return bytes; }, hadBytes, problem);
}

std::optional<QImage> ThumbnailCache::cached(const QString &key, const QSize &pixelSize,
                                             ThumbnailDecoder::Fit fit, bool *hadBytes) const
{
    const Entry *entry = m_cache.object(cacheKey(key, pixelSize, fit));
    if (!entry)
        return std::nullopt;
    if (hadBytes)
        *hadBytes = entry->hadBytes;
    return entry->picture;
}

void ThumbnailCache::remove(const QString &key)
{
    const QString prefix = key + QLatin1Char('@');
    const QList<QString> keys = m_cache.keys();
    for (const QString &cached : keys) {
        if (cached.startsWith(prefix))
            m_cache.remove(cached);
    }
}

void ThumbnailCache::clear()
{
    m_cache.clear();
}
