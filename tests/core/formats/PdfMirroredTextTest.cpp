#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRawFont>
#include <QTemporaryDir>
#include <unicode/uchar.h>

#include "documents/BPECrownApplicationPDFGenerator.h"
#include "documents/BPECrownApplicationPageDrawing.h"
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


namespace MirroredTextTest {

// Names the desktop font set a child process reads the table of bracketed texts under.
const char *const fontSetVariable = "VELORINE_MIRRORED_FONT_SET";

// A mirrored pair (a character with a mirror image of its own, and that image) around a text
// inside a right-to-left line, as written.
struct Bracketed {
    QString text;
    QString what;
};

// Every mirrored pair that an installed typeface draws, each around a right-to-left word drawn in
// the run of the brackets, around digits, and around a word that another typeface draws: the
// enclosed text then stands in a run of its own, between the brackets' glyphs on the line.
QList<Bracketed> bracketedTexts(const QList<char32_t> &characters)
{
    struct Inner {
        QString text;
        const char *what;
    };
    QList<Inner> inners = {{u"كأس"_s, "a right-to-left word"}, {u"2024"_s, "digits"}};
    const QRawFont pageFont = QRawFont::fromFont(PdfPageWriter::font(10));
    for (const QString &other : {u"東京"_s, u"ܐܒ"_s, u"ދވ"_s}) {
        const QList<uint> letters = other.toUcs4();
        if (installedTypefaceDraws(other) &&
            std::none_of(letters.cbegin(), letters.cend(), [&](uint c) { return pageFont.supportsCharacter(c); })) {
            inners.append({other, "a word of another typeface"});
            break;
        }
    }
    // One line a pair, the pair around each of the texts in turn.
    QList<Bracketed> texts;
    for (const char32_t c : characters) {
        const char32_t mirror = mirrorOf(c);
        if (mirror < c)
            continue;
        QString text = u"نادي"_s;
        QStringList what;
        for (const Inner &inner : std::as_const(inners)) {
            text += u" "_s + character(c) + inner.text + character(mirror);
            what.append(QString::fromLatin1(inner.what));
        }
        texts.append({text + u" القاهرة"_s,
                      u"U+%1 around %2"_s.arg(uint(c), 4, 16, QChar(u'0')).toUpper().arg(what.join(u", "_s))});
    }
    return texts;
}

// Each text on a line of its own, read back by pdftotext and by Qt PDF line by line: in the order
// written. (Qt PDF puts a space where the glyphs of one text object end and the next object's
// begin on the line, so that its lines are compared without their spaces.)
void checkBracketedReadBack(const QList<Bracketed> &texts, const QString &path, const char *where,
                            bool qtReadsIt = true)
{
    const auto withoutSpaces = [](QString text) { return text.remove(u' '); };
    const QStringList popplerLines = pdftotextLines(path);
    const QStringList qtLines = qtPdfLines(path);
    QStringList popplerMisread;
    QStringList qtMisread;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (popplerLines.value(i) != texts[i].text)
            popplerMisread.append(texts[i].what + u" as "_s + popplerLines.value(i));
        if (qtReadsIt && withoutSpaces(qtLines.value(i)) != withoutSpaces(texts[i].text))
            qtMisread.append(texts[i].what + u" as "_s + qtLines.value(i));
    }
    EXPECT_TRUE(popplerMisread.isEmpty()) << where << ": pdftotext reads " << popplerMisread.size() << " of "
                                          << texts.size() << " otherwise: "
                                          << popplerMisread.mid(0, 12).join(u", "_s).toStdString();
    EXPECT_TRUE(qtMisread.isEmpty()) << where << ": Qt PDF reads " << qtMisread.size() << " of " << texts.size()
                                     << " otherwise: " << qtMisread.mid(0, 12).join(u", "_s).toStdString();
}

} // namespace MirroredTextTest

