#include "platform/SequentialFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/Sha256.h"

using namespace Qt::Literals::StringLiterals;

SequentialFileReader::SequentialFileReader(int descriptor, qint64 size, Sha256 *hash, std::size_t pieceSize,
                                           int pieces)
    : m_descriptor(descriptor), m_size(size), m_hash(hash),
      m_pieceSize(std::size_t(std::clamp<qint64>(size, 1, qint64(pieceSize)))), m_pieces(std::size_t(pieces))
{
    for (Piece &piece : m_pieces)
        piece.bytes = std::make_unique<char[]>(m_pieceSize);
    m_thread = std::thread([this] { readPieces(); });
}

SequentialFileReader::~SequentialFileReader()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void SequentialFileReader::readPieces()
{
    qint64 offset = 0;
    for (std::size_t index = 0; offset < m_size; ++index) {
        Piece &piece = m_pieces[index % m_pieces.size()];
        {
            // A piece is filled again once the caller has moved past it.
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stopping || index < m_taken + m_pieces.size() - 1; });
            if (m_stopping)
                return;
        }
        const std::size_t wanted = std::size_t(std::min<qint64>(qint64(m_pieceSize), m_size - offset));
        std::size_t got = 0;
        QString failure;
        while (got < wanted) {
            const ssize_t read = ::pread(m_descriptor, piece.bytes.get() + got, wanted - got, offset + qint64(got));
            if (read < 0 && errno == EINTR)
                continue;
            if (read < 0) {
                failure = QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            if (read == 0) {
                failure = u"the file became shorter while it was read"_s;
                break;
            }
            got += std::size_t(read);
        }
        if (failure.isEmpty() && m_hash)
            m_hash->addData(piece.bytes.get(), qsizetype(got));
        std::lock_guard lock(m_mutex);
        if (!failure.isEmpty()) {
            m_failed = true;
            m_error = failure;
            m_changed.notify_all();
            return;
        }
        piece.size = got;
        piece.filled = true;
        offset += qint64(got);
        m_changed.notify_all();
    }
    std::lock_guard lock(m_mutex);
    m_finished = true;
    m_changed.notify_all();
}

bool SequentialFileReader::next(const char *&data, std::size_t &size)
{
    std::unique_lock lock(m_mutex);
    // The piece handed out last is given back.
    if (m_taken > 0)
        m_pieces[(m_taken - 1) % m_pieces.size()].filled = false;
    Piece &piece = m_pieces[m_taken % m_pieces.size()];
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return piece.filled || m_failed || m_finished; });
    if (!piece.filled) {
        data = nullptr;
        size = 0;
        return !m_failed;
    }
    ++m_taken;
    m_changed.notify_all();
    data = piece.bytes.get();
    size = piece.size;
    return true;
}

QString SequentialFileReader::errorString() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}
