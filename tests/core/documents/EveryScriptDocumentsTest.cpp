#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <unicode/uchar.h>

#include "core/documents/FIAPDossierFixture.h"
#include "documents/BPECrownApplicationPDFGenerator.h"
#include "documents/FIAPDossierGenerator.h"
#include "documents/GPUCrownWorkbookGenerator.h"
#include "formats/PdfFormEditor.h"
#include "formats/PdfPageWriter.h"
#include "formats/XLSXWorkbookReader.h"
#include "formats/ZipArchive.h"
#include "support/PdfInspection.h"
#include "support/ScriptLetters.h"
#include "support/SfntFiles.h"

using namespace Qt::Literals::StringLiterals;
using namespace PdfInspection;
using ScriptLetters::ScriptLetter;

namespace {

// The writers are driven in turn by one letter of every script ICU knows, with the typefaces of
// the process: a child process of this program that sees one font set alone, named by this
// variable.
const char *const childVariable = "VELORINE_SCRIPT_TABLE_FONTS";

const QString replacementMark = u"\uFFFD"_s;

// Each script's letter as the evidence rows of the BPE table show it: whole where an installed
// typeface draws it, the mark where none does.
QString shownInRow(const QString &text, const QSet<char32_t> &installed)
{
    QString shown;
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        shown += allDrawnFrom(installed, character) ? character : replacementMark;
    }
    return shown;
}

// The fields of the snapshot whose text an installed typeface does not draw whole, as the result
// names them.
QStringList undrawnFields(const BPECrownApplicationPDFSnapshot &snapshot, const QSet<char32_t> &installed)
{
    QStringList fields;
    const std::pair<QString, QString> named[] = {
        {u"Name"_s, snapshot.applicantName},
        {u"Photographic Qualifications"_s, snapshot.photographicQualifications},
        {u"Address"_s, snapshot.addressLines.join(u", "_s)},
        {u"Postcode"_s, snapshot.postcode},
        {u"Email"_s, snapshot.email},
    };
    for (const auto &[label, text] : named) {
        if (!allDrawnFrom(installed, text))
            fields.append(label);
    }
    for (qsizetype i = 0; i < snapshot.evidenceRows.size(); ++i) {
        const BPECrownApplicationEvidenceRow &row = snapshot.evidenceRows[i];
        for (const auto &[label, text] :
             {std::pair{u"Exhibition"_s, row.exhibition}, std::pair{u"Year"_s, row.year},
              std::pair{u"Section"_s, row.section}}) {
            if (!allDrawnFrom(installed, text))
                fields.append(label + u" (evidence row %1)"_s.arg(i + 1));
        }
    }
    return fields;
}

// The pixels with ink inside a rectangle of page points on a page rendered at 144 dpi: those a
// fifth darker than the paper, as the thin strokes of a script drawn in lines (Noto's Egyptian
// hieroglyphs at 8.5 points) are grey at that resolution.
int inkInCell(const QImage &page, const QRectF &rect)
{
    const double height = page.height() / 2.0;
    int ink = 0;
    for (int y = int((height - rect.bottom()) * 2); y < int((height - rect.top()) * 2); ++y) {
        for (int x = int(rect.left() * 2); x < int(rect.right() * 2); ++x)
            ink += page.pixelColor(x, y).value() < 204 ? 1 : 0;
    }
    return ink;
}

// Every text of every worksheet of a written workbook.
QSet<QString> everyWorkbookText(const QString &path)
{
    QSet<QString> texts;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    XLSXReaderError error;
    auto reader = XLSXWorkbookReader::open(file.readAll(), path, &error);
    EXPECT_TRUE(reader) << error.description().toStdString();
    if (!reader)
        return texts;
    ZipError zipError;
    const auto archive = ZipArchive::openForReading(path, &zipError);
    for (const QString &part : archive ? archive->entryPaths() : QStringList()) {
        if (!part.startsWith(u"xl/worksheets/sheet"_s))
            continue;
        const auto sheet = reader->parseWorksheet(part, &error);
        EXPECT_TRUE(sheet.has_value()) << part.toStdString() << ": " << error.description().toStdString();
        for (const auto &row : sheet.value_or(XLSXWorksheet()).rows) {
            for (const auto &cell : row.cells) {
                if (cell.inlineString)
                    texts.insert(*cell.inlineString);
                if (cell.value)
                    texts.insert(*cell.value);
            }
        }
    }
    return texts;
}