// Every mirrored pair around right-to-left words, digits and words of another typeface, in a
// right-to-left line, in page text and in form fields: the readers read each line in the order
// written, the brackets on the sides they were written on, whether or not the enclosed text is
// drawn in the brackets' run. Run with the typefaces of this process (the test fonts) and, in a
// child process each, under a desktop's font sets (below). Qt PDF reads no form field's text.
TEST(PdfMirroredTextTest, MirroredPairsAroundTextOfAnotherRunReadBackAsWritten)
{
    VELORINE_SKIP_UNLESS_TYPEFACE_DRAWS(u"نادي القاهرة"_s);
    const QList<Bracketed> texts = bracketedTexts(mirroredCharacters());
    ASSERT_FALSE(texts.isEmpty());
    const Grid lines{QRectF(0, 0, 400, 842), 340};
    const QFont font = PdfPageWriter::font(10);
    QTemporaryDir folder;

    PdfPageWriter pages(lines.page);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i % lines.perPage() == 0)
            pages.beginPage();
        pages.drawText(texts[i].text, lines.rect(i), font, Qt::black);
    }
    checkBracketedReadBack(texts, saved(folder, u"page.pdf"_s, pages.finish()), "page text");
    // Fields are drawn by the same writer as page text: they are written under the test fonts
    // alone, which keeps the desktops' tables short.
    if (qEnvironmentVariableIsSet(fontSetVariable))
        return;

    PdfPageWriter blank(lines.page);
    for (qsizetype page = 0; page * lines.perPage() < texts.size(); ++page)
        blank.beginPage();
    const std::unique_ptr<PdfFormEditor> form = PdfFormEditor::open(blank.finish());
    ASSERT_TRUE(form);
    for (qsizetype i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(form->addTextField(int(i / lines.perPage()), {u"f%1"_s.arg(i), lines.rect(i), texts[i].text, 10, 0}));
    const std::optional<QByteArray> fields = form->save();
    ASSERT_TRUE(fields);
    checkBracketedReadBack(texts, saved(folder, u"fields.pdf"_s, *fields), "fields", false);
}

