#pragma once

// The photographs of a deferred document, decoded from the backup file (read with ordinary reads,
// a piece at a time) in the order they were found, a few ahead of the one asked for, on threads of
// their own: a restore writes one photograph while the next ones are decoded and hashed.
// Decoding and hashing a photograph take longer than writing it, so two threads share the work.
// A photograph asked for out of that order is decoded where it is asked for. The threads touch
// bytes only, and are joined when the reader goes. Photographs whose texts add up to little
// (threadedTextSize) start no threads: each is decoded where it is asked for, as every photograph
// is when no thread can start. When only one can, it decodes ahead alone.
//
// Budget: the threads take up the next photograph while they hold none, decoded or being decoded,
// or fewer than `ahead` whose bytes, with the next one's, stay within aheadBytes; so photographs
// larger than that are decoded one ahead of the one the caller writes.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "backup/BackupError.h"
#include "backup/BackupRecordParser.h"
#include "platform/WorkerThread.h"

class BackupPhotographReader
{
public:
    // Takes over `descriptor`, an open descriptor of the backup file, and closes it when it goes.
    BackupPhotographReader(int descriptor, QList<BackupRecordParser::PhotographText> texts, qint64 limit);
    ~BackupPhotographReader();
    BackupPhotographReader(const BackupPhotographReader &) = delete;
    BackupPhotographReader &operator=(const BackupPhotographReader &) = delete;

    // The photograph of the image at `imageIndex`; none when it has none located, or with
    // `failure` set when its text can no longer be read or no longer decodes.
    std::optional<QByteArray> read(qsizetype imageIndex, std::optional<BackupError> &failure);
    // The SHA-256 of the photograph last read for `imageIndex`, when a thread worked it out.
    QByteArray sha256(qsizetype imageIndex);

private:
    struct Decoded {
        // None when the text could not be read or did not decode; `problem` then says which.
        std::optional<QByteArray> bytes;
        // The SHA-256 of the bytes, which the store keeps beside them.
        QByteArray sha256;
        QString problem;
    };

    static constexpr int threadCount = 2;
    // Texts adding up to more than this are decoded ahead on threads.
    static constexpr qint64 threadedTextSize = qint64(1) << 20;
    // How many photographs the threads hold at most, decoded or being decoded, and how many of
    // their bytes when they hold more than one.
    static constexpr std::size_t ahead = 3;
    static constexpr qint64 aheadBytes = qint64(32) << 20;

    Decoded decode(qsizetype position) const;
    // Starts the threads at `position`, the first photograph asked for.
    void startThreads(qsizetype position);
    void decodeAhead();
    // The bytes the photograph at `position` decodes to, at most.
    qint64 decodedSize(qsizetype position) const { return (m_texts.at(position).length + 3) / 4 * 3; }

    int m_descriptor;
    QList<BackupRecordParser::PhotographText> m_texts;
    QHash<qsizetype, qsizetype> m_positions; // image index to position in m_texts
    qint64 m_limit;
    bool m_threaded = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<qsizetype, Decoded> m_ready; // by position
    std::set<qsizetype> m_decoding;       // positions taken up by a thread, not finished yet
    qint64 m_heldBytes = 0;               // decodedSize() of the positions in m_ready and m_decoding
    qsizetype m_first = 0;                // the position the threads began with
    qsizetype m_next = 0;                 // the next position a thread takes up
    qsizetype m_wanted = -1;              // the position the last read asked for
    qsizetype m_lastRead = -1; // the image index of the last read, and its photograph's checksum
    QByteArray m_lastSha256;
    bool m_stopping = false;
    // Started with the first read; declared last, so that they end before what they use goes.
    std::optional<WorkerThread> m_threads[threadCount];
};
