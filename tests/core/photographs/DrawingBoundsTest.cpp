// The bounds of a photograph that is a drawing (SVG, compressed or not), each at its limit, where
// the drawing is drawn, and one past it, where it is refused with its reason.

#include <gtest/gtest.h>

#include <QLocale>

#include "core/platform/PhotographFilesTestSupport.h"
#include "photographs/SvgDocumentCheck.h"
#include "photographs/ThumbnailDecoder.h"

namespace DrawingBoundsTests {

using namespace Qt::Literals::StringLiterals;
using namespace PhotographFiles;

struct DrawingCase {
    const char *name;
    QByteArray bytes;
    // Empty when the drawing is drawn.
    QString refusal;
};

void expectDrawnOrRefused(const QList<DrawingCase> &cases, const QSize &target = QSize(100, 100))
{
    for (const DrawingCase &c : cases) {
        SCOPED_TRACE(c.name);
        QString problem;
        const QImage picture =
            ThumbnailDecoder::decode(c.bytes, target, ThumbnailDecoder::Fit::fit, &problem);
        EXPECT_EQ(picture.isNull(), !c.refusal.isEmpty());
        EXPECT_EQ(problem, c.refusal);
    }
}

// A document of exactly `size` bytes: the drawing, padded with spaces.
QByteArray paddedTo(qint64 size)
{
    const QByteArray opening = svgOpening() + "<rect width=\"10\" height=\"10\"/>";
    return opening + QByteArray(size - opening.size() - 6, ' ') + "</svg>";
}

TEST(DrawingBoundsTest, ADocumentHoldsAtMost16MegabytesWhetherOrNotItIsCompressed)
{
    const qint64 limit = SvgDocumentCheck::maximumDocumentBytes;
    const auto gzipped = [](const QByteArray &document) { return deflated(document, {}, 0, {}, true); };
    expectDrawnOrRefused({
        {"16 MiB", paddedTo(limit), {}},
        {"16 MiB and one byte", paddedTo(limit + 1),
         u"The drawing in the photograph’s file is larger than 16 MB, more than Velorine reads."_s},
        {"compressed, 16 MiB", gzipped(paddedTo(limit)), {}},
        {"compressed, 16 MiB and one byte", gzipped(paddedTo(limit + 1)),
         u"The drawing in the photograph’s file unpacks to more than 16 MB, more than Velorine reads."_s},
        {"compressed twice", gzipped(gzipped(paddedTo(1000))),
         u"The photograph could not be decoded: its file is damaged or cut short."_s},
    });
}

TEST(DrawingBoundsTest, ADocumentHasAtMostAHundredThousandElementsNested256Deep)
{
    // The drawing's own element counts.
    const QByteArray group = "<g/>";
    const auto nested = [](int depth) {
        return QByteArray("<g>").repeated(depth) + QByteArray("</g>").repeated(depth);
    };
    // Groups `depth` deep under the definitions, drawn by a use three deep: the use draws them
    // inside itself.
    const auto used = [&](int depth) {
        return svg("<defs><g id=\"x\">" + nested(depth - 1) +
                   "</g></defs><g><g><use xlink:href=\"#x\"/></g></g>");
    };
    expectDrawnOrRefused({
        {"100,000 elements", svg(group.repeated(99'999)), {}},
        {"100,001 elements", svg(group.repeated(100'000)),
         u"The drawing in the photograph’s file has more than 100,000 elements, more than Velorine reads."_s},
        {"256 deep", svg(nested(255)), {}},
        {"257 deep", svg(nested(256)),
         u"The drawing in the photograph’s file nests its elements more than 256 deep, more than Velorine reads."_s},
        {"256 deep through a use", used(252), {}},
        {"257 deep through a use", used(253),
         u"The drawing in the photograph’s file nests its elements more than 256 deep, more than Velorine reads."_s},
    });
}

TEST(DrawingBoundsTest, ADocumentDrawsAtMost250000ShapesAndLettersCountingEachRepeat)
{
    // A use of a group of 1000 shapes draws them all again, and itself. The root (1), the
    // definitions with the group (1001) and 248 uses (248 × 1001) make 249,250; a text element
    // and its letters the rest.
    const QByteArray shapes =
        "<g id=\"shapes\">" + QByteArray("<rect width=\"1\" height=\"1\"/>").repeated(999) + "</g>";
    const auto uses = [](int count) { return QByteArray("<use xlink:href=\"#shapes\"/>").repeated(count); };
    const QByteArray repeated = "<defs>" + shapes + "</defs>" + uses(248);
    const auto text = [](qint64 letters) { return "<text y=\"10\">" + QByteArray(letters, 'x') + "</text>"; };
    const QString tooMany =
        u"The drawing in the photograph’s file draws more than 250,000 shapes and letters, "
        "counting each one it repeats, more than Velorine draws."_s;
    expectDrawnOrRefused({
        {"250,000", svg(repeated + text(250'000 - 249'251)), {}},
        {"250,001", svg(repeated + text(250'000 - 249'250)), tooMany},
        {"ten uses of ten uses of ten uses of a thousand shapes",
         svg("<defs>" + shapes + "<g id=\"a\">" + uses(10) + "</g><g id=\"b\">" +
             QByteArray("<use xlink:href=\"#a\"/>").repeated(10) + "</g></defs>" +
             QByteArray("<use xlink:href=\"#b\"/>").repeated(10)),
         tooMany},
        // The renderer does not follow a use back into itself.
        {"uses that name each other",
         svg("<g id=\"a\"><use xlink:href=\"#b\"/></g><g id=\"b\"><use xlink:href=\"#a\"/></g>"),
         {}},
    });
}

TEST(DrawingBoundsTest, MatchingStyleRulesToElementsIsBounded)
{
    // Every selector is matched against every element: 2000 selectors and 1000 elements (the
    // root, the style and 998 shapes) are two million pairs, the bound.
    const auto rules = [](int count) {
        return "<style>" + QByteArray(".a{fill:red}").repeated(count - 2) + ".b,.c{fill:blue}</style>";
    };
    const QByteArray shapes = QByteArray("<rect width=\"1\" height=\"1\"/>").repeated(998);
    // A descendant selector walks up from every element it might match to the root: 300 such in
    // a group nested 200 deep cost more than 300 plain ones.
    const auto deep = [](const QByteArray &selector) {
        return svg("<style>" + (selector + "{fill:red}").repeated(300) + "</style>" +
                   QByteArray("<g>").repeated(200) +
                   QByteArray("<rect width=\"1\" height=\"1\"/>").repeated(100) +
                   QByteArray("</g>").repeated(200));
    };
    // Every class selector splits an element's classes.
    const QByteArray classes =
        "<rect class=\"" + QByteArray("a ").repeated(5000) + "\" width=\"1\" height=\"1\"/>";
    const auto refusal = [](int elements) {
        return u"The drawing in the photograph’s file has more style rules than Velorine applies to its %1 "
               "elements."_s.arg(QLocale(QLocale::English).toString(elements));
    };
    expectDrawnOrRefused({
        {"2000 selectors, 1000 elements", svg(rules(2000) + shapes), {}},
        {"2001 selectors, 1000 elements", svg(rules(2001) + shapes), refusal(1000)},
        {"300 plain selectors, 200 deep", deep(".r"), {}},
        {"300 descendant selectors, 200 deep", deep("g .r"), refusal(302)},
        {"300 class selectors, 100 elements of 10,000 letters of classes",
         svg("<style>" + QByteArray(".z{fill:red}").repeated(300) + "</style>" + classes.repeated(100)),
         refusal(102)},
    });
}

TEST(DrawingBoundsTest, WhatADrawingCoversIsMeasuredBeforeItIsDrawn)
{
    // The same shapes are drawn when each covers a pixel and refused when each covers the whole
    // picture; a curved outline costs more than a rectangle of its size.
    const auto shapes = [](int count, int side) {
        const QByteArray length = QByteArray::number(side);
        return svg(QByteArray("<rect width=\"" + length + "\" height=\"" + length +
                              "\" fill=\"red\" opacity=\"0.5\"/>")
                       .repeated(count),
                   100, 100);
    };
    const QString tooLong =
        u"The drawing in the photograph’s file would take too long to draw: its shapes and "
        "letters cost as much as covering the picture about"_s;
    const struct {
        const char *name;
        QByteArray bytes;
        bool drawn;
    } cases[] = {
        {"30,000 shapes of a pixel", shapes(30'000, 1), true},
        {"30,000 shapes over the whole picture", shapes(30'000, 100), false},
        {"4000 rectangles over the whole picture", shapes(4000, 100), true},
        {"4000 ellipses over the whole picture",
         svg(QByteArray("<ellipse cx=\"50\" cy=\"50\" rx=\"50\" ry=\"50\" fill=\"red\"/>").repeated(4000),
             100, 100),
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString problem;
        const QImage picture =
            ThumbnailDecoder::decode(c.bytes, QSize(100, 100), ThumbnailDecoder::Fit::fit, &problem);
        EXPECT_EQ(!picture.isNull(), c.drawn);
        EXPECT_TRUE(c.drawn ? problem.isEmpty() : problem.startsWith(tooLong)) << problem.toStdString();
    }
}

TEST(DrawingBoundsTest, PicturesInsideADrawingAreCheckedAsPhotographsAre)
{
    const auto holding = [](const QByteArray &picture) {
        return svg("<image width=\"64\" height=\"48\" xlink:href=\"data:image/png;base64," +
                   picture.toBase64() + "\"/>");
    };
    const QString refused =
        u"The photograph’s file holds another picture inside it that Velorine cannot draw within its limits."_s;
    const QByteArray texted =
        png(64, 48, 8, 2, pngChunk("zTXt", QByteArray("a\0\0", 3) + deflated({}, "t", 6'000'000)));
    const auto holdingMany = [&](int count) {
        return svg(("<image width=\"64\" height=\"48\" xlink:href=\"data:image/png;base64," +
                    texted.toBase64() + "\"/>")
                       .repeated(count));
    };
    expectDrawnOrRefused({
        {"a PNG", holding(written(halves(QSize(64, 48)), "png")), {}},
        {"a drawing", holding(soundPicture("svgz")), refused},
        {"a PNG of 20000 × 20000 pixels", holding(png(20000, 20000, 1, 0)), refused},
        {"a PNG of 16-bit colour past the budget of work", holding(png(7000, 7000, 16, 2)), refused},
        // The PNG pictures of a drawing share the bound of their text: three of 6 MB each pass it.
        {"two PNG pictures of 6 MB of text each", holdingMany(2), {}},
        {"three PNG pictures of 6 MB of text each", holdingMany(3),
         u"The photograph’s file holds another picture inside it that Velorine cannot draw within its limits."_s},
        {"a picture from a file", svg("<image width=\"64\" height=\"48\" xlink:href=\"picture.png\"/>"),
         u"The drawing in the photograph’s file shows a picture from another file, which Velorine does not read."_s},
    });
}

} // namespace DrawingBoundsTests