// The BPE application, one document for every script: each script's letter alone in an evidence
// row, and each among Latin text in the applicant's fields, those an installed typeface draws in
// the name, the qualifications and the postcode, the others in the address and the email, so that
// fields of both kinds are written. The document is written and passes qpdf's check; each row shows
// the letter or the mark with ink and reads back so; the result names exactly the fields whose
// letters no installed typeface draws.
void checkBPEApplication(const QList<ScriptLetter> &scripts, const QSet<char32_t> &installed,
                         const QTemporaryDir &folder)
{
    QList<QString> drawn;
    QList<QString> undrawn;
    for (const ScriptLetter &script : scripts)
        (allDrawnFrom(installed, script.letter) ? drawn : undrawn).append(script.letter);
    // The letters of every third script of a list, starting at `first`.
    const auto letters = [](const QList<QString> &list, qsizetype first) {
        QString text;
        for (qsizetype k = first; k < list.size(); k += 3)
            text += list[k];
        return text;
    };

    const QString path = folder.filePath(u"application.pdf"_s);
    BPECrownApplicationPDFSnapshot snapshot;
    snapshot.target = BPELevel::bpe1;
    snapshot.applicantName = u"Anna "_s + letters(drawn, 0) + u" Nowak"_s;
    snapshot.photographicQualifications = letters(drawn, 1) + u" LRPS"_s;
    snapshot.postcode = u"AB1 "_s + letters(drawn, 2);
    snapshot.addressLines = {u"5 "_s + letters(undrawn, 0), letters(undrawn, 1) + u" Street"_s};
    snapshot.email = letters(undrawn, 2) + u"@example.org"_s;
    snapshot.applicantDate = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    for (qsizetype i = 0; i < scripts.size(); ++i)
        snapshot.evidenceRows.append(
            {u"r%1"_s.arg(i), scripts[i].letter, u"2024"_s, u"CP"_s, 1, std::nullopt});
    BPECrownApplicationPDFError error = BPECrownApplicationPDFError::cannotCreatePDF();
    const auto result = BPECrownApplicationPDFGenerator::generate(snapshot, path, &error);
    ASSERT_TRUE(result) << error.description().toStdString();
    EXPECT_EQ(runTool(u"qpdf"_s, {u"--check"_s, path}).exitCode, 0);

    EXPECT_EQ(result->fieldsWithUndrawnLetters, undrawnFields(snapshot, installed));

    // The rows stand 13.5 points apart: 27 a column on the first page, 36 on the others.
    const QList<BPECrownApplicationPDFGenerator::EvidencePageLayout> layouts =
        BPECrownApplicationPDFGenerator::evidencePageLayouts(snapshot.evidenceRows);
    const QList<QList<Word>> words = pageWords(path);
    const bool pageFontInstalled = allDrawnFrom(installed, u"A"_s);
    qsizetype row = 0;
    for (qsizetype page = 0; page < layouts.size(); ++page) {
        const QImage image = renderPage(path, int(page) + 1, 144);
        ASSERT_FALSE(image.isNull());
        // The baseline of the first row of each column.
        const double top = page == 0 ? 596 : 711;
        for (qsizetype k = 0; k < layouts[page].rows.size(); ++k, ++row) {
            const qsizetype column = k / layouts[page].rowsPerColumn;
            const qsizetype line = k % layouts[page].rowsPerColumn;
            const QRectF cell(column == 0 ? 42 : 310, top - 17 - 13.5 * double(line), 108, 13);
            const QString letter = scripts[row].letter;
            QString read;
            for (const Word &word : words.value(page)) {
                if (cell.contains(word.box.center()))
                    read += word.text;
            }
            read.remove(QRegularExpression(u"[\\x{202A}-\\x{202E}\\x{200E}\\x{200F}]"_s));
            // Without the page font nothing can be drawn as text: every letter is a box of ink.
            if (pageFontInstalled) {
                EXPECT_EQ(read, shownInRow(letter, installed)) << scripts[row].script.toStdString();
            }
            EXPECT_GT(inkInCell(image, cell), 2) << scripts[row].script.toStdString();
        }
    }
}

// The GPU Crown workbook, whose rows are measured for their texts: every script's letter in a
// title and a salon of an evidence row, and in the applicant's name. The workbook is written and
// holds every text as given.
void checkGPUWorkbook(const QList<ScriptLetter> &scripts, const QTemporaryDir &folder)
{
    GPUCrownWorkbookSnapshot snapshot;
    snapshot.applicant.fullName = u"Anna Nowak"_s;
    snapshot.applicant.surname = u"Nowak"_s;
    snapshot.applicant.givenNames = u"Anna"_s;
    snapshot.applicant.addressLines = {u"1 High St"_s};
    snapshot.requestedCrown = GPULevel::crown1;
    snapshot.applicationDate = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    QString names;
    for (const ScriptLetter &script : scripts) {
        snapshot.notGPURecords.append(
            {script.letter, u"Salon "_s + script.letter, 2024, u"Wales"_s, u"NOT GPU"_s, {}, {}});
        snapshot.gpuRecords.append({u"Title "_s + script.letter, script.letter, 2025, u"Wales"_s, u"L1"_s, {}, {}});
        names += script.letter;
    }
    snapshot.applicant.otherDistinctions = names;
    const QString path = folder.filePath(u"gpu.xlsx"_s);
    const auto failure = GPUCrownWorkbookGenerator::generate(snapshot, path);
    ASSERT_EQ(failure, std::nullopt) << failure->description().toStdString();
    const QSet<QString> texts = everyWorkbookText(path);
    for (const ScriptLetter &script : scripts) {
        EXPECT_TRUE(texts.contains(script.letter)) << script.script.toStdString();
        EXPECT_TRUE(texts.contains(u"Salon "_s + script.letter)) << script.script.toStdString();
        EXPECT_TRUE(texts.contains(u"Title "_s + script.letter)) << script.script.toStdString();
    }
    EXPECT_TRUE(texts.contains(names));
}

