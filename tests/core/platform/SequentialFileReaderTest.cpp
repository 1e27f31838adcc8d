#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTemporaryFile>

#include "platform/SequentialFileReader.h"
#include "platform/Sha256.h"
#include "platform/WorkerThread.h"
#include "support/FailingThreadStarts.h"

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr std::size_t pieceSize = 4096;

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(quint32(size) + 7);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

struct Outcome {
    QByteArray bytes; // every byte handed out, in order
    bool failed = false;
    QString error;
};

// Reads `file` as far as `size` through a reader of small pieces, hashing into `hash`.
Outcome readAll(QTemporaryFile &file, qint64 size, Sha256 *hash)
{
    SequentialFileReader reader(int(file.handle()), size, hash, pieceSize, 4);
    Outcome outcome;
    for (;;) {
        const char *data = nullptr;
        std::size_t length = 0;
        if (!reader.next(data, length)) {
            outcome.failed = true;
            outcome.error = reader.errorString();
            return outcome;
        }
        if (length == 0)
            return outcome;
        outcome.bytes.append(data, qsizetype(length));
    }
}

// The ways the reader's threads start: both (0: no start fails), none (every start fails from the
// first), or the reading thread alone (from the second).
const int readerThreadsFailingFromStart[] = {0, 1, 2};

// Files of one piece are read on the caller's thread, larger ones on threads, or on the caller's
// thread when no thread can start: on every side every byte comes out once, in order, and the
// hash is the whole file's.
TEST(SequentialFileReader, ReadsAndHashesEveryByteWhateverTheSizeAndTheThreadsThatStart)
{
    const qsizetype sizes[] = {0,
                               1,
                               1000,
                               qsizetype(pieceSize),
                               qsizetype(pieceSize) + 1,
                               4 * qsizetype(pieceSize),
                               9 * qsizetype(pieceSize) + 7};
    for (const qsizetype size : sizes)
        for (const int firstFailing : readerThreadsFailingFromStart) {
            SCOPED_TRACE(size);
            SCOPED_TRACE(firstFailing);
            std::optional<FailingThreadStarts> failing;
            if (firstFailing > 0)
                failing.emplace(firstFailing);
            const QByteArray content = randomBytes(size);
            QTemporaryFile file;
            ASSERT_TRUE(file.open());
            ASSERT_EQ(file.write(content), size);
            ASSERT_TRUE(file.flush());
            Sha256 hash;
            const Outcome outcome = readAll(file, size, &hash);
            EXPECT_FALSE(outcome.failed) << outcome.error.toStdString();
            EXPECT_EQ(outcome.bytes, content);
            EXPECT_EQ(hash.result(), Sha256::hash(content));
            if (failing && size > qsizetype(pieceSize)) {
                EXPECT_EQ(failing->failed().value(0), firstFailing == 1 ? u"file-read"_s : u"file-hash"_s);
            }
            // Without a hash the bytes are the same.
            EXPECT_EQ(readAll(file, size, nullptr).bytes, content);
        }
}

// A file shorter than the size it was opened with (it shrank since) is an error with the same
// message on the caller's thread as on the reading thread, never an early end.
TEST(SequentialFileReader, AFileShorterThanItsSizeIsAnErrorWhicheverThreadsStart)
{
    const struct {
        qsizetype actual;
        qint64 claimed;
    } cases[] = {{0, 10},
                 {100, 120},
                 {qsizetype(pieceSize) - 1, qint64(pieceSize)},
                 {5 * qsizetype(pieceSize) + 3, 6 * qint64(pieceSize)}};
    for (const auto &c : cases)
        for (const int firstFailing : readerThreadsFailingFromStart) {
            SCOPED_TRACE(c.actual);
            SCOPED_TRACE(firstFailing);
            std::optional<FailingThreadStarts> failing;
            if (firstFailing > 0)
                failing.emplace(firstFailing);
            const QByteArray content = randomBytes(c.actual);
            QTemporaryFile file;
            ASSERT_TRUE(file.open());
            ASSERT_EQ(file.write(content), c.actual);
            ASSERT_TRUE(file.flush());
            Sha256 hash;
            const Outcome outcome = readAll(file, c.claimed, &hash);
            EXPECT_TRUE(outcome.failed);
            EXPECT_EQ(outcome.error, QStringLiteral("the file became shorter while it was read"));
            EXPECT_TRUE(content.startsWith(outcome.bytes));
        }
}

} // namespace
