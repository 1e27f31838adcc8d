#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "formats/Base64Decoder.h"

namespace {

using Outcome = Base64Decoder::Outcome;

const char *name(Outcome outcome)
{
    switch (outcome) {
    case Outcome::valid: return "valid";
    case Outcome::invalid: return "invalid";
    case Outcome::tooLarge: return "tooLarge";
    case Outcome::invalidJson: return "invalidJson";
    case Outcome::unpairedSurrogate: return "unpairedSurrogate";
    }
    return "?";
}

struct Decoded {
    Outcome outcome;
    QByteArray bytes;
    qint64 problemOffset;
    // Bytes taken, the closing quote included.
    std::size_t taken;
};

// Feeds the raw string text in pieces of `pieceSize` bytes (0: all at once).
Decoded decodeInPieces(const QByteArray &raw, bool keep, qint64 limit, std::size_t pieceSize = 0)
{
    Base64Decoder decoder(keep, limit);
    std::size_t taken = 0;
    const std::size_t size = std::size_t(raw.size());
    const std::size_t step = pieceSize == 0 ? std::max<std::size_t>(size, 1) : pieceSize;
    for (std::size_t at = 0; at < size && !decoder.finished(); at += step)
        taken += decoder.feed(raw.constData() + at, std::min(step, size - at));
    const Outcome outcome = decoder.outcome();
    return {outcome, decoder.takeBytes(), decoder.problemOffset(), taken};
}

// Each case decoded keeping the bytes and only checking, whole and in pieces of every size up to
// a few bytes: the outcome is always the same, and only keeping gives bytes.
void expectDecodes(const QByteArray &raw, qint64 limit, Outcome expected, const QByteArray &bytes = {})
{
    for (const bool keep : {true, false}) {
        for (const std::size_t piece : {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(5),
                                        std::size_t(7), std::size_t(13)}) {
            const Decoded decoded = decodeInPieces(raw, keep, limit, piece);
            EXPECT_STREQ(name(decoded.outcome), name(expected))
                << raw.constData() << (keep ? " kept" : " checked") << " in pieces of " << piece;
            if (decoded.outcome == Outcome::valid) {
                EXPECT_EQ(decoded.bytes, keep ? bytes : QByteArray()) << raw.constData();
            }
        }
    }
}

TEST(Base64Decoder, LettersAreCheckedAndDecoded)
{
    struct Case {
        QByteArray text;
        Outcome outcome;
        QByteArray bytes = {};
    };
    const Case cases[] = {
        {"", Outcome::valid, ""},
        {"QUJD", Outcome::valid, "ABC"},
        {"QUI=", Outcome::valid, "AB"},
        {"QQ==", Outcome::valid, "A"},
        {"QR==", Outcome::valid, "A"}, // left-over bits are ignored
        {"QUJDQUI=", Outcome::valid, "ABCAB"},
        {"+/+/", Outcome::valid, QByteArray::fromBase64("+/+/")},
        {"Q", Outcome::invalid},
        {"QQ=", Outcome::invalid},
        {"QUJDQ", Outcome::invalid},
        {"Q===", Outcome::invalid},
        {"====", Outcome::invalid},
        {"QQ==QUJD", Outcome::invalid}, // letters after the padding
        {"QQ=A", Outcome::invalid},
        {"QQ====", Outcome::invalid},
        {"QU JD", Outcome::invalid},
        {"QUJ-", Outcome::invalid}, // the URL alphabet
        {"QUJ_", Outcome::invalid},
        {"QUJ\xC3\xA9", Outcome::invalid},
    };
    for (const auto &c : cases)
        expectDecodes(c.text + '"', 1000, c.outcome, c.bytes);
}

TEST(Base64Decoder, JsonEscapesAreReadAndTheStringEndsAtItsQuote)
{
    struct Case {
        QByteArray raw;
        Outcome outcome;
        QByteArray bytes = {};
        // Bytes taken when the string ends.
        std::size_t taken = 0;
    };
    const Case cases[] = {
        {"\"", Outcome::valid, "", 1},
        {"QUJD\", \"next\": 1}", Outcome::valid, "ABC", 5},
        {"Q\\/==\"", Outcome::valid, QByteArray::fromBase64("Q/=="), 6},
        {"\\/\\/\\/\\/QUJD\"", Outcome::valid, QByteArray::fromBase64("////QUJD"), 13},
        {"QU\\u0041D\"", Outcome::valid, QByteArray::fromBase64("QUAD"), 10},
        {"QUJ\\u003d\"", Outcome::valid, QByteArray::fromBase64("QUJ="), 10},
        {"QQ==\\/\"", Outcome::invalid}, // an escaped letter after the padding
        {"QUJD\\n\"", Outcome::invalid},
        {"QU\\u00e9D\"", Outcome::invalid},
        {"QU\\ud83d\\ude00\"", Outcome::invalid}, // a whole pair, but no letter
        {"QU\\\"JD\"", Outcome::invalid, {}, 7},  // an escaped quote is not the end
        {"QU JD\"", Outcome::invalid},
        // JSON problems go before any fault of the Base64, wherever they stand.
        {"QU\x01JD\"", Outcome::invalidJson},
        {"Q!\\x\"", Outcome::invalidJson},
        {"QU\\u00zz\"", Outcome::invalidJson},
        {"QU\\ud800\"", Outcome::unpairedSurrogate},
        {"QU\\ud800\\u0041\"", Outcome::unpairedSurrogate},
        {"QU\\udc00QUJD\"", Outcome::unpairedSurrogate},
        {"QUJD", Outcome::invalidJson}, // no closing quote
        // After a JSON problem the end is still found: a backslash takes the byte after it.
        {"\\x\\\"QUJD\" tail", Outcome::invalidJson, {}, 9},
    };
    for (const auto &c : cases) {
        expectDecodes(c.raw, 1000, c.outcome, c.bytes);
        if (c.taken > 0) {
            for (const std::size_t piece : {std::size_t(0), std::size_t(1), std::size_t(4)})
                EXPECT_EQ(decodeInPieces(c.raw, true, 1000, piece).taken, c.taken) << c.raw.constData();
        }
    }
}

TEST(Base64Decoder, TheFirstJsonProblemIsPlaced)
{
    const struct {
        QByteArray raw;
        qint64 offset;
    } cases[] = {
        {"QUJD\x01\"", 4},
        {"QUJD\\x\\\"\x02\"", 4},
        {"QUJDQUJD\\ud800QUJD\"", 8},
        {"QUJD\"", -1},
    };
    for (const auto &c : cases) {
        for (const std::size_t piece : {std::size_t(0), std::size_t(1), std::size_t(3), std::size_t(9)})
            EXPECT_EQ(decodeInPieces(c.raw, false, 1000, piece).problemOffset, c.offset) << c.raw.constData();
    }
}

TEST(Base64Decoder, LimitCountsTheDecodedBytes)
{
    struct Case {
        QByteArray text;
        qint64 limit;
        Outcome outcome;
    };
    const Case cases[] = {
        {"QUJD", 3, Outcome::valid},
        {"QUJD", 2, Outcome::tooLarge},
        {"QUJDRA==", 4, Outcome::valid},
        {"QUJDRA==", 3, Outcome::tooLarge},
        {"QUJDRE8=", 4, Outcome::tooLarge},
        {"", 0, Outcome::valid},
        {"QQ==", 0, Outcome::tooLarge},
        // Far past the limit the text is refused as too large, whatever comes after ...
        {"QUJDQUJDQUJD!", 3, Outcome::tooLarge},
        // ... but a fault met first is reported as such.
        {"!QUJDQUJDQUJD", 3, Outcome::invalid},
        {"QUJDQUJD!", 3, Outcome::invalid},
    };
    for (const auto &c : cases)
        expectDecodes(c.text + '"', c.limit, c.outcome, QByteArray::fromBase64(c.text));
}

// Only checking a text gives the outcome that decoding it gives, for texts made of runs of letters
// broken by every kind of character at every offset, fed whole and in random pieces.
TEST(Base64Decoder, CheckingAgreesWithDecodingAroundRunsOfLetters)
{
    const QByteArray breaks[] = {"\\/", "=", "==", "*", "\\n", "\\u0041", "\\ud800", "\\ud83d\\ude00", "\x01",
                                 "\xC3\xA9", "-", "_", " ", "\\\"", "\\"};
    QRandomGenerator random(47);
    for (int round = 0; round < 4000; ++round) {
        QByteArray text;
        const int pieces = int(random.bounded(1, 5));
        for (int piece = 0; piece < pieces; ++piece) {
            const int letters = int(random.bounded(0, 70));
            for (int i = 0; i < letters; ++i)
                text.append("ABCXYZabcxyz0189+/"[random.bounded(18)]);
            if (random.bounded(3) != 0)
                text.append(breaks[random.bounded(int(std::size(breaks)))]);
        }
        const QByteArray input = text + "\"";
        const qint64 limit = qint64(random.bounded(0, 80));
        const Decoded kept = decodeInPieces(input, true, limit);
        const std::size_t piece = std::size_t(random.bounded(1, 16));
        const Decoded checked = decodeInPieces(input, false, limit, piece);
        const Decoded keptInPieces = decodeInPieces(input, true, limit, piece);
        ASSERT_STREQ(name(checked.outcome), name(kept.outcome)) << input.constData() << " limit " << limit;
        ASSERT_STREQ(name(keptInPieces.outcome), name(kept.outcome)) << input.constData() << " pieces " << piece;
        EXPECT_EQ(keptInPieces.bytes, kept.bytes) << input.constData();
        EXPECT_EQ(checked.problemOffset, kept.problemOffset) << input.constData();
        EXPECT_EQ(checked.taken, kept.taken) << input.constData();
        EXPECT_TRUE(checked.bytes.isEmpty());
    }
}

// Random bytes of every length near the group boundaries, encoded by Qt, come back whole; in JSON
// strings with every "/" escaped too, which moves the groups against the escapes; and fed in
// pieces that cut the escapes.
TEST(Base64Decoder, RandomBytesMatchQt)
{
    QRandomGenerator random(31);
    for (int round = 0; round < 300; ++round) {
        const qsizetype size = round < 100 ? round : qsizetype(random.bounded(70000));
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(random.bounded(256));
        const QByteArray text = bytes.toBase64();
        ASSERT_EQ(QByteArray::fromBase64(text), bytes);
        QByteArray escaped = text;
        escaped.replace("/", "\\/");
        for (const QByteArray &raw : {text, escaped}) {
            const std::size_t piece = std::size_t(random.bounded(1, 5000));
            for (const std::size_t pieceSize : {std::size_t(0), piece}) {
                const Decoded decoded = decodeInPieces(raw + "\"}", true, size, pieceSize);
                EXPECT_EQ(decoded.outcome, Outcome::valid) << size;
                EXPECT_EQ(decoded.bytes, bytes) << size;
            }
        }
        if (size > 0) {
            EXPECT_EQ(decodeInPieces(text + "\"", true, size - 1).outcome, Outcome::tooLarge) << size;
            // One wrong letter anywhere is found.
            QByteArray broken = text;
            broken[qsizetype(random.bounded(int(text.size())))] = '*';
            EXPECT_EQ(decodeInPieces(broken + "\"", true, size).outcome, Outcome::invalid) << size;
        }
    }
}

} // namespace