// The FIAP dossier, whose rows are measured too: every script's letter in a salon's name and an
// evidence title, and in the applicant's address. The dossier is written and holds every text.
void checkFIAPDossier(const QList<ScriptLetter> &scripts, const QTemporaryDir &folder)
{
    FIAPDossierFixture fixture;
    FIAPDossierSnapshot snapshot = fixture.validSnapshot();
    QString names;
    for (qsizetype i = 0; i < scripts.size(); ++i) {
        snapshot.evidenceRecords.append(fixture.record(u"S%1"_s.arg(i), u"Title "_s + scripts[i].letter,
                                                       u"Salon "_s + scripts[i].letter));
        names += scripts[i].letter;
    }
    snapshot.applicant.address1 = names;
    const QString path = folder.filePath(u"dossier.xlsx"_s);
    try {
        FIAPDossierGenerator::generate(snapshot, path);
    } catch (const FIAPDossierGeneratorError &error) {
        FAIL() << error.description().toStdString();
    }
    const QSet<QString> texts = everyWorkbookText(path);
    for (const ScriptLetter &script : scripts) {
        EXPECT_TRUE(texts.contains(u"Salon "_s + script.letter)) << script.script.toStdString();
        EXPECT_TRUE(texts.contains(u"Title "_s + script.letter)) << script.script.toStdString();
    }
    EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(), [&](const QString &text) { return text.contains(names); }));
}

// The written form saved in `folder`, checked by qpdf, and a copy of it whose fields a viewer
// draws itself, as poppler does when the form asks for it (/NeedAppearances, the written
// appearances taken away); the copy's path.
QString writtenForRedrawing(const QByteArray &written, const QTemporaryDir &folder)
{
    const QString path = folder.filePath(u"form.pdf"_s);
    const QString redrawn = folder.filePath(u"redrawn.pdf"_s);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(written), written.size());
    file.close();
    EXPECT_EQ(runTool(u"qpdf"_s, {u"--check"_s, path}).exitCode, 0);
    const std::string source = path.toStdString();
    const std::string target = redrawn.toStdString();
    QPDF pdf;
    pdf.processFile(source.c_str());
    QPDFAcroFormDocumentHelper acroForm(pdf);
    for (QPDFFormFieldObjectHelper field : acroForm.getFormFields())
        field.getObjectHandle().removeKey("/AP");
    acroForm.setNeedAppearances(true);
    QPDFWriter writer(pdf, target.c_str());
    writer.write();
    return redrawn;
}

// The font sets the table runs under, each in a child process of this program with a font
// configuration of its own: no typeface at all, the page font alone (a machine with no typeface
// for most scripts), the test fonts the test command installs, and the font set a desktop comes
// with, the Noto families (whose CJK typefaces have CFF outlines, in collections).
enum class FontSet { none, pageFont, testFonts, desktop };

struct FontSetCase {
    FontSet set;
    const char *name;
    // The packages whose typefaces the set holds; none for the first two.
    QStringList packages;
};

const QStringList pageFontPackages = {u"fonts-dejavu-core"_s, u"fonts-dejavu-extra"_s};

const FontSetCase fontSets[] = {
    {FontSet::none, "none", {}},
    {FontSet::pageFont, "page", {}},
    {FontSet::testFonts, "test",
     pageFontPackages + QStringList{u"fonts-droid-fallback"_s, u"fonts-lexi-gulim"_s, u"fonts-lohit-deva"_s,
                                    u"fonts-lohit-beng-bengali"_s, u"fonts-lohit-taml"_s, u"fonts-tlwg-loma-ttf"_s,
                                    u"fonts-noto-color-emoji"_s, u"fonts-symbola"_s}},
    {FontSet::desktop, "desktop",
     pageFontPackages + QStringList{u"fonts-noto-core"_s, u"fonts-noto-cjk"_s, u"fonts-noto-extra"_s,
                                    u"fonts-noto-color-emoji"_s}},
};

