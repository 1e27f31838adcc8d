#pragma once

// Reads an open file from its start to a given size with ordinary reads, never through a
// mapping, so that a file that shrinks or a medium that fails while it is read gives an error
// instead of a signal. The reading is done by a thread of its own a few pieces ahead of the
// caller; when a SHA-256 hash is given, another thread adds each piece to it while the caller
// works on the same piece. The caller takes the pieces one at a time, in order. At most `pieces`
// pieces of `pieceSize` bytes are held at once.
//
// A file that fits in one piece starts no thread: it is read and hashed on the caller's thread
// into one buffer of the file's size, when the caller first asks for it. Starting two threads
// and filling `pieces` buffers would cost more than reading it. Without a thread to spare, each
// piece is read and hashed on the caller's thread when it is asked for; without a second one, the
// reading thread hashes each piece it has read.

#include <QString>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/WorkerThread.h"

class Sha256;

class SequentialFileReader
{
public:
    static constexpr std::size_t defaultPieceSize = std::size_t(256) << 10;

    // `descriptor` stays owned by the caller and must stay open while this reader lives. The
    // reading starts at once.
    SequentialFileReader(int descriptor, qint64 size, Sha256 *hash = nullptr, std::size_t pieceSize = defaultPieceSize,
                         int pieces = 4);
    // Stops the threads, if any, and waits for them.
    ~SequentialFileReader();
    SequentialFileReader(const SequentialFileReader &) = delete;
    SequentialFileReader &operator=(const SequentialFileReader &) = delete;

    // The next piece of the file, which stays readable until the next call: true with `size` 0 at
    // the end, once every piece has been hashed; false with errorString() set when the file could
    // not be read to its size.
    bool next(const char *&data, std::size_t &size);
    QString errorString() const;

private:
    struct Piece {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };

    void readPieces();
    void hashPieces();
    // Ends the reading with `reason`, as a read that failed does.
    void fail(const QString &reason);
    // Reads the piece at `offset` into `piece`: an empty text, or why it could not be read.
    QString readPiece(Piece &piece, qint64 offset) const;
    // next() for a file read on the caller's thread.
    bool nextHere(const char *&data, std::size_t &size);

    int m_descriptor;
    qint64 m_size;
    Sha256 *m_hash;
    std::size_t m_pieceSize;
    std::vector<Piece> m_pieces;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    // Pieces filled by the reading thread, hashed by the hashing thread, and taken by the caller so
    // far, all counted from the start. The piece taken last is the caller's until the next call.
    std::size_t m_filled = 0;
    std::size_t m_hashed = 0;
    std::size_t m_taken = 0;
    bool m_stopping = false;
    bool m_failed = false;
    bool m_finished = false;
    // The threads' starts are settled: the reading thread waits for it before its first read.
    bool m_settled = false;
    // The file is read on the caller's thread, one piece at a time into the first buffer; the
    // offset of the next piece.
    bool m_here = false;
    qint64 m_hereOffset = 0;
    // The reading thread hashes what it reads (no hashing thread could start).
    bool m_hashWhileReading = false;
    QString m_error;
    std::optional<WorkerThread> m_reading;
    std::optional<WorkerThread> m_hashing;
};