namespace MirroredTextTest {

// The exhibitions of the BPE form's evidence table: every mirrored pair an installed typeface draws
// around an Arabic word, around digits and around a Hebrew word, after a right-to-left word. Short
// enough for the table's Exhibition column.
QList<Bracketed> bracketedExhibitions(const QList<char32_t> &characters)
{
    QList<Bracketed> exhibitions;
    for (const char32_t c : characters) {
        const char32_t mirror = mirrorOf(c);
        if (mirror < c)
            continue;
        const QString pair = u"U+%1"_s.arg(uint(c), 4, 16, QChar(u'0')).toUpper();
        exhibitions.append({u"نادي "_s + character(c) + u"كأس"_s + character(mirror), pair + u" around Arabic"_s});
        exhibitions.append({u"نادي "_s + character(c) + u"2024"_s + character(mirror), pair + u" around digits"_s});
        exhibitions.append({u"מועדון "_s + character(c) + u"אור"_s + character(mirror), pair + u" around Hebrew"_s});
    }
    return exhibitions;
}

// The BPE form's evidence table, drawn by the form's own drawing of its later pages (the title, the
// page number, the table's headers, and in each row the exhibition, "2024", "CP" and the
// acceptances), each row's right-to-left exhibition, bracketed, standing at the start of its line.
// pdftotext gives each cell of the table a line of its own and, on a page whose text is mostly
// right-to-left, reads each exhibition as written, with every pair around the text it encloses. A
// page whose text is mostly Latin (a last page of a handful of these rows under the title and
// headers) it takes as left-to-right and gives each line from the left, a right-to-left stretch
// turned around between embedding marks: without the marks "｣｢كأسنادي" for "نادي ｢كأس｣", whichever
// pair it is. So the rows are shared evenly between the pages, each holding far more right-to-left
// text than Latin. Qt PDF takes a row's line either way round, by its own guess of the page's
// direction, and gives the words of a right-to-left exhibition in the order they stand from that
// side ("(كأس) نادي" for "نادي (كأس)" when it takes the page as left-to-right): what the document
// decides is that the pair comes back around the word it encloses, beside the exhibition's other
// word, which is checked on either side. Qt PDF reads the pairs its own table of mirrored
// characters lacks (∟ and ⯾, ⦣ and ∠, …) as their glyphs stand, from the left, the closing
// character first, and decomposes compatibility characters. Run under the typefaces of the process
// (`where` names them in the failures).
void checkBPETableReadBack(const std::string &where)
{
    const QList<Bracketed> exhibitions = bracketedExhibitions(mirroredCharacters());
    ASSERT_FALSE(exhibitions.isEmpty());
    const qsizetype pageCount = (exhibitions.size() + 47) / 48;
    const qsizetype rowsPerPage = (exhibitions.size() + pageCount - 1) / pageCount;
    BPECrownApplicationPDFSnapshot snapshot;
    PdfPageWriter pages(QRectF(0, 0, 595, 842));
    for (qsizetype page = 0; page * rowsPerPage < exhibitions.size(); ++page) {
        pages.beginPage();
        QList<BPECrownApplicationEvidenceRow> rows;
        for (qsizetype i = page * rowsPerPage; i < std::min(exhibitions.size(), (page + 1) * rowsPerPage); ++i) {
            rows.append({.id = u"row-%1"_s.arg(i),
                         .exhibition = exhibitions[i].text,
                         .year = u"2024"_s,
                         .section = u"CP"_s,
                         .acceptances = 1,
                         .sortDate = std::nullopt});
        }
        BPECrownApplicationPDFGenerator::drawContinuationHeader(pages, snapshot, page, pageCount);
        // One column, so that each row is a line of its own across the page.
        BPECrownApplicationPDFGenerator::drawEvidenceTable(pages, rows, rows.size(), 735);
    }
    QTemporaryDir folder;
    const QString path = saved(folder, u"bpe.pdf"_s, pages.finish());
    // Qt PDF writes compatibility characters decomposed (⁽ as "(") and a character with a
    // combining mark as its base and the mark apart, the mark not always after it (≮ as "<" and a
    // slash): its text is compared in that form, without the marks.
    const auto withoutSpaces = [](QString text) {
        static const QRegularExpression marks(u"[\\p{Mn}\\s]"_s);
        return text.normalized(QString::NormalizationForm_KD).remove(marks);
    };
    // A bracketed word with the pair's two characters exchanged, as they stand on the line from the left.
    const auto exchanged = [](const QString &text) {
        QList<uint> characters = text.toUcs4();
        const uint opening = characters.at(0);
        const uint closing = uint(mirrorOf(char32_t(opening)));
        for (uint &c : characters)
            c = c == opening ? closing : c == closing ? opening : c;
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), characters.size());
    };
    const QStringList popplerLines = pdftotextLines(path);
    const QStringList qtLines = qtPdfLines(path);
    // Qt PDF may give rows that follow each other as one line: its text is searched whole.
    const QString qtText = withoutSpaces(qtLines.join(QString()));
    // The line a reader gave for a row: the one that holds the row's opening bracket.
    const auto lineOf = [](const QStringList &read, const QString &bracket) {
        for (const QString &candidate : read) {
            if (candidate.contains(bracket))
                return candidate;
        }
        return QString();
    };
    QStringList popplerMisread;
    QStringList qtMisread;
    for (const Bracketed &exhibition : std::as_const(exhibitions)) {
        if (!popplerLines.contains(exhibition.text))
            popplerMisread.append(exhibition.what + u" as “"_s + lineOf(popplerLines, character(char32_t(exhibition.text.section(u' ', 1).toUcs4().at(0)))) + u"”"_s);
        // The exhibition's two words: the right-to-left one, and the bracketed one, which Qt PDF
        // gives before or after it by the direction it takes the line in.
        const QString word = withoutSpaces(exhibition.text.section(u' ', 0, 0));
        const QString bracketed = exhibition.text.section(u' ', 1);
        bool readsIt = false;
        for (const QString &pair : {withoutSpaces(bracketed), withoutSpaces(exchanged(bracketed))})
            readsIt = readsIt || qtText.contains(word + pair) || qtText.contains(pair + word);
        if (!readsIt)
            qtMisread.append(exhibition.what + u" as “"_s + lineOf(qtLines, character(char32_t(bracketed.toUcs4().at(0)))) + u"”"_s);
    }
    EXPECT_TRUE(popplerMisread.isEmpty()) << where << ": pdftotext reads " << popplerMisread.size() << " of "
                                          << exhibitions.size() << " rows otherwise: "
                                          << popplerMisread.mid(0, 12).join(u"\n"_s).toStdString();
    EXPECT_TRUE(qtMisread.isEmpty()) << where << ": Qt PDF reads " << qtMisread.size() << " of " << exhibitions.size()
                                     << " rows otherwise: " << qtMisread.mid(0, 12).join(u"\n"_s).toStdString();
}

} // namespace MirroredTextTest