// The font set this process runs under: the one its parent named, or none when this is no child.
const FontSetCase *childFontSet()
{
    const QByteArray name = qgetenv(childVariable);
    for (const FontSetCase &set : fontSets) {
        if (name == set.name)
            return &set;
    }
    return nullptr;
}

// The typeface files of the installed packages that the system's font configuration sees, as
// dpkg lists them; empty where a package is missing. A package may ship a file outside the
// folders fontconfig reads: fonts-droid-fallback's DroidSansFallback.ttf, a smaller face of the
// same family and style as DroidSansFallbackFull.ttf, which no desktop offers. Qt keeps one face
// per family and style, so a set holding both would draw the family's Chinese from either,
// whichever fontconfig listed last.
QStringList packageFontFiles(const QStringList &packages)
{
    QSet<QString> seen;
    const ToolRun listed = runTool(u"fc-list"_s, {u"--format=%{file}\\n"_s});
    for (const QString &line : QString::fromUtf8(listed.output).split(u'\n', Qt::SkipEmptyParts))
        seen.insert(QFileInfo(line).canonicalFilePath());
    QStringList files;
    for (const QString &package : packages) {
        const ToolRun run = runTool(u"dpkg-query"_s, {u"-L"_s, package});
        if (run.exitCode != 0)
            return {};
        static const QRegularExpression fontFile(u"\\.(ttf|otf|ttc|otc)$"_s);
        for (const QString &line : QString::fromUtf8(run.output).split(u'\n', Qt::SkipEmptyParts)) {
            if (fontFile.match(line).hasMatch() && QFileInfo(line).isFile() &&
                seen.contains(QFileInfo(line).canonicalFilePath()))
                files.append(line);
        }
    }
    return files;
}

// A font configuration of its own for a child process: a folder of links to the typeface files
// of the set. The system's font cache is read too, so that the thousands of desktop typefaces
// are not scanned anew each time; nothing is written to it.
QString writeChildFontConfiguration(const QTemporaryDir &folder, const FontSetCase &set)
{
    QStringList files;
    if (set.set == FontSet::pageFont) {
        for (const QString &file : {u"DejaVuSansCondensed.ttf"_s, u"DejaVuSansCondensed-Bold.ttf"_s})
            files.append(u"/usr/share/fonts/truetype/dejavu/"_s + file);
    } else {
        files = packageFontFiles(set.packages);
    }
    QString fonts;
    QSet<QString> folders;
    if (set.set == FontSet::desktop) {
        // Whole folders of the system, whose cache the system keeps.
        for (const QString &file : std::as_const(files))
            folders.insert(QFileInfo(file).absolutePath());
    } else if (!files.isEmpty()) {
        QDir(folder.path()).mkdir(u"fonts"_s);
        for (const QString &file : std::as_const(files)) {
            EXPECT_TRUE(QFile::link(file, folder.filePath(u"fonts/"_s + QFileInfo(file).fileName())))
                << file.toStdString();
        }
        folders.insert(folder.filePath(u"fonts"_s));
    }
    QStringList sorted(folders.cbegin(), folders.cend());
    sorted.sort();
    for (const QString &path : std::as_const(sorted))
        fonts += u"<dir>"_s + path + u"</dir>"_s;
    const QString path = folder.filePath(u"fonts.conf"_s);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((u"<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
               u"<fontconfig>"_s +
                fonts + u"<cachedir>"_s + folder.filePath(u"cache"_s) +
                u"</cachedir><cachedir>/var/cache/fontconfig</cachedir></fontconfig>\n"_s)
                   .toUtf8());
    return path;
}

// The scripts of the set whose letters a typeface has glyphs for but that Qt may lay out in none.
// Qt lays a script that needs a typeface's own tables out only in a typeface whose tables have it:
// Qt 6.4 does not lay Thaana out in Noto Sans Thaana, which has none (no GSUB).
QStringList laidOutOnlyWithTables(const FontSetCase &set)
{
    return set.set == FontSet::desktop ? QStringList{u"Thaa"_s} : QStringList();
}

// Whether the font set's packages are installed; where the test fonts must be, a missing one
// fails the test.
bool fontSetInstalled(const FontSetCase &set)
{
    if (set.packages.isEmpty() || !packageFontFiles(set.packages).isEmpty())
        return true;
    EXPECT_FALSE(testFontsRequired()) << "the font set " << set.name << " is not installed";
    return false;
}

} // namespace

