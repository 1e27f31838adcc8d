/*
 * Tests a streaming JSON writer by writing values into an in-memory buffer and comparing the bytes
 * with exact expected text. A helper writes each value as the only element of an array, so the
 * expected text is that value, indented, between brackets on their own lines. Strings must keep
 * UTF-8 and escape "/", and binary data must come out as padded standard Base64 with "/" escaped.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QRandomGenerator>
#include <functional>

#include "formats/JsonStreamWriter.h"

namespace {

using namespace Qt::Literals::StringLiterals;

// The whole output of one value written as the only element of an array.
QByteArray written(const std::function<void(JsonStreamWriter &)> &value)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    JsonStreamWriter json(buffer);
    json.beginArray();
    value(json);
    json.endArray();
    // Flushing before returning makes sure the buffer holds everything written, and a failed flush
    // fails the test.
    EXPECT_TRUE(json.flush());
    return bytes;
}

QByteArray inArray(const QByteArray &value)
{
    // Matches the writer's layout of a one-element array, e.g. the value 1 becomes "[\n  1\n]".
    return "[\n  " + value + "\n]";
}

// Standard Base64 as a JSON text: every "/" escaped.
QByteArray expectedBase64(const QByteArray &bytes)
{
    // toBase64 gives padded standard Base64 and replace escapes each "/", e.g. bytes FF FF FF give
    // "////" and then "\/\/\/\/".
    return '"' + bytes.toBase64().replace("/", "\\/") + '"';
}

TEST(JsonStreamWriter, TextsAreEscapedWhereJsonAndTheBackupFormAskAndNowhereElse)
{
    const struct {
        QString text;
        QByteArray json;
    } cases[] = {
        {u""_s, R"("")"},
        {u"plain words"_s, R"("plain words")"},
        {u"a \"quoted\" \\ back"_s, R"("a \"quoted\" \\ back")"},
        {u"Slides/Prints/"_s, R"("Slides\/Prints\/")"},
        {u"\b\f\n\r\t"_s, R"("\b\f\n\r\t")"},
        {QString(QChar(0x01)) + QChar(0x1F) + u"x"_s, R"("\u0001\u001fx")"},
        {u"/"_s, R"("\/")"},
        {u"Café – 東京 📷"_s, "\"Caf\xC3\xA9 \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x93\xB7\""},
        {QString(QChar(0x7F)), "\"\x7F\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(written([&](JsonStreamWriter &json) { json.stringValue(c.text); }), inArray(c.json)) << c.json.constData();
}

TEST(JsonStreamWriter, Base64IsStandardWithPaddingAndEscapedSlashesAtEveryLength)
{
    QRandomGenerator random(31);
    QList<QByteArray> inputs;
    // Every length around the padding cases and the pieces the writer works in.
    for (int length : {0, 1, 2, 3, 4, 5, 6, 7, 47, 48, 49, 12287, 12288, 12289, 12290, 65536, 65537, 300 * 1024 + 1}) {
        QByteArray bytes(length, Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(random.bounded(256));
        inputs.append(bytes);
    }
    // Bytes whose letters are all "/" or "+" (the escaped one next to the unescaped one).
    inputs.append(QByteArray(3 * 5000, char(0xFF)));
    inputs.append(QByteArray::fromBase64("+/+/+//+/+/+"));
    // Here 15002 bytes leave two over, so the long run of "/" ends in a padded group.
    inputs.append(QByteArray(3 * 5000 + 2, char(0xFF)));
    for (const QByteArray &bytes : inputs) {
        const QByteArray output = written([&](JsonStreamWriter &json) { json.base64Value(bytes); });
        EXPECT_EQ(output, inArray(expectedBase64(bytes))) << "length " << bytes.size();
    }
}

TEST(JsonStreamWriter, LongTextsAndPhotographsKeepTheirPlaceAmongOtherMembers)
{
    const QByteArray photograph(100000, char(0xFB));
    const QString notes = QString(40000, u'/') + u"end"_s;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    JsonStreamWriter json(buffer);
    json.beginObject();
    json.key(QLatin1StringView("notes"));
    json.stringValue(notes);
    json.key(QLatin1StringView("thumbnailData"));
    json.base64Value(photograph);
    json.key(QLatin1StringView("score"));
    // This number is one past -2^53, so only an exact integer write produces the expected digits.
    json.integerValue(-9007199254740993);
    json.endObject();
    ASSERT_TRUE(json.flush());
    // Doubling 40000 slashes and replacing each "//" pair gives the 40000 "\/" escapes expected;
    // members are joined by ",\n" with a two-space indent and " : " after each key.
    const QByteArray expected = "{\n  \"notes\" : \"" + QByteArray(40000 * 2, '/').replace("//", "\\/") + "end\",\n"
                                + "  \"thumbnailData\" : " + expectedBase64(photograph) + ",\n"
                                + "  \"score\" : -9007199254740993\n}";
    EXPECT_EQ(bytes, expected);
}

} // namespace
