#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "formats/PdfActualText.h"
#include "formats/PdfPageWriter.h"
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

namespace {

// Names the typeface a child process of the test below draws its texts with, alone.
const char *const markTypefaceVariable = "VELORINE_MARK_ADVANCE_TYPEFACE";

// Typefaces whose metrics give a combining mark an advance of its own that the layout draws
// without: IPAGothic, half an em for U+0301 (a Japanese desktop with the IPA fonts alone).
struct MarkTypeface {
    const char *name;
    QString file;
};

const MarkTypeface markTypefaces[] = {
    {"IPAGothic", u"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"_s},
};

} // namespace

// Words with combining marks, in every script whose letters the one installed typeface draws with
// marks of its own advance, one a line: both readers read the words in the order written, each
// mark with its letter. (pdftotext puts a space after a letter with such a mark where the word goes
// on in another run of glyphs, so that its lines are compared without their spaces.)
TEST(PdfActualTextTest, MarksThatTheTypefaceGivesAnAdvanceReadBackInOrder)
{
    if (!qEnvironmentVariableIsSet(markTypefaceVariable))
        GTEST_SKIP() << "runs in a child process for each typeface";
    const QStringList lines = {
        u"Москва\u0301 Фотоклу\u0301б Ива\u0301нов"_s,
        u"Αθη\u0301να Σαλο\u0301νι Φωτογραφι\u0301ας"_s,
        u"Jose\u0301 Mu\u0308ller Sa\u0301lon"_s,
    };
    // The typeface gives the mark an advance of its own.
    const QRawFont typeface = QRawFont::fromFont(QFont(QString::fromLatin1(qgetenv(markTypefaceVariable))));
    const QList<quint32> mark = typeface.glyphIndexesForString(u"\u0301"_s);
    ASSERT_EQ(mark.size(), 1);
    ASSERT_GT(typeface.advancesForGlyphIndexes(mark).value(0).x(), 0);

    PdfPageWriter writer(QRectF(0, 0, 400, 300));
    writer.beginPage();
    for (qsizetype i = 0; i < lines.size(); ++i)
        writer.drawText(lines[i], QRectF(20, 260 - 30 * double(i), 360, 16), PdfPageWriter::font(10), Qt::black);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"marks.pdf"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writer.finish());
    file.close();
    const auto withoutSpaces = [](QString text) { return text.remove(u' '); };
    const QStringList popplerLines = PdfInspection::pdftotextLines(path);
    const QStringList qtLines = PdfInspection::qtPdfLines(path);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(withoutSpaces(popplerLines.value(i)), withoutSpaces(lines[i])) << popplerLines.value(i).toStdString();
        EXPECT_EQ(qtLines.value(i), lines[i]);
    }
}

class MarkTypefaceTest : public testing::TestWithParam<MarkTypeface> {};

TEST_P(MarkTypefaceTest, MarksThatTheTypefaceGivesAnAdvanceReadBackInOrder)
{
    if (qEnvironmentVariableIsSet(markTypefaceVariable))
        GTEST_SKIP() << "a child process runs the test itself";
    const MarkTypeface &typeface = GetParam();
    if (!QFile::exists(typeface.file)) {
        EXPECT_FALSE(PdfInspection::testFontsRequired()) << typeface.file.toStdString() << " is not installed";
        GTEST_SKIP() << typeface.file.toStdString() << " is not installed";
    }
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(u"fonts"_s);
    ASSERT_TRUE(QFile::link(typeface.file, folder.filePath(u"fonts/"_s + QFileInfo(typeface.file).fileName())));
    const QString configuration = folder.filePath(u"fonts.conf"_s);
    QFile file(configuration);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((u"<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig><dir>"_s +
                folder.filePath(u"fonts"_s) + u"</dir><cachedir>"_s + folder.filePath(u"cache"_s) +
                u"</cachedir></fontconfig>\n"_s)
                   .toUtf8());
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FONTCONFIG_FILE"_s, configuration);
    environment.insert(QString::fromLatin1(markTypefaceVariable), QString::fromLatin1(typeface.name));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=PdfActualTextTest.MarksThatTheTypefaceGivesAnAdvanceReadBackInOrder"_s});
    ASSERT_TRUE(child.waitForFinished(600000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Typefaces, MarkTypefaceTest, testing::ValuesIn(markTypefaces),
                         [](const testing::TestParamInfo<MarkTypeface> &info) { return std::string(info.param.name); });