// Every script ICU knows, through the three writers with the typefaces of this process: run in a
// child process under each font set (below).
TEST(EveryScriptDocumentsTest, EveryScriptGoesThroughEveryWriter)
{
    const FontSetCase *set = childFontSet();
    if (!set)
        GTEST_SKIP() << "runs in a child process under each font set";
    int scriptCount = 0;
    const QList<ScriptLetter> scripts = ScriptLetters::everyScript(&scriptCount);
    // Scripts without an assigned letter (unencoded ones, variants and the like) have nothing to
    // draw.
    ASSERT_GT(scripts.size(), 150);
    const QSet<char32_t> installed = installedCharacters();
    qsizetype drawn = 0;
    for (const ScriptLetter &script : scripts)
        drawn += allDrawnFrom(installed, script.letter) ? 1 : 0;
    // The test fonts draw these scripts beyond the page font's; the desktop's draw these too, and
    // scripts whose typefaces Qt does not shape in (Thaana) or that come with CFF outlines (CJK).
    QStringList expected;
    if (set->set == FontSet::testFonts)
        expected = {u"Deva"_s, u"Beng"_s, u"Taml"_s, u"Thai"_s, u"Hani"_s, u"Hang"_s};
    else if (set->set == FontSet::desktop)
        expected = {u"Deva"_s, u"Beng"_s, u"Taml"_s, u"Thai"_s, u"Hani"_s, u"Hang"_s, u"Hira"_s, u"Thaa"_s,
                    u"Khmr"_s, u"Knda"_s, u"Gujr"_s, u"Sinh"_s, u"Ethi"_s};
    for (const ScriptLetter &script : scripts) {
        if (expected.contains(script.script)) {
            EXPECT_TRUE(allDrawnFrom(installed, script.letter)) << script.script.toStdString();
        }
    }
    std::printf("scripts: %d codes, %d with a letter, %d drawn by an installed typeface\n", scriptCount,
                int(scripts.size()), int(drawn));
    // The writers show the mark for a letter of a script that Qt lays out in no installed typeface
    // and name its field, never boxes: such a letter counts as one no typeface draws where the
    // writer says so.
    QSet<char32_t> laidOut = installed;
    for (const ScriptLetter &script : scripts) {
        if (laidOutOnlyWithTables(*set).contains(script.script) && allDrawnFrom(installed, script.letter) &&
            !PdfPageWriter::drawsWhole(script.letter, PdfPageWriter::font(8.5))) {
            for (const char32_t c : script.letter.toUcs4())
                laidOut.remove(c);
            std::printf("%s: no installed typeface lays it out\n", qPrintable(script.script));
        }
    }
    QTemporaryDir folder;
    checkBPEApplication(scripts, laidOut, folder);
    checkGPUWorkbook(scripts, folder);
    checkFIAPDossier(scripts, folder);
}

// The table under each font set, each in a child process, as fontconfig reads its configuration
// once per process: with no typeface and with the page font alone the writers, and with the test
// fonts and a desktop's font set the writers and the fields a viewer redraws.
class EveryScriptUnderFontSetTest : public testing::TestWithParam<FontSetCase> {};

TEST_P(EveryScriptUnderFontSetTest, EveryScriptGoesThroughEveryWriter)
{
    if (childFontSet())
        GTEST_SKIP() << "a child process runs the table itself";
    const FontSetCase &set = GetParam();
    if (!fontSetInstalled(set))
        GTEST_SKIP() << "the font set " << set.name << " is not installed";
    QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FONTCONFIG_FILE"_s, writeChildFontConfiguration(folder, set));
    environment.insert(QString::fromLatin1(childVariable), QString::fromLatin1(set.name));
    const bool withFields = set.set == FontSet::testFonts || set.set == FontSet::desktop;
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=EveryScriptDocumentsTest.EveryScriptGoesThroughEveryWriter"_s +
                 (withFields ? u":EveryScriptDocumentsTest.FieldsInEveryDrawnScriptAreRedrawnByAViewer"_s : QString())});
    ASSERT_TRUE(child.waitForFinished(600000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(withFields ? u"[  PASSED  ] 2 tests"_s : u"[  PASSED  ] 1 test"_s))
        << output.toStdString();
    EXPECT_FALSE(output.contains(u"[  SKIPPED ]"_s)) << output.toStdString();
    std::printf("%s", qPrintable(output.section(u"[==========]"_s, 1, 1)));
    const QRegularExpressionMatch counts =
        QRegularExpression(u"scripts: \\d+ codes, (\\d+) with a letter, (\\d+) drawn"_s).match(output);
    ASSERT_TRUE(counts.hasMatch()) << output.toStdString();
    if (set.set == FontSet::none) {
        EXPECT_EQ(counts.captured(2).toInt(), 0);
    } else {
        EXPECT_GT(counts.captured(2).toInt(), 0);
        EXPECT_LT(counts.captured(2).toInt(), counts.captured(1).toInt());
    }
}

INSTANTIATE_TEST_SUITE_P(FontSets, EveryScriptUnderFontSetTest, testing::ValuesIn(fontSets),
                         [](const testing::TestParamInfo<FontSetCase> &info) {
                             return std::string(info.param.name);
                         });

