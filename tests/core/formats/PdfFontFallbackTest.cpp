#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QRawFont>

#include "formats/PdfFontFallback.h"
#include "formats/PdfPageWriter.h"
#include "support/SfntFiles.h"

using namespace Qt::Literals::StringLiterals;
using namespace SfntFiles;

namespace {

// A character of a private use plane, which no installed typeface draws.
const char32_t privateCharacter = 0xF0000;
const QString probeFamily = u"Velorine Fallback Probe"_s;

QByteArray big16(quint32 value)
{
    QByteArray bytes;
    appendBig(bytes, value, 2);
    return bytes;
}

QByteArray big32(quint32 value)
{
    QByteArray bytes;
    appendBig(bytes, value, 4);
    return bytes;
}

// A typeface of its own family made from DejaVu Sans: its character map gives the private
// character the glyph of "A", and nothing else.
QByteArray probeTypeface()
{
    QFile file(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray source = file.readAll();
    const QList<quint32> glyphs = QRawFont(source, 12).glyphIndexesForString(u"A"_s);
    if (glyphs.size() != 1 || glyphs.first() == 0)
        return {};

    // A format-12 subtable of one group, under Windows' full Unicode encoding.
    const QByteArray characterMap = big16(0) + big16(1) + big16(3) + big16(10) + big32(12) + big16(12) + big16(0) +
                                    big32(16 + 12) + big32(0) + big32(1) + big32(privateCharacter) +
                                    big32(privateCharacter) + big32(glyphs.first());
    // The family, style, full and PostScript names, in UTF-16 for Windows' Unicode encoding.
    const std::pair<quint32, QString> names[] = {
        {1, probeFamily}, {2, u"Regular"_s}, {4, probeFamily}, {6, u"VelorineFallbackProbe"_s}};
    QByteArray records;
    QByteArray strings;
    for (const auto &[id, text] : names) {
        QByteArray utf16;
        for (const QChar c : text)
            appendBig(utf16, c.unicode(), 2);
        records += big16(3) + big16(1) + big16(0x409) + big16(id) + big16(quint32(utf16.size())) +
                   big16(quint32(strings.size()));
        strings += utf16;
    }
    const QByteArray nameTable =
        big16(0) + big16(quint32(std::size(names))) + big16(quint32(6 + 12 * std::size(names))) + records + strings;

    auto [flavour, tables] = sfntFace(source, 0);
    for (auto &[tag, bytes] : tables) {
        if (tag == "cmap")
            bytes = characterMap;
        else if (tag == "name")
            bytes = nameTable;
    }
    return sfntFile({{flavour, tables}});
}

} // namespace

// What the process has found out about the typefaces holds only while the same ones are installed:
// a character no typeface drew is drawn once one that draws it is added, and is a replacement
// mark again once that one is gone.
TEST(PdfFontFallbackTest, DecisionsFollowTheTypefacesInstalled)
{
    const QByteArray typeface = probeTypeface();
    ASSERT_FALSE(typeface.isEmpty()) << "DejaVu Sans is not installed";
    const QString text = QString::fromUcs4(&privateCharacter, 1);
    const QFont pageFont = PdfPageWriter::font(10);
    const auto cluster = [&] {
        const QList<PdfTextCluster> clusters = PdfFontFallback().clusters(text, pageFont);
        EXPECT_EQ(clusters.size(), 1);
        return clusters.value(0);
    };

    const PdfTextCluster before = cluster();
    EXPECT_TRUE(before.replaced);
    EXPECT_NE(before.text, text);

    const int id = QFontDatabase::addApplicationFontFromData(typeface);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(QFontDatabase::families().contains(probeFamily));
    const PdfTextCluster added = cluster();
    EXPECT_FALSE(added.replaced);
    EXPECT_EQ(added.text, text);
    EXPECT_EQ(added.family, probeFamily);
    EXPECT_TRUE(PdfPageWriter::drawsWhole(text, pageFont));

    ASSERT_TRUE(QFontDatabase::removeApplicationFont(id));
    const PdfTextCluster removed = cluster();
    EXPECT_TRUE(removed.replaced);
    EXPECT_FALSE(PdfPageWriter::drawsWhole(text, pageFont));
}
