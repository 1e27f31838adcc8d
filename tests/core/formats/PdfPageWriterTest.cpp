#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "formats/PdfPageWriter.h"
#include "support/PdfInspection.h"

using namespace Qt::Literals::StringLiterals;
using namespace PdfInspection;

namespace {

const QString mark = u"\uFFFD"_s;

// The clusters joined, each that no installed typeface draws replaced by the mark. The test fonts
// draw every cluster of the cases below but the unassigned code point.
QString drawnAs(const QStringList &clusters)
{
    QString text;
    for (const QString &cluster : clusters) {
        const bool drawn = installedTypefaceDraws(cluster);
        if (testFontsRequired() && cluster != u"\u0378"_s) {
            EXPECT_TRUE(drawn) << "no installed typeface draws " << cluster.toStdString();
        }
        text += drawn ? cluster : mark;
    }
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

namespace {

// The base names of the fonts a PDF uses, without their subset tags, as pdffonts lists them.
QStringList fontNames(const QString &path)
{
    QStringList names;
    const QList<QByteArray> lines = runTool(u"pdffonts"_s, {path}).output.split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QString name = QString::fromUtf8(lines[i].split(' ').first());
        if (name.size() > 7 && name[6] == u'+')
            name.remove(0, 7);
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    names.sort();
    return names;
}

struct DrawnLine {
    QString text;
    QRectF box;
};

struct DrawnPage {
    QString path;
    double height = 0;
    QList<DrawnLine> lines;
};

// A page with each text on a line of its own, all at one size.
DrawnPage drawLines(const QTemporaryDir &folder, const QString &name, const QStringList &texts, double size)
{
    DrawnPage drawn;
    drawn.height = 40 + 24 * double(texts.size());
    PdfPageWriter writer(QRectF(0, 0, 400, drawn.height));
    writer.beginPage();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QRectF box(20, drawn.height - 40 - 24 * double(i), 360, 16);
        writer.drawText(texts[i], box, PdfPageWriter::font(size), Qt::black);
        drawn.lines.append({texts[i], box});
    }
    drawn.path = folder.filePath(name);
    QFile file(drawn.path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writer.finish());
    return drawn;
}

} // namespace

// What one text needs never decides the typeface of another: a Devanagari text with a space drawn
// first, then Greek, Cyrillic, Polish and Latin texts at the same size, in one document and in a
// second one made afterwards in the same process. Every text reads back as written, and the
// documents use the page font and, for the Devanagari text alone, one typeface more.
TEST(PdfPageWriterTest, ATextNeverChoosesTheTypefaceOfTextsDrawnAfterIt)
{
    const QString devanagari = u"फ़ोटो प्रदर्शनी"_s;
    VELORINE_SKIP_UNLESS_TYPEFACE_DRAWS(devanagari);
    QTemporaryDir folder;
    const DrawnPage first =
        drawLines(folder, u"first.pdf"_s,
                  {devanagari, u"Ωmega"_s, u"Москва"_s, u"Łódź Gdańsk"_s, u"Salon of Light 2024"_s}, 7.8);
    const DrawnPage second =
        drawLines(folder, u"second.pdf"_s, {u"Ωmega Москва"_s, u"Łódź"_s, u"Open Salon"_s}, 7.8);

    for (const DrawnPage &page : {first, second}) {
        for (const DrawnLine &line : page.lines)
            EXPECT_EQ(textInside(page.path, 1, page.height, line.box), line.text) << line.text.toStdString();
    }
    const QStringList firstFonts = fontNames(first.path);
    ASSERT_EQ(firstFonts.size(), 2) << firstFonts.join(u", "_s).toStdString();
    EXPECT_TRUE(firstFonts.contains(u"DejaVuSansCondensed"_s)) << firstFonts.join(u", "_s).toStdString();
    EXPECT_EQ(fontNames(second.path), QStringList{u"DejaVuSansCondensed"_s});
}

// Scripts whose glyphs stand in another order than their characters, or stand for several
// characters at once, read back in the order written: a vowel sign drawn before its consonant, a
// repha drawn over the letter after it, a nukta letter and a vowel sign split around its consonant.
TEST(PdfPageWriterTest, ComplexScriptsReadBackInTheOrderWritten)
{
    const QStringList texts = {
        u"फ़ोटोग्राफ़ी प्रदर्शनी"_s, u"दिल्ली"_s, u"किशोर कुमार"_s, u"বাংলাদেশ কিশোর"_s, u"சென்னை தொலைபேசி"_s,
    };
    QStringList drawn;
    for (const QString &text : texts) {
        if (testFontsRequired() || installedTypefaceDraws(text))
            drawn.append(text);
    }
    if (drawn.isEmpty())
        GTEST_SKIP() << "no installed typeface draws Devanagari, Bengali or Tamil";
    QTemporaryDir folder;
    const DrawnPage page = drawLines(folder, u"scripts.pdf"_s, drawn, 10);
    const QImage image = renderPage(page.path, 1, 144);
    ASSERT_FALSE(image.isNull());
    for (const DrawnLine &line : page.lines) {
        EXPECT_EQ(textInside(page.path, 1, page.height, line.box), line.text) << line.text.toStdString();
        EXPECT_GT(inkInside(image, line.box, page.height), 30) << line.text.toStdString();
    }
}

// Common words, names of cities and people, of each Indic script the test fonts draw, and Hebrew
// and Arabic with their points, read back whole in the reading mode that viewers' search follows
// (pdftotext without -raw), at the sizes the documents draw text at: a vowel sign or anusvara
// drawn without an advance of its own, or a point over a right-to-left letter, stays in its word.
TEST(PdfPageWriterTest, CommonWordsWithMarksReadBackWhole)
{
    const QStringList words = {
        // Devanagari
        u"मुंबई"_s, u"राहुल"_s, u"हुलास"_s, u"राहुल शर्मा"_s, u"सुनील कुमार"_s, u"दिल्ली"_s, u"प्रिया सिंह"_s,
        u"कोलकाता"_s, u"पुणे"_s,
        // Bengali
        u"কলকাতা"_s, u"চট্টগ্রাম"_s, u"সুনীল গঙ্গোপাধ্যায়"_s, u"ঢাকা"_s, u"রবীন্দ্রনাথ ঠাকুর"_s,
        // Tamil
        u"சென்னை"_s, u"திருச்சி"_s, u"முருகன்"_s, u"மதுரை"_s, u"கிருஷ்ணன்"_s,
        // Thai
        u"กรุงเทพ"_s, u"สมชาย"_s,
        // Hebrew and Arabic with points
        u"שָׁלוֹם בְּרֵאשִׁית"_s, u"יְרוּשָׁלַיִם"_s, u"תֵּל אָבִיב"_s, u"مُحَمَّد العَلِي"_s,
    };
    for (const QString &word : words) {
        VELORINE_SKIP_UNLESS_TYPEFACE_DRAWS(word);
    }
    QTemporaryDir folder;
    for (const double size : {7.8, 8.5, 10.0}) {
        const DrawnPage page = drawLines(folder, u"words.pdf"_s, words, size);
        for (const DrawnLine &line : page.lines) {
            EXPECT_EQ(textInside(page.path, 1, page.height, line.box), line.text)
                << line.text.toStdString() << " at " << size;
        }
    }
}

// Pictographs are drawn from an installed outline typeface and read back as written; a colour
// bitmap typeface does not count.
TEST(PdfPageWriterTest, PictographsAreDrawnFromAnOutlineTypeface)
{
    const QStringList texts = {
        u"\U0001F1EC\U0001F1E7 Union Salon"_s,
        u"\U0001F4F7 Studio \U0001F600"_s,
        u"\u2603 Winter \u2600"_s,
    };
    for (const QString &text : texts) {
        VELORINE_SKIP_UNLESS_TYPEFACE_DRAWS(text);
    }
    QTemporaryDir folder;
    const DrawnPage page = drawLines(folder, u"pictographs.pdf"_s, texts, 10);
    const QImage image = renderPage(page.path, 1, 144);
    ASSERT_FALSE(image.isNull());
    for (const DrawnLine &line : page.lines) {
        EXPECT_EQ(PdfPageWriter::drawableText(line.text, PdfPageWriter::font(10)), line.text);
        EXPECT_EQ(textInside(page.path, 1, page.height, line.box), line.text) << line.text.toStdString();
        // The pictograph at the head of the line has ink of its own.
        EXPECT_GT(inkInside(image, QRectF(line.box.topLeft(), QSizeF(12, line.box.height())), page.height),
                  10)
            << line.text.toStdString();
    }
}

// A vocalised word and a plain one share the joining forms of their letters, which the vocalised
// word draws with its marks: each reads back as written, whichever of them is drawn first, so that
// a search for the plain word finds it.
TEST(PdfPageWriterTest, WordsSharingGlyphsReadBackAsWrittenInEitherOrder)
{
    const QString pairs[][2] = {
        {u"مُحَمَّد"_s, u"محمدرضا"_s},
        {u"שָׁלוֹם"_s, u"שלום"_s},
    };
    VELORINE_SKIP_UNLESS_TYPEFACE_DRAWS(u"مُحَمَّد שָׁלוֹם"_s);
    const QRectF page(0, 0, 300, 200);
    const QFont font = PdfPageWriter::font(10);
    for (const auto &pair : pairs) {
        for (const bool vocalisedFirst : {true, false}) {
            const QString lines[] = {pair[vocalisedFirst ? 0 : 1], pair[vocalisedFirst ? 1 : 0]};
            PdfPageWriter writer(page);
            writer.beginPage();
            for (qsizetype i = 0; i < 2; ++i)
                writer.drawText(lines[i], QRectF(20, 160 - 30 * double(i), 260, 16), font, Qt::black);
            QTemporaryDir folder;
            const QString path = writePdf(folder, writer.finish());
            for (qsizetype i = 0; i < 2; ++i) {
                EXPECT_EQ(textInside(path, 1, page.height(), QRectF(20, 160 - 30 * double(i), 260, 16)), lines[i])
                    << (vocalisedFirst ? "vocalised first" : "plain first");
            }
        }
    }
}