// Every script that an installed typeface draws, the page font's included, as a whole field value
// and among Latin words beside the next such script, whether one typeface draws all of a value or
// each of several draws a part (Latin, Bengali and Tamil, say: the field's font then merges their
// glyphs). All of them are fields of one form, written by the form editor that writes the BPE
// application's fields, at the size of those fields. A viewer that draws the fields itself, as
// poppler does when the form asks for it (/NeedAppearances, the written appearances taken away),
// finds every letter in the font of the form's resources that the field's /DA names, so each field
// shows its value with ink and reads back with every letter.
//
// Letters beyond the Basic Multilingual Plane are left out: poppler writes each UTF-16 unit of a
// value as a code of its own, and a font can give no glyph to half a character.
TEST(EveryScriptDocumentsTest, FieldsInEveryDrawnScriptAreRedrawnByAViewer)
{
    const FontSetCase *set = childFontSet();
    if (!set)
        GTEST_SKIP() << "runs in a child process under the test fonts and under a desktop's";
    const QList<QSet<char32_t>> typefaces = installedTypefaceCharacters();
    QSet<char32_t> installed;
    for (const QSet<char32_t> &typeface : typefaces)
        installed.unite(typeface);
    const auto oneTypefaceDraws = [&](const QString &text) {
        return std::any_of(typefaces.cbegin(), typefaces.cend(),
                           [&](const QSet<char32_t> &typeface) { return allDrawnFrom(typeface, text); });
    };
    struct Value {
        QString script;
        QString text;
    };
    QList<Value> values;
    QStringList merged;
    QList<Value> words;
    for (const ScriptLetter &script : ScriptLetters::everyScript()) {
        QList<char32_t> drawn;
        for (const char32_t c : script.letters) {
            // A conjoining jamo makes one cluster with the Hangul beside it, which a viewer that
            // draws glyphs without shaping cannot compose: the word is of letters that stand alone.
            const int hangulType = u_getIntPropertyValue(UChar32(c), UCHAR_HANGUL_SYLLABLE_TYPE);
            if (hangulType == U_HST_LEADING_JAMO || hangulType == U_HST_VOWEL_JAMO || hangulType == U_HST_TRAILING_JAMO)
                continue;
            if (c < 0x10000 && installed.contains(c))
                drawn.append(c);
        }
        // A script that Qt lays out in no installed typeface (Thaana on a desktop) is not drawn.
        if (drawn.isEmpty() || (laidOutOnlyWithTables(*set).contains(script.script) &&
                                !PdfPageWriter::drawsWhole(QString::fromUcs4(&drawn.first(), 1), PdfPageWriter::font(8.5))))
            continue;
        // Up to six letters from across the script: a word as far as a viewer can tell.
        QString word;
        const qsizetype count = std::min<qsizetype>(6, drawn.size());
        for (qsizetype k = 0; k < count; ++k)
            word += QString::fromUcs4(&drawn[k * drawn.size() / count], 1);
        if (!oneTypefaceDraws(word)) {
            word.clear();
            for (qsizetype k = 0; k < count; ++k)
                word += QString::fromUcs4(&drawn[k], 1);
        }
        words.append({script.script, word});
    }
    // Each word alone, and among Latin words with the next script's word (the last with the
    // first's).
    for (qsizetype k = 0; k < words.size(); ++k) {
        const Value &next = words[(k + 1) % words.size()];
        const QString mixed = u"Salon "_s + words[k].text + u" "_s + next.text + u" 2024"_s;
        values.append(words[k]);
        values.append({words[k].script + u" and "_s + next.script + u" among Latin"_s, mixed});
        if (!oneTypefaceDraws(u"Salon "_s + words[k].text + u" 2024"_s))
            merged.append(words[k].script);
    }
    std::printf("field values: %d; no one typeface draws Latin with %s\n", int(values.size()),
                qPrintable(merged.join(u", "_s)));
    QStringList scripts;
    for (const Value &value : std::as_const(values))
        scripts.append(value.script);
    for (const char *needed : {"Latn", "Grek", "Cyrl", "Arab", "Hebr", "Geor", "Armn", "Deva", "Beng", "Taml",
                               "Thai", "Hani", "Hang"}) {
        EXPECT_TRUE(scripts.contains(QString::fromLatin1(needed))) << needed;
    }
    // The test fonts' Bengali typeface has no Latin letters.
    if (set->set == FontSet::testFonts) {
        EXPECT_TRUE(merged.contains(u"Beng"_s));
    }

    // Two columns of fields on A4 pages, as high as the BPE application's fields and as wide as
    // its narrower ones, with the font size of its fields.
    const QRectF a4(0, 0, 595.28, 841.89);
    const double fieldWidth = 260;
    const double fieldHeight = 13.6063;
    const double pitch = 17;
    const qsizetype rowsPerColumn = qsizetype((a4.height() - 72) / pitch);
    const qsizetype fieldsPerPage = 2 * rowsPerColumn;
    const qsizetype pageCount = (values.size() + fieldsPerPage - 1) / fieldsPerPage;
    const auto fieldRect = [&](qsizetype index) {
        const qsizetype onPage = index % fieldsPerPage;
        return QRectF(onPage < rowsPerColumn ? 36 : 36 + fieldWidth + 23,
                      a4.height() - 36 - pitch * double(onPage % rowsPerColumn + 1), fieldWidth, fieldHeight);
    };
    PdfPageWriter pages(a4);
    ASSERT_TRUE(pages.isValid());
    for (qsizetype page = 0; page < pageCount; ++page)
        pages.beginPage();
    const std::unique_ptr<PdfFormEditor> form = PdfFormEditor::open(pages.finish());
    ASSERT_TRUE(form);
    ASSERT_EQ(form->pageCount(), pageCount);
    for (qsizetype i = 0; i < values.size(); ++i) {
        ASSERT_TRUE(form->addTextField(int(i / fieldsPerPage),
                                       {u"field_%1"_s.arg(i), fieldRect(i), values[i].text, 8.5, 0}));
    }
    const std::optional<QByteArray> written = form->save();
    ASSERT_TRUE(written);

    QTemporaryDir folder;
    const QString redrawn = writtenForRedrawing(*written, folder);

    // Poppler lays a value out from left to right in the order written, without turning a
    // right-to-left run around: such a value reads back with its letters in another order.
    const auto letters = [](const QString &text) {
        QList<uint> characters = text.toUcs4();
        characters.removeIf(
            [](uint c) { return QChar::isSpace(c) || QChar::category(c) == QChar::Other_Format; });
        std::sort(characters.begin(), characters.end());
        return characters;
    };
    static const QRegularExpression directionMarks(u"[\\x{202A}-\\x{202E}\\x{200E}\\x{200F}]"_s);
    const QList<QList<Word>> wordsOnPages = pageWords(redrawn);
    ASSERT_EQ(wordsOnPages.size(), pageCount);
    for (qsizetype page = 0; page < pageCount; ++page) {
        const QImage image = renderPage(redrawn, int(page) + 1, 144);
        ASSERT_FALSE(image.isNull());
        for (qsizetype i = page * fieldsPerPage; i < std::min(values.size(), (page + 1) * fieldsPerPage);
             ++i) {
            const std::string what = values[i].script.toStdString();
            EXPECT_GT(inkInCell(image, fieldRect(i)), 10) << what;
            QStringList read;
            for (const Word &word : wordsOnPages[page]) {
                if (fieldRect(i).contains(word.box.center()))
                    read.append(word.text);
            }
            const QString text = read.join(u' ').remove(directionMarks).simplified();
            const bool rightToLeft = std::any_of(values[i].text.cbegin(), values[i].text.cend(), [](QChar c) {
                return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
            });
            if (rightToLeft) {
                EXPECT_EQ(letters(text), letters(values[i].text)) << what << ": " << text.toStdString();
            } else {
                EXPECT_EQ(text, values[i].text) << what;
            }
        }
    }
}

