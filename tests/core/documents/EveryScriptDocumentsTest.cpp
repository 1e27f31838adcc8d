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

// The BPE application: every script's letter alone in an evidence row, and, six scripts a
// document, in the applicant's fields among Latin text. Each document is written and passes
// qpdf's check; each row shows the letter or the mark with ink and reads back so; the result names
// exactly the fields whose letters no installed typeface draws.
void checkBPEApplications(const QList<ScriptLetter> &scripts, const QSet<char32_t> &installed,
                          const QTemporaryDir &folder)
{
    const QString path = folder.filePath(u"application.pdf"_s);
    BPECrownApplicationPDFSnapshot snapshot;
    snapshot.target = BPELevel::bpe1;
    snapshot.applicantName = u"Anna Nowak"_s;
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

    // Eighteen scripts a document in the fields, three a field, among Latin letters.
    for (qsizetype first = 0; first < scripts.size(); first += 18) {
        const auto letters = [&](qsizetype field) {
            QString text;
            for (qsizetype k = first + 3 * field; k < std::min(first + 3 * field + 3, scripts.size()); ++k)
                text += scripts[k].letter;
            return text;
        };
        BPECrownApplicationPDFSnapshot fields = snapshot;
        fields.evidenceRows = snapshot.evidenceRows.mid(first, 18);
        fields.applicantName = u"Anna "_s + letters(0) + u" Nowak"_s;
        fields.photographicQualifications = letters(1) + u" LRPS"_s;
        fields.addressLines = {u"5 "_s + letters(2), letters(3) + u" Street"_s};
        fields.postcode = u"AB1 "_s + letters(4);
        fields.email = letters(5) + u"@example.org"_s;
        const auto written = BPECrownApplicationPDFGenerator::generate(fields, path, &error);
        ASSERT_TRUE(written) << error.description().toStdString();
        EXPECT_EQ(runTool(u"qpdf"_s, {u"--check"_s, path}).exitCode, 0);
        EXPECT_EQ(written->fieldsWithUndrawnLetters, undrawnFields(fields, installed))
            << scripts[first].script.toStdString();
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
    checkBPEApplications(scripts, installed, folder);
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
// and among Latin words, whether one typeface draws all of it or each of two draws a part (Latin
// and Bengali, say: the field's font then merges their glyphs): a viewer that draws the fields itself,
// as poppler does when the form asks for it (/NeedAppearances, the written appearances taken
// away), finds every letter in the font of the form's resources that the field's /DA names, so
// each field shows its value with ink and reads back with every letter.
//
// Letters beyond the Basic Multilingual Plane are left out: poppler writes each UTF-16 unit of a
// value as a code of its own, and a font can give no glyph to half a character.
TEST(EveryScriptDocumentsTest, FieldsInEveryDrawnScriptAreRedrawnByAViewer)
{
    const QList<QSet<char32_t>> typefaces = installedTypefaceCharacters();
    const QSet<char32_t> installed = installedCharacters();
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
        values.append({script.script, word});
        const QString mixed = u"Salon "_s + word + u" 2024"_s;
        values.append({script.script + u" among Latin"_s, mixed});
        if (!oneTypefaceDraws(mixed))
            merged.append(script.script);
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

    const char *const fieldNames[] = {"applicant_name", "address_line_1", "address_line_2", "email"};
    const QRectF fieldRects[] = {
        QRectF(79.37008, 754.0157, 189.92122, 13.6063),
        QRectF(90.70866, 736.1575, 464.88194, 13.6063),
        QRectF(39.68504, 718.2992, 306.14176, 13.6063),
        QRectF(257.9528, 682.5827, 297.6378, 13.6063),
    };
    // Poppler lays a value out from left to right in the order written, without turning a
    // right-to-left run around: such a value reads back with its letters in another order.
    const auto letters = [](const QString &text) {
        QList<uint> characters = text.toUcs4();
        characters.removeIf([](uint c) { return QChar::isSpace(c) || QChar::category(c) == QChar::Other_Format; });
        std::sort(characters.begin(), characters.end());
        return characters;
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(u"application.pdf"_s);
    const QString redrawn = folder.filePath(u"redrawn.pdf"_s);
    double pageHeight = 0;
    for (qsizetype first = 0; first < values.size(); first += 4) {
        const QList<Value> shown = values.mid(first, 4);
        BPECrownApplicationPDFSnapshot snapshot;
        snapshot.target = BPELevel::bpe1;
        snapshot.applicantName = shown.value(0).text;
        snapshot.addressLines = {shown.value(1).text, shown.value(2).text};
        snapshot.email = shown.value(3).text;
        snapshot.applicantDate = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        BPECrownApplicationPDFError error = BPECrownApplicationPDFError::cannotCreatePDF();
        ASSERT_TRUE(BPECrownApplicationPDFGenerator::generate(snapshot, path, &error))
            << error.description().toStdString();
        {
            const std::string source = path.toStdString();
            const std::string target = redrawn.toStdString();
            QPDF pdf;
            pdf.processFile(source.c_str());
            QPDFAcroFormDocumentHelper form(pdf);
            for (QPDFFormFieldObjectHelper field : form.getFormFields())
                field.getObjectHandle().removeKey("/AP");
            form.setNeedAppearances(true);
            QPDFWriter writer(pdf, target.c_str());
            writer.write();
            pageHeight = QPDFPageDocumentHelper(pdf).getAllPages().front().getMediaBox().getArrayAsRectangle().ury;
        }
        const QImage page = renderPage(redrawn, 1, 144);
        ASSERT_FALSE(page.isNull());
        for (qsizetype k = 0; k < shown.size(); ++k) {
            const std::string what = shown[k].script.toStdString() + " in " + fieldNames[k];
            EXPECT_GT(inkInCell(page, fieldRects[k]), 10) << what;
            const QString read = textInside(redrawn, 1, pageHeight, fieldRects[k]);
            const bool rightToLeft = std::any_of(shown[k].text.cbegin(), shown[k].text.cend(), [](QChar c) {
                return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
            });
            if (rightToLeft) {
                EXPECT_EQ(letters(read), letters(shown[k].text)) << what << ": " << read.toStdString();
            } else {
                EXPECT_EQ(read, shown[k].text) << what;
            }
        }
    }
}
