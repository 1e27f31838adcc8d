#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include "formats/PdfPageWriter.h"
#include "formats/TrueTypeSubset.h"
#include "support/PdfInspection.h"
#include "support/SfntFiles.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const double pixelSize = 200;

QRawFont typeface(const QString &family)
{
    QFont font = PdfPageWriter::font(12);
    if (!family.isEmpty())
        font.setFamily(family);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(pixelSize);
    return raw;
}

QList<int> glyphsOf(const QRawFont &font, const QString &text)
{
    QList<int> glyphs;
    for (const quint32 glyph : font.glyphIndexesForString(text))
        glyphs.append(int(glyph));
    return glyphs;
}

// Whether the merged program draws `glyph` of `source` as the source's typeface does: the same
// outline, within the rounding of a coordinate to a whole unit, and the same advance.
void expectSameGlyph(const QRawFont &merged, int number, const QRawFont &source, int glyph, const char *what)
{
    const QPainterPath expected = source.pathForGlyph(quint32(glyph));
    const QPainterPath drawn = merged.pathForGlyph(quint32(number));
    // A unit of a 1000-unit em at 200 pixels.
    const double tolerance = 0.3;
    EXPECT_EQ(drawn.elementCount(), expected.elementCount()) << what << " glyph " << glyph;
    const QRectF a = expected.boundingRect();
    const QRectF b = drawn.boundingRect();
    EXPECT_NEAR(a.left(), b.left(), tolerance) << what << " glyph " << glyph;
    EXPECT_NEAR(a.top(), b.top(), tolerance) << what << " glyph " << glyph;
    EXPECT_NEAR(a.right(), b.right(), tolerance) << what << " glyph " << glyph;
    EXPECT_NEAR(a.bottom(), b.bottom(), tolerance) << what << " glyph " << glyph;
    for (int i = 0; i < std::min(drawn.elementCount(), expected.elementCount()); ++i) {
        EXPECT_NEAR(drawn.elementAt(i).x, expected.elementAt(i).x, tolerance) << what << " glyph " << glyph;
        EXPECT_NEAR(drawn.elementAt(i).y, expected.elementAt(i).y, tolerance) << what << " glyph " << glyph;
    }
    const QList<QPointF> expectedAdvance = source.advancesForGlyphIndexes(QList<quint32>{quint32(glyph)});
    const QList<QPointF> drawnAdvance = merged.advancesForGlyphIndexes(QList<quint32>{quint32(number)});
    ASSERT_EQ(drawnAdvance.size(), 1);
    EXPECT_NEAR(drawnAdvance.first().x(), expectedAdvance.first().x(), tolerance)
        << what << " glyph " << glyph;
}

} // namespace

// Glyphs of the page font (2048 units to the em, hinted, accented letters built of parts) and of
// a Bengali typeface of another em merged into one program: each keeps its outline and advance
// under its new number, the composite ones with their parts renumbered, the Bengali ones scaled
// to the page font's units; a source that is no typeface adds nothing.
TEST(TrueTypeSubsetTest, MergedGlyphsKeepTheirOutlinesAndAdvancesUnderTheirNewNumbers)
{
    VELORINE_SKIP_UNLESS_TYPEFACE_DRAWS(u"কলকাতা"_s);
    const QRawFont page = typeface(QString());
    const QRawFont bengali = typeface(u"Lohit Bengali"_s);
    ASSERT_TRUE(page.isValid() && bengali.isValid());
    ASSERT_NE(page.unitsPerEm(), bengali.unitsPerEm());

    const QList<TrueTypeSubset::Source> sources = {
        {page, glyphsOf(page, u"Aé Åǻ ŁķЖ€"_s)},
        {QRawFont(), {1, 2, 3}},
        {bengali, glyphsOf(bengali, u"কলকাতা"_s)},
    };
    const std::optional<TrueTypeSubset::Program> program =
        TrueTypeSubset::write(sources, u"Merged"_s, u"Merged-Regular"_s);
    ASSERT_TRUE(program.has_value());
    EXPECT_EQ(program->unitsPerEm, int(page.unitsPerEm()));
    ASSERT_EQ(program->glyphNumbers.size(), 3);
    EXPECT_TRUE(program->glyphNumbers[1].isEmpty());

    const QRawFont merged(program->bytes, pixelSize, QFont::PreferNoHinting);
    ASSERT_TRUE(merged.isValid());
    EXPECT_EQ(merged.unitsPerEm(), page.unitsPerEm());
    EXPECT_EQ(merged.familyName(), u"Merged"_s);

    // Every glyph asked for, and every part a composite one is built of, has a number of its own.
    QSet<int> numbers;
    for (qsizetype s : {0, 2}) {
        const QRawFont &source = sources[s].typeface;
        for (const int glyph : sources[s].glyphs) {
            ASSERT_TRUE(program->glyphNumbers[s].contains(glyph)) << glyph;
        }
        for (auto it = program->glyphNumbers[s].cbegin(); it != program->glyphNumbers[s].cend(); ++it) {
            numbers.insert(it.value());
            expectSameGlyph(merged, it.value(), source, it.key(), s == 0 ? "page font" : "Bengali");
        }
    }
    // The accented letters bring parts that were not asked for (beside the .notdef).
    const QSet<int> asked(sources[0].glyphs.cbegin(), sources[0].glyphs.cend());
    EXPECT_GT(program->glyphNumbers[0].size(), asked.size() + 1);
    EXPECT_EQ(numbers.size(), program->advances.size());
    EXPECT_EQ(*std::max_element(numbers.cbegin(), numbers.cend()), program->advances.size() - 1);
}