namespace {

// Names the typeface kind a child process of the test below sees beside the page font.
const char *const kindVariable = "VELORINE_FIELD_TYPEFACE_KIND";

QByteArray typefaceFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each kind of typeface a field's letters can fall back to, drawing Chinese: TrueType outlines in
// a single typeface and in a collection (as its second face), CFF outlines in a single typeface
// and in a collection (the desktop's CJK typefaces).
struct TypefaceKind {
    const char *name;
    // The typeface file the child sees beside the page font, written into `folder`.
    QString (*write)(const QString &folder);
};

const QString droidFallback = u"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"_s;
const QString notoCJK = u"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"_s;

QString writeTypefaceFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

const TypefaceKind typefaceKinds[] = {
    {"TrueType", [](const QString &folder) { return writeTypefaceFile(folder + u"/fallback.ttf"_s, typefaceFileBytes(droidFallback)); }},
    {"TrueTypeCollection",
     [](const QString &folder) {
         const QByteArray serif = typefaceFileBytes(u"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"_s);
         const QByteArray fallback = typefaceFileBytes(droidFallback);
         if (serif.isEmpty() || fallback.isEmpty())
             return QString();
         return writeTypefaceFile(folder + u"/fallback.ttc"_s, SfntFiles::sfntFile({SfntFiles::sfntFace(serif, 0), SfntFiles::sfntFace(fallback, 0)}));
     }},
    {"CFF",
     [](const QString &folder) {
         const QByteArray collection = typefaceFileBytes(notoCJK);
         return collection.isEmpty() ? QString() : writeTypefaceFile(folder + u"/fallback.otf"_s, SfntFiles::sfntFile({SfntFiles::sfntFace(collection, 0)}));
     }},
    {"CFFCollection", [](const QString &folder) { return writeTypefaceFile(folder + u"/fallback.otc"_s, typefaceFileBytes(notoCJK)); }},
};

} // namespace

