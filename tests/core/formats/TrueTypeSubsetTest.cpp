#include <gtest/gtest.h>

#include <QFont>
#include <QPainterPath>
#include <QRawFont>

#include "formats/PdfPageWriter.h"
#include "formats/TrueTypeSubset.h"
#include "support/PdfInspection.h"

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
