#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "formats/PdfPageWriter.h"
#include "support/PdfInspection.h"

using namespace Qt::Literals::StringLiterals;
using namespace PdfInspection;

namespace {

const QString mark = u"\uFFFD"_s;

// The clusters joined, each that no installed typeface draws replaced by the mark.
QString drawnAs(const QStringList &clusters)
{
    QString text;
    for (const QString &cluster : clusters)
        text += installedTypefaceDraws(cluster) ? cluster : mark;
    return text;
}

QString writePdf(const QTemporaryDir &folder, const QByteArray &bytes)
{
    const QString path = folder.filePath(u"page.pdf"_s);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

int inkInside(const QImage &page, const QRectF &rect, double pageHeight)
{
    int ink = 0;
    for (int y = int((pageHeight - rect.bottom()) * 2); y < int((pageHeight - rect.top()) * 2); ++y) {
        for (int x = int(rect.left() * 2); x < int(rect.right() * 2); ++x)
            ink += page.pixelColor(x, y).value() < 128 ? 1 : 0;
    }
    return ink;
}

} // namespace

// A cluster becomes the mark only when no installed typeface with outlines draws it: what the page
// font lacks is drawn in another typeface, and a colour bitmap typeface counts as none.
TEST(PdfPageWriterTest, DrawableTextMarksOnlyWhatNoInstalledTypefaceDraws)
{
    const QStringList cases[] = {
        {u"Иванова ЕФИАП"_s},
        {u"Παπαδοπούλου"_s},
        {u"Łódź "_s, u"e\u0301"_s, u" Zürich"_s},
        {u"山"_s, u"田"_s, u" "_s, u"花"_s, u"子"_s},
        {u"김"_s, u"민"_s, u"수"_s},
        {u"\U0001F4F7"_s, u" Studio \U0001F600"_s},
        // A flag and a hand with a skin tone are one cluster each.
        {u"\U0001F1EC\U0001F1E7"_s, u" "_s, u"\U0001F44D\U0001F3FD"_s, u"!"_s},
        {u"\u2603\uFE0F snow"_s},
        // An unassigned code point is drawn by nothing.
        {u"a"_s, u"\u0378"_s, u"b"_s},
        {},
    };
    const QFont font = PdfPageWriter::font(8.5);
    for (const QStringList &clusters : cases) {
        const QString text = clusters.join(QString());
        EXPECT_EQ(PdfPageWriter::drawableText(text, font), drawnAs(clusters)) << text.toStdString();
    }
    EXPECT_EQ(PdfPageWriter::drawableText(u"a\u0378b"_s, font), u"a"_s + mark + u"b"_s);
}

// Text in every script is drawn with ink and reads back as written: pdftotext gets each line's
// characters from the written fonts' character maps, joining forms, conjuncts and ideographs
// included; what nothing draws reads as the mark.
TEST(PdfPageWriterTest, TextInEveryScriptReadsBackAsWritten)
{
    const QString lines[] = {
        u"Anna Nowak, officers of the Society"_s,
        u"Παπαδοπούλου Ελένη"_s,
        u"Иванова Анна Сергеевна"_s,
        u"مرحبا بالعالم لا عبدالله"_s,
        u"山田 花子 東京都"_s,
        u"김민수 서울 한국"_s,
        u"नमस्ते"_s,
        u"สวัสดี"_s,
        u"\U0001F4F7 Studio \U0001F1EC\U0001F1E7"_s,
    };
    const QRectF page(0, 0, 400, 300);
    PdfPageWriter writer(page);
    writer.beginPage();
    const QFont font = PdfPageWriter::font(10);
    QList<QRectF> boxes;
    for (qsizetype i = 0; i < qsizetype(std::size(lines)); ++i) {
        const QRectF box(20, 270 - 28 * double(i), 360, 16);
        writer.drawText(lines[i], box, font, Qt::black);
        boxes.append(box);
    }
    QTemporaryDir folder;
    const QString path = writePdf(folder, writer.finish());
    const QImage image = renderPage(path, 1, 144);
    ASSERT_FALSE(image.isNull());
    for (qsizetype i = 0; i < qsizetype(std::size(lines)); ++i) {
        const QString expected = PdfPageWriter::drawableText(lines[i], font);
        EXPECT_EQ(textInside(path, 1, page.height(), boxes[i]), expected) << lines[i].toStdString();
        EXPECT_GT(inkInside(image, boxes[i], page.height()), 30) << lines[i].toStdString();
    }
}

// Text is drawn at the tenth of a point asked for: its width grows with the size in proportion,
// not in whole points.
TEST(PdfPageWriterTest, TextIsDrawnAtTheSizeAskedFor)
{
    const double sizes[] = {7.8, 8, 8.5, 9};
    const QRectF page(0, 0, 300, 200);
    PdfPageWriter writer(page);
    writer.beginPage();
    QList<double> widths;
    for (qsizetype i = 0; i < qsizetype(std::size(sizes)); ++i) {
        writer.drawText(u"Exhibition%1"_s.arg(i), QRectF(20, 170 - 30 * double(i), 200, 14),
                        PdfPageWriter::font(sizes[i]), Qt::black);
        widths.append(writer.textWidth(u"Exhibition%1"_s.arg(i), PdfPageWriter::font(sizes[i])));
    }
    QTemporaryDir folder;
    const QList<Word> words = pageWords(writePdf(folder, writer.finish())).value(0);
    ASSERT_EQ(words.size(), qsizetype(std::size(sizes)));
    for (qsizetype i = 0; i < qsizetype(std::size(sizes)); ++i) {
        EXPECT_NEAR(words[i].box.width() / words[3].box.width(), sizes[i] / 9, 0.002) << sizes[i];
        EXPECT_NEAR(words[i].box.height() / words[3].box.height(), sizes[i] / 9, 0.002) << sizes[i];
        EXPECT_NEAR(widths[i], words[i].box.width(), 0.3) << "the measured width is the drawn one";
    }
}