// A field whose letters the page font lacks falls back to a typeface of each kind; the form
// font of the field's /DA holds every letter of its value, whatever the typeface's outlines, so
// a viewer that redraws the field draws every letter with ink and it reads back whole: the
// value alone (the typeface's own font), among Latin (the typeface draws Latin too) and beside a
// Georgian letter that only the page font draws (the font merges glyphs of both). Run in a child
// process that sees the page font and the one typeface.
TEST(EveryScriptDocumentsTest, AFieldOfEveryTypefaceKindKeepsItsLettersWhenRedrawn)
{
    if (!qEnvironmentVariableIsSet(kindVariable))
        GTEST_SKIP() << "runs in a child process for each kind of typeface";
    const QStringList values = {u"王小明"_s, u"Anna 王小明 Nowak"_s, u"王小明 ანა"_s};
    const QRectF a4(0, 0, 595.28, 841.89);
    const auto fieldRect = [&](qsizetype i) { return QRectF(36, 700 - 40 * double(i), 260, 13.6063); };
    PdfPageWriter pages(a4);
    ASSERT_TRUE(pages.isValid());
    pages.beginPage();
    const std::unique_ptr<PdfFormEditor> form = PdfFormEditor::open(pages.finish());
    ASSERT_TRUE(form);
    for (qsizetype i = 0; i < values.size(); ++i)
        ASSERT_TRUE(form->addTextField(0, {u"field_%1"_s.arg(i), fieldRect(i), values[i], 8.5, 0}));
    const std::optional<QByteArray> written = form->save();
    ASSERT_TRUE(written);
    QTemporaryDir folder;
    const QString redrawn = writtenForRedrawing(*written, folder);
    const QImage image = renderPage(redrawn, 1, 144);
    const QImage appearances = renderPage(folder.filePath(u"form.pdf"_s), 1, 144);
    ASSERT_FALSE(image.isNull() || appearances.isNull());
    const QList<QList<Word>> words = pageWords(redrawn);
    ASSERT_EQ(words.size(), 1);
    for (qsizetype i = 0; i < values.size(); ++i) {
        QStringList read;
        for (const Word &word : words.first()) {
            if (fieldRect(i).contains(word.box.center()))
                read.append(word.text);
        }
        EXPECT_EQ(read.join(u' '), values[i]);
        // Every letter shows: about as much ink as the written appearance has (a viewer sets the
        // value at a size and place of its own).
        const int written = inkInCell(appearances, fieldRect(i));
        EXPECT_GT(written, 100) << values[i].toStdString();
        EXPECT_GT(inkInCell(image, fieldRect(i)), written * 2 / 3) << values[i].toStdString();
    }
}

class TypefaceKindTest : public testing::TestWithParam<TypefaceKind> {};

TEST_P(TypefaceKindTest, AFieldOfTheKindKeepsItsLettersWhenRedrawn)
{
    if (qEnvironmentVariableIsSet(kindVariable) || childFontSet())
        GTEST_SKIP() << "a child process runs the test itself";
    const TypefaceKind &kind = GetParam();
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(u"fonts"_s);
    const QString typeface = kind.write(folder.filePath(u"fonts"_s));
    if (typeface.isEmpty()) {
        // The test command installs the typefaces of every kind: the CFF ones are a desktop's (Noto
        // CJK).
        EXPECT_FALSE(testFontsRequired()) << "the typeface for " << kind.name << " is not installed";
        GTEST_SKIP() << "the typeface for " << kind.name << " is not installed";
    }
    for (const QString &file : {u"DejaVuSansCondensed.ttf"_s, u"DejaVuSansCondensed-Bold.ttf"_s}) {
        ASSERT_TRUE(QFile::link(u"/usr/share/fonts/truetype/dejavu/"_s + file, folder.filePath(u"fonts/"_s + file)));
    }
    const QString configuration = folder.filePath(u"fonts.conf"_s);
    QFile file(configuration);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((u"<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                u"<fontconfig><dir>"_s +
                folder.filePath(u"fonts"_s) + u"</dir><cachedir>"_s + folder.filePath(u"cache"_s) +
                u"</cachedir></fontconfig>\n"_s)
                   .toUtf8());
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FONTCONFIG_FILE"_s, configuration);
    environment.insert(QString::fromLatin1(kindVariable), QString::fromLatin1(kind.name));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=EveryScriptDocumentsTest.AFieldOfEveryTypefaceKindKeepsItsLettersWhenRedrawn"_s});
    ASSERT_TRUE(child.waitForFinished(600000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, TypefaceKindTest, testing::ValuesIn(typefaceKinds),
                         [](const testing::TestParamInfo<TypefaceKind> &info) { return std::string(info.param.name); });
