#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <unicode/uchar.h>

#include "formats/PdfFormEditor.h"
#include "formats/PdfPageWriter.h"
#include "support/PdfInspection.h"

using namespace Qt::Literals::StringLiterals;
using namespace PdfInspection;

namespace MirroredTextTest {

QString character(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

char32_t mirrorOf(char32_t c)
{
    return char32_t(u_charMirror(UChar32(c)));
}

// Every character with the Bidi_Mirrored property that has a mirror image of its own, where an
// installed typeface draws both.
QList<char32_t> mirroredCharacters()
{
    const QList<QSet<char32_t>> typefaces = installedTypefaceCharacters();
    QList<char32_t> characters;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (!u_isMirrored(c) || u_charMirror(c) == c)
            continue;
        const char32_t mirror = mirrorOf(char32_t(c));
        if (std::any_of(typefaces.cbegin(), typefaces.cend(), [&](const QSet<char32_t> &typeface) {
                return typeface.contains(char32_t(c)) && typeface.contains(mirror);
            }))
            characters.append(char32_t(c));
    }
    return characters;
}

// The character among right-to-left words, as a reader finds it.
QString inRightToLeftRun(char32_t c)
{
    return u"אב "_s + character(c) + u" גד"_s;
}

// The grey levels of the ink inside a rectangle of page points, on a page rendered at 144 dpi, cut
// to the box around the ink; a null image where there is none.
QImage inkOf(const QImage &page, const QRectF &rect, double pageHeight)
{
    const QRect pixels(int(rect.left() * 2), int((pageHeight - rect.bottom()) * 2), int(rect.width() * 2),
                       int(rect.height() * 2));
    const QImage area = page.copy(pixels).convertToFormat(QImage::Format_Grayscale8);
    QRect ink;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            if (qGray(area.pixel(x, y)) < 160)
                ink = ink.united(QRect(x, y, 1, 1));
        }
    }
    return ink.isNull() ? QImage() : area.copy(ink);
}

// Whether two ink images are the same drawing: the same size within a pixel, and all but a few
// pixels of the same shade.
bool sameDrawing(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull() || std::abs(a.width() - b.width()) > 1 || std::abs(a.height() - b.height()) > 1)
        return false;
    int differing = 0;
    const int width = std::min(a.width(), b.width());
    const int height = std::min(a.height(), b.height());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            differing += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 100 ? 1 : 0;
    }
    return differing <= std::max(2, width * height / 20);
}

QString saved(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Where each case of a table stands on its page: in columns of `width` points, 16 points apart.
struct Grid {
    QRectF page;
    double width;

    qsizetype columns() const { return qsizetype((page.width() - 40) / (width + 8)); }
    qsizetype rows() const { return qsizetype((page.height() - 40) / 16); }
    qsizetype perPage() const { return columns() * rows(); }
    QRectF rect(qsizetype index) const
    {
        const qsizetype onPage = index % perPage();
        return QRectF(20 + (width + 8) * double(onPage / rows()), page.height() - 20 - 16 * double(onPage % rows() + 1),
                      width, 13);
    }
};

// The drawn documents of the table, and what each case should show: the character inside a
// right-to-left run (after a right-to-left mark alone, so that only its glyph draws ink), and its
// mirror image drawn from left to right, each in a box of its own; and the character among
// right-to-left words.
struct MirrorTable {
    QList<char32_t> characters;
    Grid drawings{QRectF(0, 0, 595, 842), 24};
    // One column a page.
    Grid words{QRectF(0, 0, 200, 842), 120};

    QString drawing(qsizetype index) const
    {
        const char32_t c = characters[index / 2];
        return index % 2 == 0 ? u"\u200F"_s + character(c) : character(mirrorOf(c));
    }
    qsizetype drawingCount() const { return 2 * characters.size(); }

    // Each mirrored drawing matches the drawing of its mirror image, and each run of words reads
    // back as written.
    void check(const QString &drawn, const QString &read, const char *where) const
    {
        QStringList unmirrored;
        for (qsizetype page = 0; page * drawings.perPage() < drawingCount(); ++page) {
            const QImage image = renderPage(drawn, int(page) + 1, 144);
            ASSERT_FALSE(image.isNull()) << where;
            for (qsizetype i = page * drawings.perPage();
                 i + 1 < std::min(drawingCount(), (page + 1) * drawings.perPage()); i += 2) {
                if (!sameDrawing(inkOf(image, drawings.rect(i), drawings.page.height()),
                                 inkOf(image, drawings.rect(i + 1), drawings.page.height())))
                    unmirrored.append(u"U+%1"_s.arg(uint(characters[i / 2]), 4, 16, QChar(u'0')).toUpper());
            }
        }
        EXPECT_TRUE(unmirrored.isEmpty()) << where << ": " << unmirrored.size() << " of " << characters.size()
                                          << " drawn unmirrored: " << unmirrored.join(u' ').toStdString();

        // One run of words a line: pdftotext reads the lines in order, each turned into the order
        // written.
        QStringList misread;
        const QStringList lines =
            QString::fromUtf8(runTool(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, read, u"-"_s}).output)
                .remove(QRegularExpression(u"[\\x{202A}-\\x{202E}\\x{200E}\\x{200F}\\f]"_s))
                .split(u'\n', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < characters.size(); ++i) {
            const QString text = lines.value(i).simplified();
            if (text != inRightToLeftRun(characters[i]))
                misread.append(u"U+%1 as %2"_s.arg(uint(characters[i]), 4, 16, QChar(u'0')).arg(text));
        }
        EXPECT_TRUE(misread.isEmpty()) << where << ": " << misread.size() << " read back otherwise: "
                                       << misread.mid(0, 20).join(u", "_s).toStdString();
    }
};