// The BPE form's evidence table (checkBPETableReadBack), under the typefaces of this process (the
// test fonts) and, in a child process each, under a desktop's font sets (below).
TEST(PdfMirroredTextTest, BracketedRightToLeftExhibitionsOfTheBPETableReadBackWithTheirBracketsInPlace)
{
    VELORINE_SKIP_UNLESS_TYPEFACE_DRAWS(u"نادي מועדון"_s);
    checkBPETableReadBack(qEnvironmentVariableIsSet(fontSetVariable)
                              ? qEnvironmentVariable(fontSetVariable).toStdString() + " font set"
                              : std::string("test fonts"));
}

namespace MirroredTextTest {

// A desktop's font sets, as folders of the system's typefaces: the Noto families with DejaVu, and
// without it (with Hack, as a desktop whose monospace typeface it is): the page font is missing
// there, and every text falls back to the Noto typefaces.
struct DesktopFontSet {
    const char *name;
    QStringList folders;
};

const QStringList notoFolders = {u"/usr/share/fonts/truetype/noto"_s, u"/usr/share/fonts/opentype/noto"_s};

const DesktopFontSet desktopFontSets[] = {
    {"Noto", notoFolders + QStringList{u"/usr/share/fonts/truetype/dejavu"_s}},
    {"NotoWithoutDejaVu", notoFolders + QStringList{u"/usr/share/fonts/truetype/hack"_s}},
};

// Runs one test of PdfMirroredTextTest in a child process whose fontconfig knows only the typefaces
// of the set, and expects it to pass: a test that skips there (a script no typeface of the set
// draws) fails here.
void passesUnderFontSet(const DesktopFontSet &set, const QString &test)
{
    for (const QString &folder : set.folders) {
        if (!QDir(folder).exists()) {
            EXPECT_FALSE(testFontsRequired()) << "the typefaces of " << folder.toStdString() << " are not installed";
            GTEST_SKIP() << folder.toStdString() << " is not installed";
        }
    }
    QTemporaryDir folder;
    QString fonts;
    for (const QString &path : set.folders)
        fonts += u"<dir>"_s + path + u"</dir>"_s;
    // The system's font cache is read too, so that the desktop's typefaces are not scanned anew.
    const QString configuration =
        saved(folder, u"fonts.conf"_s,
              (u"<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>"_s + fonts +
               u"<cachedir>"_s + folder.filePath(u"cache"_s) +
               u"</cachedir><cachedir>/var/cache/fontconfig</cachedir></fontconfig>\n"_s)
                  .toUtf8());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FONTCONFIG_FILE"_s, configuration);
    environment.insert(QString::fromLatin1(fontSetVariable), QString::fromLatin1(set.name));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=PdfMirroredTextTest."_s + test});
    ASSERT_TRUE(child.waitForFinished(600000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
}

class MirroredPairsUnderDesktopFontsTest : public testing::TestWithParam<DesktopFontSet> {};

} // namespace MirroredTextTest

// Mirrored pairs in page text (MirroredPairsAroundTextOfAnotherRunReadBackAsWritten) under each
// desktop font set.
TEST_P(MirroredPairsUnderDesktopFontsTest, ReadBackAsWritten)
{
    if (qEnvironmentVariableIsSet(fontSetVariable))
        GTEST_SKIP() << "a child process runs the table itself";
    passesUnderFontSet(GetParam(), u"MirroredPairsAroundTextOfAnotherRunReadBackAsWritten"_s);
}

// The BPE form's evidence table (BracketedRightToLeftExhibitionsOfTheBPETableReadBackWithTheirBracketsInPlace)
// under each desktop font set: there the exhibitions' Arabic, Hebrew and digits, the brackets and the
// table's Latin cells are drawn in different Noto typefaces.
TEST_P(MirroredPairsUnderDesktopFontsTest, BPETableReadBackAsWritten)
{
    if (qEnvironmentVariableIsSet(fontSetVariable))
        GTEST_SKIP() << "a child process runs the table itself";
    passesUnderFontSet(GetParam(), u"BracketedRightToLeftExhibitionsOfTheBPETableReadBackWithTheirBracketsInPlace"_s);
}

INSTANTIATE_TEST_SUITE_P(FontSets, MirroredPairsUnderDesktopFontsTest, testing::ValuesIn(desktopFontSets),
                         [](const testing::TestParamInfo<DesktopFontSet> &info) { return std::string(info.param.name); });
