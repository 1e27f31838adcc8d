/*
 * A reading thread fills a ring of piece buffers ahead of the caller, an optional hashing thread
 * adds each filled piece to the hash, and next() hands the pieces out in order. All three
 * coordinate through one mutex and condition variable, using the counts m_filled, m_hashed and
 * m_taken. A buffer is refilled only once the caller has moved past it and it has been hashed. The
 * first failure is kept and wakes every wait. A file of one piece, or a reader whose thread could
 * not start, is served instead by nextHere on the caller's thread.
 */
#include "platform/SequentialFileReader.h"

#include <algorithm>

#include "platform/ReadAt.h"
#include "platform/Sha256.h"

using namespace Qt::Literals::StringLiterals;

// With 256 KiB pieces, a 100 KiB file gets one 100 KiB buffer and m_here. An empty file gets one
// 1-byte buffer, because the clamp's floor is 1. A 1 MiB file gets `pieces` buffers of 256 KiB.
SequentialFileReader::SequentialFileReader(int descriptor, qint64 size, Sha256 *hash, std::size_t pieceSize,
                                           int pieces)
    : m_descriptor(descriptor), m_size(size), m_hash(hash),
      m_pieceSize(std::size_t(std::clamp<qint64>(size, 1, qint64(pieceSize)))),
      m_pieces(size <= qint64(pieceSize) ? 1 : std::size_t(pieces)), m_here(size <= qint64(pieceSize))
{
    for (Piece &piece : m_pieces)
        piece.bytes = std::make_unique<char[]>(m_pieceSize);
    if (m_here)
        return;
    // A failure the threads did not foresee ends the reading as a read that fails does: the
    // caller hears of it instead of waiting for a piece that never comes.
    const auto guarded = [this](void (SequentialFileReader::*work)()) {
        return [this, work] {
            try {
                (this->*work)();
            } catch (...) {
                fail(failureDescription(std::current_exception()));
            }
        };
    };
    // The third callable runs in place of a thread that could not start. That is why m_here is
    // tested again before a hashing thread is started.
    m_reading.emplace("file-read", guarded(&SequentialFileReader::readPieces), [this] { m_here = true; });
    if (m_hash && !m_here)
        m_hashing.emplace("file-hash", guarded(&SequentialFileReader::hashPieces),
                          [this] { m_hashWhileReading = true; });
    {
        // The reading thread may already be running; it waits for this flag, so m_hashWhileReading
        // is final before its first read.
        std::lock_guard lock(m_mutex);
        m_settled = true;
    }
    m_changed.notify_all();
}

SequentialFileReader::~SequentialFileReader()
{
    {
        std::lock_guard lock(m_mutex);
        // Set before the threads are reset, so that their waits return and resetting them does not
        // wait forever.
        m_stopping = true;
    }
    m_changed.notify_all();
    m_reading.reset();
    m_hashing.reset();
}

void SequentialFileReader::fail(const QString &reason)
{
    std::lock_guard lock(m_mutex);
    // Only the first reason is kept, but every failure still wakes the waiters.
    if (!m_failed) {
        m_failed = true;
        m_error = reason;
    }
    m_changed.notify_all();
}

void SequentialFileReader::readPieces()
{
    qint64 offset = 0;
    for (std::size_t index = 0; offset < m_size; ++index) {
        Piece &piece = m_pieces[index % m_pieces.size()];
        {
            // A piece is filled again once the caller has moved past it and it has been hashed.
            std::unique_lock lock(m_mutex);
            // With 4 buffers, piece 4 reuses the first buffer and waits until done reaches 2: the
            // caller has taken piece 1, which gives back piece 0, and pieces 0 and 1 are hashed.
            m_changed.wait(lock, [&] {
                const std::size_t done = m_hash ? std::min(m_hashed, m_taken) : m_taken;
                return m_stopping || (m_settled && index + 1 < done + m_pieces.size());
            });
            if (m_stopping)
                return;
        }
        const QString failure = readPiece(piece, offset);
        if (!failure.isEmpty()) {
            fail(failure);
            return;
        }
        // Hashing before publishing keeps m_hashed equal to m_filled, so next() never waits on a
        // hashing thread that does not exist.
        if (m_hashWhileReading)
            m_hash->addData(piece.bytes.get(), qsizetype(piece.size));
        std::lock_guard lock(m_mutex);
        offset += qint64(piece.size);
        ++m_filled;
        if (m_hashWhileReading)
            ++m_hashed;
        m_changed.notify_all();
    }
    std::lock_guard lock(m_mutex);
    m_finished = true;
    m_changed.notify_all();
}

QString SequentialFileReader::readPiece(Piece &piece, qint64 offset) const
{
    const qint64 wanted = std::min<qint64>(qint64(m_pieceSize), m_size - offset);
    QString failure;
    const qint64 got = readAt(m_descriptor, offset, piece.bytes.get(), wanted, failure);
    if (got < 0)
        return failure;
    // A short count without an error means the file ended before m_size.
    if (got < wanted)
        return u"the file became shorter while it was read"_s;
    piece.size = std::size_t(got);
    return {};
}

void SequentialFileReader::hashPieces()
{
    for (std::size_t index = 0;; ++index) {
        const Piece *piece = nullptr;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stopping || m_failed || index < m_filled || m_finished; });
            // After the end, the thread returns only once every filled piece is hashed. The piece
            // is hashed outside the lock, because the reader does not refill it until m_hashed has
            // passed it.
            if (m_stopping || m_failed || index >= m_filled)
                return;
            piece = &m_pieces[index % m_pieces.size()];
        }
        m_hash->addData(piece->bytes.get(), qsizetype(piece->size));
        std::lock_guard lock(m_mutex);
        ++m_hashed;
        m_changed.notify_all();
    }
}

bool SequentialFileReader::next(const char *&data, std::size_t &size)
{
    if (m_here)
        return nextHere(data, size);
    std::unique_lock lock(m_mutex);
    data = nullptr;
    size = 0;
    // Handing out a new piece gives back the one handed out before. At the end, every piece must
    // be in the hash before the caller hears of the end.
    m_changed.wait(lock, [&] {
        // Pieces filled before a failure are still handed out; the failure is reported once none
        // is left.
        return m_taken < m_filled || m_failed || (m_finished && (!m_hash || m_hashed == m_filled));
    });
    if (m_taken < m_filled) {
        const Piece &piece = m_pieces[m_taken % m_pieces.size()];
        data = piece.bytes.get();
        size = piece.size;
    }
    // The held piece is counted in m_taken, so at the end it stays at m_filled, and every later
    // call returns the end again.
    if (m_taken < m_filled || m_finished)
        m_taken = std::min(m_taken + 1, m_filled);
    m_changed.notify_all();
    return data || !m_failed;
}

bool SequentialFileReader::nextHere(const char *&data, std::size_t &size)
{
    data = nullptr;
    size = 0;
    if (m_failed)
        return false;
    // Every call after the last piece is the end.
    if (m_hereOffset >= m_size)
        return true;
    Piece &piece = m_pieces.front();
    const QString failure = readPiece(piece, m_hereOffset);
    if (!failure.isEmpty()) {
        fail(failure);
        return false;
    }
    if (m_hash)
        m_hash->addData(piece.bytes.get(), qsizetype(piece.size));
    m_hereOffset += qint64(piece.size);
    data = piece.bytes.get();
    size = piece.size;
    return true;
}

QString SequentialFileReader::errorString() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}
