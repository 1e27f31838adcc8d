#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

using namespace Qt::Literals::StringLiterals;
using namespace PdfInspection;
using ScriptLetters::ScriptLetter;

namespace {

// The writers are driven in turn by one letter of every script ICU knows, with the typefaces of
// the process: the test fonts here, and, in a child process of this program, a private font
// configuration with no typeface at all or with the page font alone.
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

// The dark pixels inside a rectangle of page points on a page rendered at 144 dpi.
int inkInCell(const QImage &page, const QRectF &rect)
{
    const double height = page.height() / 2.0;
    int ink = 0;
    for (int y = int((height - rect.bottom()) * 2); y < int((height - rect.top()) * 2); ++y) {
        for (int x = int(rect.left() * 2); x < int(rect.right() * 2); ++x)
            ink += page.pixelColor(x, y).value() < 128 ? 1 : 0;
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

// A font configuration of its own for a child process: no font folder at all, or one that holds
// the page font alone.
QString writeChildFontConfiguration(const QTemporaryDir &folder, bool withPageFont)
{
    QString fonts;
    if (withPageFont) {
        QDir(folder.path()).mkdir(u"fonts"_s);
        for (const QString &file : {u"DejaVuSansCondensed.ttf"_s, u"DejaVuSansCondensed-Bold.ttf"_s}) {
            const QString source = u"/usr/share/fonts/truetype/dejavu/"_s + file;
            EXPECT_TRUE(QFile::copy(source, folder.filePath(u"fonts/"_s + file))) << source.toStdString();
        }
        fonts = u"<dir>"_s + folder.filePath(u"fonts"_s) + u"</dir>"_s;
    }
    const QString path = folder.filePath(u"fonts.conf"_s);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((u"<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
               u"<fontconfig>"_s +
                fonts + u"<cachedir>"_s + folder.filePath(u"cache"_s) + u"</cachedir></fontconfig>\n"_s)
                   .toUtf8());
    return path;
}

} // namespace

// Every script ICU knows, through the three writers with the typefaces of this process.
TEST(EveryScriptDocumentsTest, EveryScriptGoesThroughEveryWriter)
{
    int scriptCount = 0;
    const QList<ScriptLetter> scripts = ScriptLetters::everyScript(&scriptCount);
    // Scripts without an assigned letter (unencoded ones, variants and the like) have nothing to
    // draw.
    ASSERT_GT(scripts.size(), 150);
    const QSet<char32_t> installed = installedCharacters();
    qsizetype drawn = 0;
    for (const ScriptLetter &script : scripts)
        drawn += allDrawnFrom(installed, script.letter) ? 1 : 0;
    // The test fonts draw these scripts beyond the page font's.
    if (testFontsRequired() && !qEnvironmentVariableIsSet(childVariable)) {
        for (const ScriptLetter &script : scripts) {
            if (QStringList{u"Deva"_s, u"Beng"_s, u"Taml"_s, u"Thai"_s, u"Hani"_s, u"Hang"_s}.contains(script.script)) {
                EXPECT_TRUE(allDrawnFrom(installed, script.letter)) << script.script.toStdString();
            }
        }
    }
    std::printf("scripts: %d codes, %d with a letter, %d drawn by an installed typeface\n", scriptCount,
                int(scripts.size()), int(drawn));
    QTemporaryDir folder;
    checkBPEApplication(scripts, installed, folder);
    checkGPUWorkbook(scripts, folder);
    checkFIAPDossier(scripts, folder);
}

// The same table in a child process that sees no typeface, and in one that sees the page font
// alone (a machine with no typeface for most scripts): fontconfig reads its configuration once
// per process.
TEST(EveryScriptDocumentsTest, EveryScriptGoesThroughEveryWriterWithoutItsTypeface)
{
    if (qEnvironmentVariableIsSet(childVariable))
        return;
    for (const bool withPageFont : {false, true}) {
        QTemporaryDir folder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"FONTCONFIG_FILE"_s, writeChildFontConfiguration(folder, withPageFont));
        environment.insert(QString::fromLatin1(childVariable), withPageFont ? u"page"_s : u"none"_s);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--gtest_filter=EveryScriptDocumentsTest.EveryScriptGoesThroughEveryWriter"_s});
        ASSERT_TRUE(child.waitForFinished(600000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
        const QRegularExpressionMatch counts =
            QRegularExpression(u"scripts: \\d+ codes, (\\d+) with a letter, (\\d+) drawn"_s).match(output);
        ASSERT_TRUE(counts.hasMatch()) << output.toStdString();
        if (withPageFont) {
            EXPECT_GT(counts.captured(2).toInt(), 0);
            EXPECT_LT(counts.captured(2).toInt(), counts.captured(1).toInt());
        } else {
            EXPECT_EQ(counts.captured(2).toInt(), 0);
        }
    }
}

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
            if (c < 0x10000 && installed.contains(c))
                drawn.append(c);
        }
        if (drawn.isEmpty())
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
    if (testFontsRequired()) {
        QStringList scripts;
        for (const Value &value : std::as_const(values))
            scripts.append(value.script);
        for (const char *needed : {"Latn", "Grek", "Cyrl", "Arab", "Hebr", "Geor", "Armn", "Deva", "Beng",
                                   "Taml", "Thai", "Hani", "Hang"}) {
            EXPECT_TRUE(scripts.contains(QString::fromLatin1(needed))) << needed;
        }
        // The test fonts' Bengali typeface has no Latin letters.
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
    const QString path = folder.filePath(u"form.pdf"_s);
    const QString redrawn = folder.filePath(u"redrawn.pdf"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(*written), written->size());
    }
    EXPECT_EQ(runTool(u"qpdf"_s, {u"--check"_s, path}).exitCode, 0);
    {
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
    }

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
