#include "backup/BackupPhotographReader.h"

#include <algorithm>
#include <memory>
#include <unistd.h>

#include "formats/Base64Decoder.h"
#include "platform/ReadAt.h"
#include "platform/Sha256.h"

using namespace Qt::Literals::StringLiterals;

BackupPhotographReader::BackupPhotographReader(int descriptor, QList<BackupRecordParser::PhotographText> texts,
                                               qint64 limit)
    : m_descriptor(descriptor), m_texts(std::move(texts)), m_limit(limit)
{
    m_positions.reserve(m_texts.size());
    qint64 textSize = 0;
    for (qsizetype position = 0; position < m_texts.size(); ++position) {
        m_positions.insert(m_texts.at(position).imageIndex, position);
        textSize += m_texts.at(position).length;
    }
    m_threaded = textSize > threadedTextSize;
}

BackupPhotographReader::~BackupPhotographReader()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::optional<WorkerThread> &thread : m_threads)
        thread.reset();
    ::close(m_descriptor);
}

std::optional<QByteArray> BackupPhotographReader::read(qsizetype imageIndex, std::optional<BackupError> &failure)
{
    const auto found = m_positions.constFind(imageIndex);
    if (found == m_positions.cend())
        return std::nullopt;
    const qsizetype position = *found;
    std::optional<QByteArray> bytes;
    QByteArray sha256;
    if (m_threaded && !m_threads[0])
        startThreads(position);
    if (m_threaded) {
        std::unique_lock lock(m_mutex);
        m_wanted = position;
        m_changed.notify_all();
        // Reads in the threads' order find their photograph ready, or wait for it; anything
        // decoded before the wanted one is no longer needed.
        if (position >= m_first) {
            m_changed.wait(lock, [&] { return position < m_next && !m_decoding.contains(position); });
            for (auto passed = m_ready.begin(); passed != m_ready.end() && passed->first < position;) {
                m_heldBytes -= decodedSize(passed->first);
                passed = m_ready.erase(passed);
            }
            if (const auto ready = m_ready.find(position); ready != m_ready.end()) {
                bytes = std::move(ready->second.bytes);
                sha256 = std::move(ready->second.sha256);
                m_heldBytes -= decodedSize(position);
                m_ready.erase(ready);
            }
            m_changed.notify_all();
        }
    }
    if (!bytes) {
        Decoded decoded = decode(position);
        bytes = std::move(decoded.bytes);
        if (!bytes) {
            failure = decoded.problem.isEmpty()
                          ? BackupError::unreadable(
                                u"the photograph of image %1 changed in the file while it was read."_s.arg(imageIndex + 1))
                          : BackupError::fileSystem(u"Velorine could not read the photograph of image %1 from the backup "
                                                    u"again: %2"_s.arg(imageIndex + 1).arg(decoded.problem));
        }
    }
    std::lock_guard lock(m_mutex);
    m_lastRead = imageIndex;
    m_lastSha256 = std::move(sha256);
    return bytes;
}

void BackupPhotographReader::startThreads(qsizetype position)
{
    std::lock_guard lock(m_mutex);
    m_first = m_next = position;
    // The threads take the lock once this call lets go of it. Without a thread to spare, every
    // photograph is decoded where it is asked for; with one, it decodes ahead alone.
    const auto work = [this] { decodeAhead(); };
    m_threads[0].emplace("photo-decode", work, [this] { m_threaded = false; });
    if (m_threaded)
        m_threads[1].emplace("photo-decode", work, [] {});
}

QByteArray BackupPhotographReader::sha256(qsizetype imageIndex)
{
    std::lock_guard lock(m_mutex);
    return m_lastRead == imageIndex ? m_lastSha256 : QByteArray();
}

BackupPhotographReader::Decoded BackupPhotographReader::decode(qsizetype position) const
{
    constexpr qint64 pieceSize = 256 * 1024;
    const BackupRecordParser::PhotographText &text = m_texts.at(position);
    // The text was checked when the document was read; only a file changed since then fails.
    Base64Decoder decoder(true, m_limit);
    decoder.expectTextLength(text.length);
    const std::unique_ptr<char[]> piece(new char[std::size_t(std::min(pieceSize, text.length + 1))]);
    Decoded decoded;
    // The text and its closing quote.
    for (qint64 offset = text.offset, end = text.offset + text.length + 1; offset < end;) {
        const qint64 wanted = std::min(pieceSize, end - offset);
        const qint64 got = readAt(m_descriptor, offset, piece.get(), wanted, decoded.problem);
        if (got < wanted) {
            if (got >= 0)
                decoded.problem = u"the file became shorter while it was read"_s;
            return decoded;
        }
        decoder.feed(piece.get(), std::size_t(got));
        offset += got;
    }
    if (decoder.outcome() == Base64Decoder::Outcome::valid)
        decoded.bytes = decoder.takeBytes();
    return decoded;
}

void BackupPhotographReader::decodeAhead()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Work goes on while there is room ahead, or when a read waits for a photograph not
        // taken up yet.
        m_changed.wait(lock, [this] {
            if (m_stopping || m_next >= m_texts.size())
                return true;
            const std::size_t held = m_ready.size() + m_decoding.size();
            const bool room = held == 0 || (held < ahead && m_heldBytes + decodedSize(m_next) <= aheadBytes);
            return room || m_wanted >= m_next;
        });
        if (m_stopping || m_next >= m_texts.size())
            return;
        const qsizetype position = m_next++;
        m_decoding.insert(position);
        m_heldBytes += decodedSize(position);
        lock.unlock();
        Decoded decoded;
        try {
            decoded = decode(position);
            if (decoded.bytes)
                decoded.sha256 = Sha256::hash(*decoded.bytes);
        } catch (...) {
            // Left to the read that asks for it, which decodes it itself and meets the failure.
            decoded = {};
        }
        lock.lock();
        m_decoding.erase(position);
        // A text that cannot be read or no longer decodes is reported by the read that asks for
        // it; one that no read waits for any more is dropped.
        if (decoded.bytes && position >= m_wanted)
            m_ready.emplace(position, std::move(decoded));
        else
            m_heldBytes -= decodedSize(position);
        m_changed.notify_all();
    }
}
