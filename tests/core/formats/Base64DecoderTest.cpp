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
    case Outcome::needsUnescaping: return "needsUnescaping";
    case Outcome::invalidJson: return "invalidJson";
    }
    return "?";
}

// Each case decoded both keeping the bytes and only checking: the outcome is the same, and only
// the first gives bytes.
void expectDecodes(bool json, const QByteArray &text, qint64 limit, Outcome expected, const QByteArray &bytes = {})
{
    for (const bool keep : {true, false}) {
        QByteArray out = "left over";
        const Base64Decoder decoder(keep, limit);
        const Outcome outcome = json ? decoder.decodeJsonString(text, out) : decoder.decode(text, out);
        EXPECT_STREQ(name(outcome), name(expected)) << text.constData() << (keep ? " kept" : " checked");
        if (outcome == Outcome::valid) {
            EXPECT_EQ(out, keep ? bytes : QByteArray()) << text.constData();
        }
    }
}

TEST(Base64Decoder, PlainTextIsCheckedAsBefore)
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
        {"QUJD\n", Outcome::invalid},
        {"QUJ-", Outcome::invalid}, // the URL alphabet
        {"QUJ_", Outcome::invalid},
        {"QUJ\xC3\xA9", Outcome::invalid},
        {"QUJ\\/", Outcome::invalid}, // already unescaped: a backslash is just a wrong letter
    };
    for (const auto &c : cases)
        expectDecodes(false, c.text, 1000, c.outcome, c.bytes);
}

TEST(Base64Decoder, JsonStringTakesSlashEscapesAndStopsAtTheQuote)
{
    struct Case {
        QByteArray raw;
        Outcome outcome;
        QByteArray bytes = {};
    };
    const Case cases[] = {
        {"\"", Outcome::valid, ""},
        {"QUJD\", \"next\": 1}", Outcome::valid, "ABC"},
        {"Q\\/==\"", Outcome::valid, QByteArray::fromBase64("Q/==")},
        {"\\/\\/\\/\\/QUJD\"", Outcome::valid, QByteArray::fromBase64("////QUJD")},
        {"QQ==\\/\"", Outcome::invalid}, // an escaped letter after the padding
        {"QUJD\\n\"", Outcome::needsUnescaping},
        {"QU\\u0041D\"", Outcome::needsUnescaping},
        {"QU\\\"JD\"", Outcome::needsUnescaping}, // an escaped quote is not the end
        {"QU\x01JD\"", Outcome::invalidJson},
        {"QUJD", Outcome::invalidJson}, // no closing quote
        {"QU JD\"", Outcome::invalid},
    };
    for (const auto &c : cases)
        expectDecodes(true, c.raw, 1000, c.outcome, c.bytes);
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
        // Far past the limit the text is refused before its end is read ...
        {"QUJDQUJDQUJD!", 3, Outcome::tooLarge},
        // ... but a fault met first is reported as such.
        {"!QUJDQUJDQUJD", 3, Outcome::invalid},
        {"QUJDQUJD!", 3, Outcome::invalid},
    };
    for (const auto &c : cases) {
        expectDecodes(false, c.text, c.limit, c.outcome, QByteArray::fromBase64(c.text));
        expectDecodes(true, c.text + '"', c.limit, c.outcome, QByteArray::fromBase64(c.text));
    }
}

// Only checking a text gives the outcome that decoding it gives, for texts made of runs of letters
// broken by every kind of character at every offset.
TEST(Base64Decoder, CheckingAgreesWithDecodingAroundRunsOfLetters)
{
    const QByteArray breaks[] = {"\\/", "=", "==", "*", "\\n", "\x01", "\xC3\xA9", "-", "_", " ", "\"", "\\"};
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
        const qint64 limit = qint64(random.bounded(0, 80));
        for (const bool json : {false, true}) {
            const QByteArray input = json ? text + "\"" : text;
            QByteArray kept, checked;
            const Base64Decoder keeping(true, limit), checking(false, limit);
            const Outcome expected = json ? keeping.decodeJsonString(input, kept) : keeping.decode(input, kept);
            const Outcome outcome = json ? checking.decodeJsonString(input, checked) : checking.decode(input, checked);
            ASSERT_STREQ(name(outcome), name(expected)) << input.constData() << " limit " << limit;
            EXPECT_TRUE(checked.isEmpty());
        }
    }
}

// Random bytes of every length near the group boundaries, encoded by Qt, come back whole; in JSON
// strings with every "/" escaped too, which moves the groups against the escapes.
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
        QByteArray out;
        EXPECT_EQ(Base64Decoder(true, size).decode(text, out), Outcome::valid);
        EXPECT_EQ(out, bytes) << size;
        EXPECT_EQ(Base64Decoder(true, size).decodeJsonString(escaped + "\"}", out), Outcome::valid);
        EXPECT_EQ(out, bytes) << size;
        if (size > 0) {
            EXPECT_EQ(Base64Decoder(true, size - 1).decode(text, out), Outcome::tooLarge) << size;
            // One wrong letter anywhere is found.
            QByteArray broken = text;
            broken[qsizetype(random.bounded(int(text.size())))] = '*';
            EXPECT_EQ(Base64Decoder(true, size).decode(broken, out), Outcome::invalid) << size;
        }
    }
}

} // namespace