MirrorTable mirrorTable()
{
    MirrorTable table;
    table.characters = mirroredCharacters();
    return table;
}

} // namespace MirroredTextTest

using namespace MirroredTextTest;

// Every character with a mirror image, inside a right-to-left run of page text: drawn with its
// mirror image's glyph, and read back as written.
TEST(PdfMirroredTextTest, MirroredCharactersInRightToLeftPageTextAreDrawnMirroredAndReadAsWritten)
{
    const MirrorTable table = mirrorTable();
    if (testFontsRequired()) {
        // Brackets, quotation marks and relations of the page font, at least.
        EXPECT_GT(table.characters.size(), 100);
    }
    for (const char32_t c : {U'(', U'[', U'{', U'<', U'\u00AB'})
        ASSERT_TRUE(table.characters.contains(c)) << uint(c);

    const QFont font = PdfPageWriter::font(10);
    QTemporaryDir folder;
    PdfPageWriter drawings(table.drawings.page);
    for (qsizetype i = 0; i < table.drawingCount(); ++i) {
        if (i % table.drawings.perPage() == 0)
            drawings.beginPage();
        drawings.drawText(table.drawing(i), table.drawings.rect(i), font, Qt::black);
    }
    PdfPageWriter words(table.words.page);
    for (qsizetype i = 0; i < table.characters.size(); ++i) {
        if (i % table.words.perPage() == 0)
            words.beginPage();
        words.drawText(inRightToLeftRun(table.characters[i]), table.words.rect(i), font, Qt::black);
    }
    table.check(saved(folder, u"drawings.pdf"_s, drawings.finish()), saved(folder, u"words.pdf"_s, words.finish()),
                "page text");
}

// The same table in form fields, whose appearances the form editor draws.
TEST(PdfMirroredTextTest, MirroredCharactersInRightToLeftFieldsAreDrawnMirroredAndReadAsWritten)
{
    const MirrorTable table = mirrorTable();
    QTemporaryDir folder;
    const auto form = [&](const Grid &grid, qsizetype count, const auto &value) {
        PdfPageWriter pages(grid.page);
        for (qsizetype page = 0; page * grid.perPage() < count; ++page)
            pages.beginPage();
        const std::unique_ptr<PdfFormEditor> editor = PdfFormEditor::open(pages.finish());
        EXPECT_TRUE(editor);
        if (!editor)
            return QByteArray();
        for (qsizetype i = 0; i < count; ++i)
            editor->addTextField(int(i / grid.perPage()), {u"f%1"_s.arg(i), grid.rect(i), value(i), 10, 0});
        return editor->save().value_or(QByteArray());
    };
    const QByteArray drawings =
        form(table.drawings, table.drawingCount(), [&](qsizetype i) { return table.drawing(i); });
    const QByteArray words = form(table.words, table.characters.size(),
                                  [&](qsizetype i) { return inRightToLeftRun(table.characters[i]); });
    table.check(saved(folder, u"drawings.pdf"_s, drawings), saved(folder, u"words.pdf"_s, words), "fields");
}

// Texts in which brackets and quotation marks enclose right-to-left words, in page text: each
// reads back as written. (pdftotext puts numbers and Latin words inside a right-to-left line
// apart from the brackets around them whatever the document says, so they are not among these.)
TEST(PdfMirroredTextTest, BracketedRightToLeftTextsReadBackAsWritten)
{
    const QString lines[] = {
        u"نادي (كأس) [ذهب]"_s,
        u"(كأس) نادي"_s,
        u"מועדון «זהב» (אור)"_s,
        u"نادي {أ} <ب> ‹ج›"_s,
    };
    VELORINE_SKIP_UNLESS_TYPEFACE_DRAWS(u"نادي מועדון"_s);
    const QRectF page(0, 0, 400, 300);
    PdfPageWriter writer(page);
    writer.beginPage();
    const QFont font = PdfPageWriter::font(10);
    for (qsizetype i = 0; i < qsizetype(std::size(lines)); ++i)
        writer.drawText(lines[i], QRectF(20, 270 - 28 * double(i), 360, 16), font, Qt::black);
    QTemporaryDir folder;
    const QString path = saved(folder, u"page.pdf"_s, writer.finish());
    for (qsizetype i = 0; i < qsizetype(std::size(lines)); ++i)
        EXPECT_EQ(textInside(path, 1, page.height(), QRectF(20, 270 - 28 * double(i), 360, 16)), lines[i]);
}
