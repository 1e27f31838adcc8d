#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "formats/PdfActualText.h"
#include "support/PdfInspection.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A text laid out on one line for a PDF writer, with its character clusters.
struct LaidOut {
    std::unique_ptr<QTextLayout> layout;
    QList<std::pair<qsizetype, qsizetype>> clusters;
};

LaidOut layOut(const QString &text, QPaintDevice *device)
{
    LaidOut laid;
    QFont font(u"Lohit Devanagari"_s);
    font.setPointSizeF(12);
    laid.layout = std::make_unique<QTextLayout>(text, font, device);
    laid.layout->beginLayout();
    laid.layout->createLine();
    laid.layout->endLayout();
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = boundaries.toNextBoundary(); end > start; end = boundaries.toNextBoundary()) {
        laid.clusters.append({start, end - start});
        start = end;
    }
    return laid;
}

// The page content of the document's first page.
std::string firstPageContent(QPDF &document)
{
    const std::shared_ptr<Buffer> data = QPDFPageDocumentHelper(document)
                                             .getAllPages()
                                             .front()
                                             .getObjectHandle()
                                             .getKey("/Contents")
                                             .getStreamData(qpdf_dl_generalized);
    return std::string(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
}

} // namespace

// The glyphs QPdfWriter wrote for a text are marked with the text in the order written, so that a
// reader gets it back; a record of another text, whose glyphs do not match what the page holds,
// leaves the page as it was.
TEST(PdfActualTextTest, SpansGoOnlyWhereThePageHoldsWhatWasRecorded)
{
    const QString text = u"दिल्ली किशोर"_s;
    VELORINE_SKIP_UNLESS_TYPEFACE_DRAWS(text);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    const LaidOut drawn = layOut(text, &writer);
    const QList<QGlyphRun> runs = drawn.layout->glyphRuns();
    for (const QGlyphRun &run : runs)
        painter.drawGlyphRun(QPointF(40, 60), run);
    painter.end();

    PdfActualText matching;
    matching.record(*drawn.layout, runs, drawn.clusters, 0);
    ASSERT_TRUE(matching.hasSpans()) << "a vowel sign drawn before its consonant needs a span";
    PdfActualText other;
    const LaidOut otherText = layOut(u"दिल्ली"_s, &writer);
    other.record(*otherText.layout, otherText.layout->glyphRuns(), otherText.clusters, 0);
    PdfActualText otherPage;
    otherPage.record(*drawn.layout, runs, drawn.clusters, 1);

    for (const PdfActualText *unmatched : {&other, &otherPage}) {
        QPDF document;
        document.processMemoryFile("drawn", bytes.constData(), size_t(bytes.size()));
        const std::string before = firstPageContent(document);
        EXPECT_FALSE(unmatched->mark(document));
        EXPECT_EQ(firstPageContent(document), before);
    }

    QPDF document;
    document.processMemoryFile("drawn", bytes.constData(), size_t(bytes.size()));
    ASSERT_TRUE(matching.mark(document));
    EXPECT_NE(firstPageContent(document).find("/ActualText"), std::string::npos);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"marked.pdf"_s);
    const std::string file = path.toStdString();
    QPDFWriter out(document, file.c_str());
    out.write();
    const QString read = QString::fromUtf8(PdfInspection::runTool(u"pdftotext"_s, {path, u"-"_s}).output);
    EXPECT_EQ(read.simplified(), text);
}
