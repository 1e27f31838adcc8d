/*
 * Checks the one-shot Sha256::hash and the running addData and result pair against digests written
 * out in hex, and against QCryptographicHash on random data fed in uneven pieces.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QRandomGenerator>

#include "platform/Sha256.h"

namespace {

TEST(Sha256, KnownVectors)
{
    struct Case {
        QByteArray input;
        QByteArray expectedHex;
    };
    // The 56-byte message leaves no room in its block for the padding byte and the 8-byte length,
    // so its digest needs a second block.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Sha256::hash(c.input).toHex(), c.expectedHex) << c.input.constData();
        Sha256 running;
        running.addData(c.input);
        EXPECT_EQ(running.result().toHex(), c.expectedHex) << c.input.constData();
    }
}

// A megabyte of random bytes, hashed at once and in uneven pieces, gives QCryptographicHash's
// digest; asking for the result midway leaves the running hash open for more bytes.
TEST(Sha256, MatchesQCryptographicHashOnAMegabyte)
{
    QByteArray data(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(31);
    for (char &byte : data)
        byte = char(random.bounded(256));
    const QByteArray expected = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    EXPECT_EQ(Sha256::hash(data), expected);

    Sha256 running;
    const qsizetype half = data.size() / 2 + 7;
    // Pieces grow as 1, 4, 13, 40 and so on, straddling 64-byte block boundaries. The half point,
    // 524288 + 7, is not a multiple of 64, so the midway result is taken over a partial block.
    for (qsizetype offset = 0, piece = 1; offset < half; offset += piece, piece = piece * 3 + 1)
        running.addData(data.constData() + offset, std::min(piece, half - offset));
    EXPECT_EQ(running.result(), QCryptographicHash::hash(data.left(half), QCryptographicHash::Sha256));
    running.addData(QByteArrayView(data).sliced(half));
    // Adding nothing through a null pointer must leave the digest unchanged.
    running.addData(nullptr, 0);
    EXPECT_EQ(running.result(), expected);
    // Asking twice must give the same digest, so result must not change the running state.
    EXPECT_EQ(running.result(), expected);
}

} // namespace
