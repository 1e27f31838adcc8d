#include <gtest/gtest.h>

#include <QBuffer>
#include <QRandomGenerator>

#include "platform/HashingDevice.h"
#include "platform/Sha256.h"
#include "platform/WorkerThread.h"
#include "support/FailingThreadStarts.h"

namespace {

using namespace Qt::Literals::StringLiterals;

// Takes the first `capacity` bytes, then refuses.
class FullDevice : public QIODevice
{
public:
    explicit FullDevice(qint64 capacity) : m_capacity(capacity) { open(QIODevice::WriteOnly); }
    qint64 taken() const { return m_taken; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        if (m_taken >= m_capacity) {
            setErrorString(u"No space left on device"_s);
            return -1;
        }
        const qint64 accepted = std::min(size, m_capacity - m_taken);
        m_taken += accepted;
        return accepted;
    }

private:
    qint64 m_capacity;
    qint64 m_taken = 0;
};

// Whether the writing thread starts (0) or not (no thread to spare from the first start on).
const int writingThreadFailingFromStart[] = {0, 1};

TEST(HashingDevice, EveryByteReachesTheTargetInOrderAndIsHashedWithOrWithoutItsThread)
{
    for (const int firstFailing : writingThreadFailingFromStart) {
        SCOPED_TRACE(firstFailing);
        std::optional<FailingThreadStarts> failing;
        if (firstFailing > 0)
            failing.emplace(firstFailing);
        // More than the device lets the writer run ahead, in pieces of many sizes.
        QRandomGenerator random(7);
        QByteArray all;
        QByteArray target;
        QBuffer buffer(&target);
        buffer.open(QIODevice::WriteOnly);
        {
            HashingDevice hashing(buffer);
            while (all.size() < (12 << 20)) {
                QByteArray piece(random.bounded(1, 200000), Qt::Uninitialized);
                for (char &byte : piece)
                    byte = char(random.bounded(256));
                ASSERT_EQ(hashing.write(piece), piece.size());
                all += piece;
            }
            ASSERT_TRUE(hashing.finish());
            EXPECT_EQ(hashing.result(), Sha256::hash(all));
        }
        EXPECT_EQ(target, all);
        if (failing) {
            EXPECT_EQ(failing->failed(), QStringList{u"hashing-write"_s});
        }
    }
}

TEST(HashingDevice, ARefusedWriteFailsFinishAndLaterWritesWithTheTargetsReasonWithOrWithoutItsThread)
{
    for (const int firstFailing : writingThreadFailingFromStart) {
        SCOPED_TRACE(firstFailing);
        std::optional<FailingThreadStarts> failing;
        if (firstFailing > 0)
            failing.emplace(firstFailing);
        FullDevice full(1000);
        HashingDevice hashing(full);
        const QByteArray piece(600, 'x');
        // The writes are accepted until the refusal is known; after finish() it is.
        hashing.write(piece);
        hashing.write(piece);
        EXPECT_FALSE(hashing.finish());
        EXPECT_EQ(hashing.errorString(), u"No space left on device"_s);
        EXPECT_EQ(hashing.write(piece), -1);
        EXPECT_EQ(full.taken(), 1000);
        // Only what the target took is in the hash.
        EXPECT_EQ(hashing.result(), Sha256::hash(QByteArray(1000, 'x')));
    }
}

} // namespace