// Without outlines of its own in the first source there is no program to write.
TEST(TrueTypeSubsetTest, AFirstSourceThatIsNoTypefaceGivesNoProgram)
{
    EXPECT_FALSE(TrueTypeSubset::write({{QRawFont(), {1}}, {typeface(QString()), {1}}}, u"X"_s, u"X"_s));
    EXPECT_FALSE(TrueTypeSubset::write({}, u"X"_s, u"X"_s));
}

// A composite glyph built of the .notdef among other parts: the .notdef is written once, as the
// program's glyph 0, and every glyph after it keeps its own outline and advance under its number
// (an accented letter of the page font whose first part is made the .notdef).
TEST(TrueTypeSubsetTest, ACompositeGlyphBuiltOfTheNotdefLeavesEveryGlyphItsOwnNumber)
{
    QFile file(u"/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::pair<quint32, SfntFiles::SfntTables> face = SfntFiles::sfntFace(file.readAll(), 0);
    const QRawFont page = typeface(QString());
    const int accented = glyphsOf(page, u"é"_s).value(0);
    QByteArray *glyf = nullptr;
    QByteArray loca;
    bool longOffsets = false;
    for (auto &[tag, bytes] : face.second) {
        if (tag == "glyf")
            glyf = &bytes;
        else if (tag == "loca")
            loca = bytes;
        else if (tag == "head")
            longOffsets = bytes.size() > 51 && bytes[51] == 1;
    }
    ASSERT_TRUE(glyf && !loca.isEmpty());
    const quint32 start = longOffsets ? SfntFiles::readBig32(loca, 4 * accented)
                                      : 2 * (SfntFiles::readBig32(loca, 2 * accented) >> 16);
    // A composite glyph: a negative contour count, then its first part's flags and glyph.
    ASSERT_EQ(quint8((*glyf)[start]), 0xFF);
    (*glyf)[start + 12] = 0;
    (*glyf)[start + 13] = 0;
    const QRawFont faulty(SfntFiles::sfntFile({face}), pixelSize, QFont::PreferNoHinting);
    ASSERT_TRUE(faulty.isValid());

    const QList<int> asked = glyphsOf(faulty, u"é Aé zZ"_s);
    const std::optional<TrueTypeSubset::Program> program =
        TrueTypeSubset::write({{faulty, asked}}, u"Merged"_s, u"Merged-Regular"_s);
    ASSERT_TRUE(program.has_value());
    EXPECT_EQ(program->glyphNumbers[0].value(0, -1), 0);
    const QRawFont merged(program->bytes, pixelSize, QFont::PreferNoHinting);
    ASSERT_TRUE(merged.isValid());
    EXPECT_EQ(program->advances.size(), program->glyphNumbers[0].size());
    for (auto it = program->glyphNumbers[0].cbegin(); it != program->glyphNumbers[0].cend(); ++it)
        expectSameGlyph(merged, it.value(), faulty, it.key(), "page font");
}

// Glyphs of a typeface with CFF outlines, alone and merged after the page font's: each is drawn
// as quadratic contours that stay within a fraction of a unit of its cubic outline, with its
// advance, and the program is one a font engine loads. Taken from a desktop's CJK collection, as
// its second face.
TEST(TrueTypeSubsetTest, GlyphsWithCFFOutlinesAreDrawnAsTrueTypeContours)
{
    QFile file(u"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"_s);
    // A desktop's typeface, which the test command installs beside the test fonts.
    if (!file.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(PdfInspection::testFontsRequired()) << "no typeface with CFF outlines is installed";
        GTEST_SKIP() << "no typeface with CFF outlines is installed";
    }
    std::pair<quint32, SfntFiles::SfntTables> face = SfntFiles::sfntFace(file.readAll(), 1);
    ASSERT_EQ(face.first, 0x4F54544Fu); // 'OTTO'
    const QRawFont cff(SfntFiles::sfntFile({face}), pixelSize, QFont::PreferNoHinting);
    ASSERT_TRUE(cff.isValid());
    const QRawFont page = typeface(QString());
    const QString text = u"王小明 날씨 漢字Ag"_s;
    for (const bool mergedAfterPage : {false, true}) {
        QList<TrueTypeSubset::Source> sources;
        if (mergedAfterPage)
            sources.append({page, glyphsOf(page, u"Ag"_s)});
        sources.append({cff, glyphsOf(cff, text)});
        const std::optional<TrueTypeSubset::Program> program =
            TrueTypeSubset::write(sources, u"Merged"_s, u"Merged-Regular"_s);
        ASSERT_TRUE(program.has_value());
        const QRawFont merged(program->bytes, pixelSize, QFont::PreferNoHinting);
        ASSERT_TRUE(merged.isValid());
        const QHash<int, int> &numbers = program->glyphNumbers.last();
        for (const int glyph : sources.last().glyphs) {
            ASSERT_TRUE(numbers.contains(glyph));
            const QPainterPath expected = cff.pathForGlyph(quint32(glyph));
            const QPainterPath drawn = merged.pathForGlyph(quint32(numbers[glyph]));
            if (expected.isEmpty()) {
                EXPECT_TRUE(drawn.isEmpty()) << glyph;
                continue;
            }
            // Within a unit of the em (2048 or 1000 units at 200 pixels) and a little.
            const double tolerance = 0.35;
            const QRectF a = expected.boundingRect();
            const QRectF b = drawn.boundingRect();
            EXPECT_NEAR(a.left(), b.left(), tolerance) << glyph;
            EXPECT_NEAR(a.top(), b.top(), tolerance) << glyph;
            EXPECT_NEAR(a.right(), b.right(), tolerance) << glyph;
            EXPECT_NEAR(a.bottom(), b.bottom(), tolerance) << glyph;
            // The two drawn at 200 pixels differ in a sliver along their edges at most.
            const QRectF box = a.adjusted(-2, -2, 2, 2);
            const auto rendered = [&](const QPainterPath &path) {
                QImage image(box.size().toSize(), QImage::Format_Grayscale8);
                image.fill(0);
                QPainter painter(&image);
                painter.translate(-box.topLeft());
                painter.fillPath(path, Qt::white);
                return image;
            };
            const QImage expectedInk = rendered(expected);
            const QImage drawnInk = rendered(drawn);
            qint64 stray = 0;
            for (int y = 0; y < expectedInk.height(); ++y) {
                for (int x = 0; x < expectedInk.width(); ++x)
                    stray += std::abs(qGray(expectedInk.pixel(x, y)) - qGray(drawnInk.pixel(x, y))) > 128 ? 1 : 0;
            }
            EXPECT_LT(stray, (box.width() + box.height()) / 4) << glyph;
            const QList<QPointF> expectedAdvance = cff.advancesForGlyphIndexes(QList<quint32>{quint32(glyph)});
            const QList<QPointF> drawnAdvance = merged.advancesForGlyphIndexes(QList<quint32>{quint32(numbers[glyph])});
            EXPECT_NEAR(drawnAdvance.value(0).x(), expectedAdvance.value(0).x(), 0.3)
                << glyph;
        }
    }
}
