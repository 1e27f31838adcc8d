/*
 * Tests the generator that fills the bundled FIAP workbook template from a snapshot. Most tests
 * build a snapshot from FIAPDossierFixture and change a few fields. They then generate a workbook
 * into a temporary folder and read single parts and cells back through ZipArchive and
 * WorksheetCellPatching::cellRange. Some tests call patchPageA or patchPageC on one worksheet part
 * directly. The helper templateVariant makes copies of the template with one part changed or
 * removed, to drive the failure and row-height cases. The tests in the second anonymous namespace
 * read the result through LibreOffice and skip themselves when soffice is absent.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ctime>

#include "core/documents/FIAPDossierFixture.h"
#include "documents/FIAPDossierGenerator.h"
#include "formats/WorksheetCellPatching.h"
#include "formats/ZipArchive.h"
#include "support/LibreOfficeConversion.h"
#include "support/PdfInspection.h"
#include "support/TestSupport.h"
#include "support/ZipTestSupport.h"

using namespace Qt::Literals::StringLiterals;
using namespace FIAPDossierGenerator;
using namespace PdfInspection;

namespace {

// A missing template counts as a test failure, but the test goes on with an empty path, so the
// reads that follow fail rather than crash here.
QString bundledTemplate()
{
    const auto path = templatePath();
    EXPECT_TRUE(path.has_value()) << "the workbook template is not built into the resources";
    return path.value_or(QString());
}

// Returns an empty array when the archive cannot be opened or the part is absent. Callers then see
// empty cells instead of an exception.
QByteArray entry(const QString &archivePath, const QString &entryPath)
{
    ZipError error;
    const auto archive = ZipArchive::openForReading(archivePath, &error);
    if (!archive)
        return {};
    return archive->read(entryPath, &error).value_or(QByteArray());
}

// The cell element with the given reference in a worksheet part's text.
QString cell(const QByteArray &part, const QString &reference)
{
    // cellRange gives offsets into the decoded text, so the part is decoded before slicing. An
    // absent cell yields an empty string.
    const QString text = QString::fromUtf8(part);
    const auto range = WorksheetCellPatching::cellRange(reference, text);
    return range ? text.mid(range->start, range->end - range->start) : QString();
}

// A copy of the bundled template with one part changed (or removed, for an empty replacement).
QString templateVariant(const QTemporaryDir &folder, const QString &partPath,
                        const std::function<QByteArray(QByteArray)> &change)
{
    ZipError error;
    // The result of opening source is not checked. entryPaths keeps the template's part order,
    // which the written archive is later compared against.
    const auto source = ZipArchive::openForReading(bundledTemplate(), &error);
    QList<ZipEntryData> entries;
    for (const QString &path : source->entryPaths()) {
        QByteArray data = source->read(path, &error).value_or(QByteArray());
        if (path == partPath) {
            // A null change drops the part entirely, which makes a template that lacks that part.
            if (!change)
                continue;
            data = change(data);
        }
        entries.append({path, data});
    }
    // Every call writes to the same variant.xlsx, so a later variant in the same folder replaces
    // an earlier one. Each test uses a variant before it makes the next.
    const QString variant = folder.filePath(u"variant.xlsx"_s);
    QFile file(variant);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ZipArchive::createArchiveData(entries, &error).value_or(QByteArray()));
    return variant;
}

// Returns the description of a FIAPDossierGeneratorError, or an empty string when generation
// succeeds. Exceptions of any other type propagate to the test.
QString generationError(const FIAPDossierSnapshot &snapshot, const std::optional<QString> &templateFile,
                        const QString &output)
{
    try {
        generateFromTemplate(snapshot, templateFile, output);
        return {};
    } catch (const FIAPDossierGeneratorError &error) {
        return error.description();
    }
}

TEST(FIAPDossierGenerator, SerialDayNumber)
{
    // Day 0 is the zero day of the count, and the epoch falls 25569 days after it. The third case
    // lies 20454 days after the epoch.
    EXPECT_EQ(serialDayNumber(QDate(1970, 1, 1)), 25569);
    EXPECT_EQ(serialDayNumber(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(serialDayNumber(QDate(2026, 1, 1)), 46023);
}

// The four cases show where the fixed calcPr goes. An existing calcPr, whether self-closing or
// holding children, is replaced, and its attributes are dropped. Without one, the element goes
// before extLst, or at the end of workbook when extLst is absent.
TEST(FIAPDossierGenerator, ForceFullRecalculation)
{
    const QString element =
        u"<calcPr calcId=\"191028\" calcMode=\"auto\" fullCalcOnLoad=\"1\" forceFullCalc=\"1\"/>"_s;
    const QList<std::pair<QString, QString>> cases = {
        {u"<workbook><calcPr calcId=\"152511\" iterate=\"1\"/></workbook>"_s, u"<workbook>"_s + element + u"</workbook>"_s},
        {u"<workbook><calcPr calcId=\"1\"><x/></calcPr><extLst/></workbook>"_s,
         u"<workbook>"_s + element + u"<extLst/></workbook>"_s},
        {u"<workbook><sheets/><extLst><ext/></extLst></workbook>"_s,
         u"<workbook><sheets/>"_s + element + u"<extLst><ext/></extLst></workbook>"_s},
        {u"<workbook><sheets/></workbook>"_s, u"<workbook><sheets/>"_s + element + u"</workbook>"_s},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(QString::fromUtf8(forceFullRecalculation(input.toUtf8())), expected) << input.toStdString();
    try {
        // A part without a workbook element must throw. FAIL is reached only if the call returns.
        forceFullRecalculation("<other/>");
        FAIL();
    } catch (const FIAPDossierGeneratorError &error) {
        EXPECT_EQ(error.description(), u"Velorine could not safely patch xl/workbook.xml."_s);
    }
}

TEST(FIAPDossierGenerator, WritesADossierAndLeavesEveryOtherPartUnchanged)
{
    QTemporaryDir folder;
    FIAPDossierFixture fixture;
    FIAPDossierSnapshot snapshot = fixture.validSnapshot();
    // These changes test the sex marks, a blank second address line, an empty region and which
    // statuses Page A prints as awards.
    snapshot.applicant.fiapFormSex = FIAPFormSex::female;
    snapshot.applicant.address2 = u"  "_s;
    snapshot.applicant.region = QString();
    // Of these three statuses only the ribbon appears in Page A's column C: C37 and C39 are
    // checked below to be written empty.
    snapshot.submissionRepresentatives[0].record.entry->setStatusValue(u"Trophy"_s);
    snapshot.submissionRepresentatives[1].record.entry->setStatusValue(u"FIAP Ribbon"_s);
    snapshot.submissionRepresentatives[2].record.entry->setStatusValue(u"HM (Honourable Mention)"_s);

    const QString output = folder.filePath(u"dossier.xlsx"_s);
    // An existing file at the output path must be replaced, neither refused nor appended to.
    QFile old(output);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier file");
    old.close();

    const FIAPDossierGenerationResult result = generate(snapshot, output);
    EXPECT_EQ(result.outputPath, output);
    EXPECT_EQ(result.pageCRowCount, 5);

    ZipError error;
    const auto templateArchive = ZipArchive::openForReading(bundledTemplate(), &error);
    const auto written = ZipArchive::openForReading(output, &error);
    ASSERT_TRUE(written) << error.description().toStdString();
    // Same parts in the same order as the template. Only the four worksheets and workbook.xml may
    // differ in content.
    EXPECT_EQ(written->entryPaths(), templateArchive->entryPaths());
    const QStringList patched = {u"xl/worksheets/sheet1.xml"_s, u"xl/worksheets/sheet2.xml"_s,
                                 u"xl/worksheets/sheet3.xml"_s, u"xl/worksheets/sheet4.xml"_s, u"xl/workbook.xml"_s};
    for (const QString &path : templateArchive->entryPaths()) {
        if (!patched.contains(path)) {
            EXPECT_EQ(written->read(path, &error), templateArchive->read(path, &error)) << path.toStdString();
        }
    }
    // The patched parts are stamped with the generation date, not with the time they were written.
    QFile outputFile(output);
    ASSERT_TRUE(outputFile.open(QIODevice::ReadOnly));
    // rawEntries reads the zip headers directly, so the stored modification time can be compared
    // in whole seconds since the epoch.
    for (const ZipTestSupport::RawEntry &entry : ZipTestSupport::rawEntries(outputFile.readAll())) {
        if (patched.contains(entry.path)) {
            EXPECT_EQ(entry.modificationTime, snapshot.generationDate.toSecsSinceEpoch()) << entry.path.toStdString();
        }
    }

    const QByteArray pageA = written->read(u"xl/worksheets/sheet1.xml"_s, &error).value();
    // Written cells keep their template style index s. Texts become inline strings and numbers
    // become plain values.
    EXPECT_EQ(cell(pageA, u"B8"_s), u"<c r=\"B8\" s=\"4\" t=\"inlineStr\"><is><t>AFIAP</t></is></c>"_s);
    EXPECT_EQ(cell(pageA, u"D8"_s), u"<c r=\"D8\" s=\"4\"><v>2026</v></c>"_s);
    // 46095 is the serial day of the fixture's generation date: 46023 for the first day of that
    // year, as in SerialDayNumber, plus 72 days (31 for January, 28 for February and 13 more).
    EXPECT_EQ(cell(pageA, u"F10"_s), u"<c r=\"F10\" s=\"10\"><v>46095</v></c>"_s);
    EXPECT_EQ(cell(pageA, u"E12"_s), u"<c r=\"E12\" s=\"4\" t=\"inlineStr\"><is><t>826</t></is></c>"_s);
    // With the female sex, the Yes mark goes to F21 and F20 is written as an empty text. The Calc
    // test shows the male case marking row 20.
    EXPECT_EQ(cell(pageA, u"F20"_s), u"<c r=\"F20\" s=\"5\" t=\"inlineStr\"><is><t></t></is></c>"_s);
    EXPECT_EQ(cell(pageA, u"F21"_s), u"<c r=\"F21\" s=\"5\" t=\"inlineStr\"><is><t>Yes</t></is></c>"_s);
    // B20 keeps its formula and gains a cached string value, so a reader that does not recalculate
    // still shows the joined name.
    EXPECT_TRUE(cell(pageA, u"B20"_s).contains(u"t=\"str\"><f>TRIM(E23&amp;\" \"&amp;B23)</f><v>Ana Maria Doe</v>"_s))
        << cell(pageA, u"B20"_s).toStdString();
    // The blank address2 and the empty region leave no gap: B27 holds the first line, and B28
    // joins the postcode and the city.
    EXPECT_TRUE(cell(pageA, u"B27"_s).contains(u"<t>1 High Street</t>"_s));
    EXPECT_TRUE(cell(pageA, u"B28"_s).contains(u"<t>YO1 1AA York</t>"_s));
    EXPECT_TRUE(cell(pageA, u"C37"_s).contains(u"<t></t>"_s));
    EXPECT_TRUE(cell(pageA, u"C38"_s).contains(u"<t>FIAP Ribbon</t>"_s));
    EXPECT_TRUE(cell(pageA, u"C39"_s).contains(u"<t></t>"_s));
    // Works fill rows 37 to 41 in snapshot order, so row 41 holds the fifth work with its record's
    // reference and country.
    EXPECT_TRUE(cell(pageA, u"A41"_s).contains(u"<t>Work 4</t>"_s));
    EXPECT_TRUE(cell(pageA, u"E41"_s).contains(u"<t>2025/012</t>"_s));
    EXPECT_TRUE(cell(pageA, u"F41"_s).contains(u"<t>England</t>"_s));

    // Page B and the next sheet repeat the name in C7, with the same cached value as B20.
    for (const QString &sheet : {u"xl/worksheets/sheet2.xml"_s, u"xl/worksheets/sheet3.xml"_s}) {
        EXPECT_TRUE(cell(written->read(sheet, &error).value(), u"C7"_s).contains(u"<v>Ana Maria Doe</v>"_s))
            << sheet.toStdString();
    }
    EXPECT_TRUE(written->read(u"xl/workbook.xml"_s, &error)
                    ->contains("<calcPr calcId=\"191028\" calcMode=\"auto\" fullCalcOnLoad=\"1\" forceFullCalc=\"1\"/>"));
}

// A row's opening tag in a worksheet part.
QString rowTag(const QByteArray &part, int row)
{
    // The closing quote after the number stops a request for row 1 from matching row 13. The
    // function returns an empty string when the row is absent.
    const QRegularExpression tag(u"<row r=\"%1\"[^>]*>"_s.arg(row));
    return tag.match(QString::fromUtf8(part)).captured();
}

// The written rows are as tall as their wrapped texts need, as the workbook's own styles say which
// cells wrap: with the bundled template, with a workbook whose row is taller already, and with
// one whose styles part is missing.
TEST(FIAPDossierGenerator, RowsGrowToHoldTheirTexts)
{
    QTemporaryDir folder;
    FIAPDossierFixture fixture;
    FIAPDossierSnapshot snapshot = fixture.validSnapshot();
    snapshot.applicant.address1 =
        u"Flat 12, The Old Mill Buildings, 147 Riverside Embankment Road, Little Snoring by "
        u"the Marsh, Kings Lynn and West Norfolk"_s;
    // "Long" goes onto row 13 before the works "Work 0" to "Work 4" on rows 14 to 18.
    snapshot.evidenceRecords.append(
        fixture.record(u"L"_s, u"Long"_s, u"Northern Lights International Exhibition of Photography 2024"_s,
                       u"Bosnia and Herzegovina"_s));
    const QString output = folder.filePath(u"out.xlsx"_s);
    generate(snapshot, output);
    // The anchors require the whole tag to be exactly r, ht and customHeight, which is the form
    // that a raised row takes.
    const QRegularExpression raised(u"^<row r=\"\\d+\" ht=\"(\\d+)\" customHeight=\"1\">$"_s);
    const QByteArray pageC = entry(output, u"xl/worksheets/sheet4.xml"_s);
    const QRegularExpressionMatch row13 = raised.match(rowTag(pageC, 13));
    ASSERT_TRUE(row13.hasMatch()) << rowTag(pageC, 13).toStdString();
    // The long salon name must wrap to at least 33 points. This is a lower bound only, since the
    // exact height depends on the measured text.
    EXPECT_GE(row13.captured(1).toInt(), 33);
    // Row 14 holds a short title and keeps its template tag, because the raise applies only to
    // rows whose text needs it.
    EXPECT_EQ(rowTag(pageC, 14), u"<row r=\"14\">"_s);
    const QByteArray pageA = entry(output, u"xl/worksheets/sheet1.xml"_s);
    EXPECT_TRUE(raised.match(rowTag(pageA, 27)).hasMatch()) << rowTag(pageA, 27).toStdString();
    // Page A's row 27 grows for the long address1, while row 28, with its short postcode and city,
    // stays as in the template.
    EXPECT_EQ(rowTag(pageA, 28), u"<row r=\"28\">"_s);

    // Row 13 is already taller than its text needs, so the generator must keep the larger height
    // instead of lowering it.
    const QString taller = templateVariant(folder, u"xl/worksheets/sheet4.xml"_s, [](QByteArray part) {
        return part.replace("<row r=\"13\">", "<row r=\"13\" ht=\"90\" customHeight=\"1\">");
    });
    generateFromTemplate(snapshot, taller, output);
    EXPECT_EQ(rowTag(entry(output, u"xl/worksheets/sheet4.xml"_s), 13),
              u"<row r=\"13\" ht=\"90\" customHeight=\"1\">"_s);

    // Without styles.xml, no cell is known to wrap, so no row is raised and row 13 keeps its
    // template tag.
    const QString withoutStyles = templateVariant(folder, u"xl/styles.xml"_s, nullptr);
    generateFromTemplate(snapshot, withoutStyles, output);
    EXPECT_EQ(rowTag(entry(output, u"xl/worksheets/sheet4.xml"_s), 13), u"<row r=\"13\">"_s);
}

// The name that Page A's B20 joins from the given names (E23) and the surname (B23), and that the
// other sheets' C7 show, is what both are cut to: within what a cell holds, whole in the narrowest
// of those cells at the tallest row, each part as long as the other allows; and each of those rows
// is as tall as the name needs.
TEST(FIAPDossierGenerator, TheJoinedNameShowsWholeInEveryCellThatShowsIt)
{
    QTemporaryDir folder;
    FIAPDossierFixture fixture;
    // A cut text ends in this single character.
    const QString ellipsis(QChar(0x2026));
    const struct {
        const char *what;
        QString givenNames;
        QString surname;
        bool givenCut;
        bool surnameCut;
    } cases[] = {
        {"two names of 32,768 characters", QString(32768, u'G'), QString(32768, u'S'), true, true},
        {"a short given name and a long surname", u"Ana"_s, QString(32768, u'S'), false, true},
        {"long given names and a short surname", u"Given "_s.repeated(3000), u"Doe"_s, true, false},
        {"names that fit", u"Ana Maria"_s, u"Doe"_s, false, false},
    };
    // Matches either an inline string's t or a cached formula value v, so one pattern reads both
    // plain cells and B20.
    static const QRegularExpression text(u"<(?:t|v)>([^<]*)</(?:t|v)>"_s);
    const QString output = folder.filePath(u"dossier.xlsx"_s);
    for (const auto &c : cases) {
        FIAPDossierSnapshot snapshot = fixture.validSnapshot();
        snapshot.applicant.givenNames = c.givenNames;
        snapshot.applicant.surname = c.surname;
        generate(snapshot, output);
        const QByteArray pageA = entry(output, u"xl/worksheets/sheet1.xml"_s);
        const QString given = text.match(cell(pageA, u"E23"_s)).captured(1);
        const QString surname = text.match(cell(pageA, u"B23"_s)).captured(1);
        const QString name = text.match(cell(pageA, u"B20"_s)).captured(1);
        // The name equals the two written parts joined with a space and trimmed, as TRIM computes
        // it, so the cached value and a recalculation agree.
        EXPECT_EQ(name, QStringList({given, surname}).join(u' ').trimmed()) << c.what;
        // 32767 is the most that these tests allow in one cell.
        EXPECT_LE(name.size(), 32767) << c.what;
        EXPECT_EQ(given.endsWith(ellipsis), c.givenCut) << c.what;
        EXPECT_EQ(surname.endsWith(ellipsis), c.surnameCut) << c.what;
        if (!c.givenCut) {
            EXPECT_EQ(given, c.givenNames) << c.what;
        }
        if (c.givenCut && c.surnameCut) {
            // When both parts are too long, each gets the same length.
            EXPECT_EQ(given.size(), surname.size()) << c.what;
        }
        if (!c.givenCut && c.surnameCut) {
            // A short given name is kept whole, and the surname takes the room left, ending more
            // than 50 characters longer.
            EXPECT_GT(surname.size(), given.size() + 50) << c.what << ": the surname takes what is left";
        }
        if (!c.surnameCut) {
            EXPECT_EQ(surname, c.surname) << c.what;
        }
        for (const QString &sheet : {u"xl/worksheets/sheet2.xml"_s, u"xl/worksheets/sheet3.xml"_s})
            EXPECT_EQ(text.match(cell(entry(output, sheet), u"C7"_s)).captured(1), name) << c.what;
        if (c.givenCut || c.surnameCut) {
            // The narrowest cell that shows the name, Page C's C7, has a row as tall as it needs.
            const QRegularExpressionMatch row7 =
                QRegularExpression(u"ht=\"([\\d.]+)\""_s)
                    .match(rowTag(entry(output, u"xl/worksheets/sheet4.xml"_s), 7));
            ASSERT_TRUE(row7.hasMatch()) << c.what;
            EXPECT_GT(row7.captured(1).toDouble(), 300) << c.what;
            EXPECT_LE(row7.captured(1).toDouble(), 409) << c.what;
        }
    }
}

// Whatever cells Page A's formula joins, those texts and no others are cut, each to the same length,
// so that the result it recomputes holds within a cell; in cells that do not wrap (the default
// styles) the limit of a cell is all that binds.
TEST(FIAPDossierGenerator, TheTextsAFormulaJoinsAreCutToWhatACellHolds)
{
    const qsizetype limit = 32767;
    const QString ellipsis(QChar(0x2026));
    const QString original = u"TRIM(E23&amp;\" \"&amp;B23)"_s;
    const struct {
        const char *what;
        QString formula;
        QStringList joined; // the cells it joins, in order, with one space between
    } cases[] = {
        {"the template's own formula", original, {u"E23"_s, u"B23"_s}},
        {"nationality and email", u"TRIM(B25&amp;\" \"&amp;B29)"_s, {u"B25"_s, u"B29"_s}},
        {"three cells, absolute",
         u"TRIM($E$23&amp;\" \"&amp;$B$23&amp;\" \"&amp;B25)"_s,
         {u"E23"_s, u"B23"_s, u"B25"_s}},
        {"one cell", u"E23"_s, {u"E23"_s}},
    };
    FIAPDossierFixture fixture;
    FIAPDossierSnapshot snapshot = fixture.validSnapshot();
    // Each field is one character over the limit, so every cell shown here must be cut, whether or
    // not the formula joins it.
    snapshot.applicant.givenNames = QString(limit + 1, u'G');
    snapshot.applicant.surname = QString(limit + 1, u'S');
    snapshot.applicant.nationality = QString(limit + 1, u'N');
    snapshot.applicant.email = QString(limit + 1, u'e') + u"@example.org"_s;
    static const QRegularExpression text(u"<(?:t|v)>([^<]*)</(?:t|v)>"_s);
    const QByteArray part = entry(bundledTemplate(), u"xl/worksheets/sheet1.xml"_s);
    ASSERT_TRUE(part.contains(original.toUtf8()));
    for (const auto &c : cases) {
        QByteArray variant = part;
        // Each case swaps the template's formula for another, so patchPageA must find the cells it
        // joins in the formula it reads rather than assume E23 and B23.
        variant.replace(original.toUtf8(), c.formula.toUtf8());
        const QByteArray pageA = patchPageA(variant, snapshot);
        const QString result = text.match(cell(pageA, u"B20"_s)).captured(1);
        EXPECT_TRUE(cell(pageA, u"B20"_s).contains(u"<f>"_s + c.formula + u"</f>"_s)) << c.what;
        QStringList joined;
        for (const QString &reference : c.joined)
            joined.append(text.match(cell(pageA, reference)).captured(1));
        EXPECT_EQ(result, joined.join(u' ')) << c.what;
        EXPECT_LE(result.size(), limit) << c.what;
        // The ellipses and the joining spaces take a few characters, so the joined result falls no
        // more than 10 below the limit.
        EXPECT_GT(result.size(), limit - 10) << c.what << ": cut no further than the limit needs";
        for (const QString &reference : {u"E23"_s, u"B23"_s, u"B25"_s, u"B29"_s}) {
            const QString written = text.match(cell(pageA, reference)).captured(1);
            EXPECT_TRUE(written.endsWith(ellipsis)) << c.what << " " << reference.toStdString();
            // A joined cell gets (32767+1)/n-1 characters. For two cells that is 16383 each, and
            // 16383·2+1 = 32767 with the space. For three cells it is 10921 each, giving 32765.
            // For one cell it is 32767. A cell that is not joined is cut only to the limit, 32767.
            if (c.joined.contains(reference))
                EXPECT_EQ(written.size(), (limit + 1) / c.joined.size() - 1)
                    << c.what << " " << reference.toStdString();
            else
                EXPECT_EQ(written.size(), limit) << c.what << " " << reference.toStdString();
        }
    }
}

// A formula of another sheet that shows Page A's name together with a further cell has those
// texts cut too: what the dossier writes follows every sheet's formulas.
TEST(FIAPDossierGenerator, FormulasOfEverySheetCutTheTextsTheyJoin)
{
    QTemporaryDir folder;
    FIAPDossierFixture fixture;
    FIAPDossierSnapshot snapshot = fixture.validSnapshot();
    // The words repeat so that the name is cut by Page C's narrow cell but stays far below the
    // cell limit, while the nationality stays short enough to show whole on its own.
    snapshot.applicant.givenNames = u"Given "_s.repeated(400);
    snapshot.applicant.surname = u"Family "_s.repeated(400);
    snapshot.applicant.nationality = u"Nation "_s.repeated(100);
    // The cell references are read across sheets through the quoted sheet names, and the text
    // between them is a literal separator that adds to the joined length.
    const QString formula = u"'Page A'!B20&amp;\" / \"&amp;'Page A'!B25"_s;
    // Only Page B's C7 formula changes, so any difference between the two outputs comes from this
    // one formula.
    const QString variant = templateVariant(folder, u"xl/worksheets/sheet2.xml"_s, [&](QByteArray part) {
        return part.replace("<f>'Page A'!B20</f>", (u"<f>"_s + formula + u"</f>"_s).toUtf8());
    });
    static const QRegularExpression text(u"<(?:t|v)>([^<]*)</(?:t|v)>"_s);
    const QString plain = folder.filePath(u"plain.xlsx"_s);
    const QString joined = folder.filePath(u"joined.xlsx"_s);
    generate(snapshot, plain);
    generateFromTemplate(snapshot, variant, joined);
    const auto written = [&](const QString &dossier, const QString &sheet, const QString &reference) {
        return text.match(cell(entry(dossier, sheet), reference)).captured(1);
    };
    const QString pageA = u"xl/worksheets/sheet1.xml"_s;
    const QString pageB = u"xl/worksheets/sheet2.xml"_s;
    EXPECT_TRUE(cell(entry(joined, pageB), u"C7"_s).contains(u"<f>"_s + formula + u"</f>"_s));
    EXPECT_EQ(written(joined, pageB, u"C7"_s),
              written(joined, pageA, u"B20"_s) + u" / "_s + written(joined, pageA, u"B25"_s));
    // The nationality, which its own cell shows whole, is cut for Page B's formula; the name's parts,
    // cut already for Page C's narrower cell, are cut no less.
    EXPECT_EQ(written(plain, pageA, u"B25"_s), snapshot.applicant.nationality.trimmed());
    EXPECT_TRUE(written(joined, pageA, u"B25"_s).endsWith(QChar(0x2026)));
    EXPECT_LT(written(joined, pageA, u"B25"_s).size(), written(plain, pageA, u"B25"_s).size());
    for (const QString &reference : {u"E23"_s, u"B23"_s}) {
        EXPECT_LE(written(joined, pageA, reference).size(), written(plain, pageA, reference).size())
            << reference.toStdString();
        EXPECT_TRUE(written(joined, pageA, reference).endsWith(QChar(0x2026))) << reference.toStdString();
    }
    // Without the extra formula, Page B's C7 simply repeats B20.
    EXPECT_EQ(written(plain, pageB, u"C7"_s), written(plain, pageA, u"B20"_s));
}

TEST(FIAPDossierGenerator, PageCOrdersImagesByTitleAndResultsBySalon)
{
    FIAPDossierFixture fixture;
    FIAPDossierSnapshot snapshot = fixture.validSnapshot();
    // Two images appear with mixed-case titles and salons, a decomposed umlaut in one country, a
    // record without a salon and a duplicate image id. The order of insertion matches neither
    // sort.
    snapshot.evidenceRecords = {
        fixture.record(u"B"_s, u"BETA"_s, u"Salon B"_s),
        fixture.record(u"A"_s, u"alpha"_s, u"Zagreb"_s, u"Croatia"_s, u"2025/100"_s, u"FIAP Gold Medal"_s),
        fixture.record(u"B"_s, u"BETA"_s, u"salon a"_s, u"Tu\u0308rkiye"_s),
        fixture.recordWithoutSalon(u"B"_s, u"BETA"_s, u"2025/200"_s),
        fixture.record(u"A"_s, u"alpha"_s, u"Athens"_s, u"Greece"_s),
    };
    // Column B numbers distinct images in title order, ignoring case, so alpha is 1 and BETA is 2.
    // Within an image, rows go by salon name ignoring case, and the record without a salon sorts
    // first with an empty name. The decomposed u with diaeresis is written composed, and only the
    // Gold Medal status shows in column G.
    const QList<QStringList> expectedRows = {
        {u"1"_s, u"alpha"_s, u"Athens"_s, u"Greece"_s, u"2025/012"_s, QString()},
        {u"1"_s, u"alpha"_s, u"Zagreb"_s, u"Croatia"_s, u"2025/100"_s, u"FIAP Gold Medal"_s},
        {u"2"_s, u"BETA"_s, QString(), u"England"_s, u"2025/200"_s, QString()},
        {u"2"_s, u"BETA"_s, u"salon a"_s, u"T\u00FCrkiye"_s, u"2025/012"_s, QString()},
        {u"2"_s, u"BETA"_s, u"Salon B"_s, u"England"_s, u"2025/012"_s, QString()},
    };
    // Titles and salons ignore case in the C locale of a server as in British English.
    for (const QLocale &locale : orderingTestLocales()) {
        // Sets the default locale for this scope, so the same ordering must hold under each locale
        // that orderingTestLocales returns.
        const ScopedDefaultLocale scope(locale);
        const QByteArray pageC = patchPageC(entry(bundledTemplate(), u"xl/worksheets/sheet4.xml"_s), snapshot);
        auto text = [&](const QString &reference) {
            static const QRegularExpression content(u"<t>(.*)</t>|<v>(.*)</v>"_s);
            const QRegularExpressionMatch match = content.match(cell(pageC, reference));
            return match.captured(1) + match.captured(2);
        };
        for (int i = 0; i < expectedRows.size(); ++i) {
            QStringList row;
            for (const char *column : {"B", "C", "D", "E", "F", "G"})
                row.append(text(QString::fromLatin1(column) + QString::number(13 + i)));
            EXPECT_EQ(row, expectedRows[i]) << locale.name().toStdString() << " row " << 13 + i;
        }
        // The row after the last record is left as it was.
        EXPECT_EQ(cell(pageC, u"B18"_s), u"<c r=\"B18\" s=\"5\"/>"_s);
    }
}

// The zones lie far east and far west of UTC. A local time five minutes into the year must give
// the same year and serial day in each, so the generator must use the local calendar day and not
// the UTC one.
TEST(FIAPDossierGenerator, GenerationDateUsesTheLocalCalendarDay)
{
    const QByteArray originalZone = qgetenv("TZ");
    for (const char *zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "Europe/London"}) {
        qputenv("TZ", zone);
        // tzset makes the C runtime read the changed TZ, so local-time conversions in this process
        // follow the new zone.
        tzset();
        FIAPDossierFixture fixture;
        FIAPDossierSnapshot snapshot = fixture.validSnapshot();
        // Without a time spec, QDateTime takes this as local time in the zone just set.
        snapshot.generationDate = QDateTime(QDate(2026, 1, 1), QTime(0, 5));
        const QByteArray pageA = patchPageA(entry(bundledTemplate(), u"xl/worksheets/sheet1.xml"_s), snapshot);
        EXPECT_TRUE(cell(pageA, u"D8"_s).contains(u"<v>2026</v>"_s)) << zone;
        EXPECT_TRUE(cell(pageA, u"F10"_s).contains(u"<v>46023</v>"_s)) << zone;
    }
    qputenv("TZ", originalZone);
    tzset();
}

TEST(FIAPDossierGenerator, FailuresWriteNothing)
{
    QTemporaryDir folder;
    FIAPDossierFixture fixture;
    const FIAPDossierSnapshot snapshot = fixture.validSnapshot();
    const QString output = folder.filePath(u"out.xlsx"_s);

    // A null template path stands for a lookup in the resources that found nothing.
    EXPECT_EQ(generationError(snapshot, std::nullopt, output),
              u"The official FIAP Category A workbook template could not be found in the application's resources."_s);

    const QString notZip = folder.filePath(u"plain.xlsx"_s);
    QFile plain(notZip);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("just text");
    plain.close();
    EXPECT_EQ(generationError(snapshot, notZip, output), u"Velorine could not read the official FIAP workbook template."_s);

    const QString withoutSheet2 = templateVariant(folder, u"xl/worksheets/sheet2.xml"_s, nullptr);
    EXPECT_EQ(generationError(snapshot, withoutSheet2, output),
              u"The official FIAP workbook is missing xl/worksheets/sheet2.xml."_s);
    // None of the three failures above creates the output file.
    EXPECT_FALSE(QFile::exists(output));

    // A cell missing from Page A fails and an earlier file at the output stays as it was.
    QFile earlier(output);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    // E12's empty self-closing cell is removed. The generator reports it as missing rather than
    // adding it.
    const QString withoutE12 = templateVariant(folder, u"xl/worksheets/sheet1.xml"_s, [](QByteArray part) {
        return part.replace("<c r=\"E12\" s=\"4\"/>", "");
    });
    EXPECT_EQ(generationError(snapshot, withoutE12, output), u"Velorine could not safely patch cell E12."_s);
    QFile check(output);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("earlier"));
}

TEST(FIAPDossierGenerator, FifteenHundredEvidenceRowsFillPageC)
{
    QTemporaryDir folder;
    FIAPDossierFixture fixture;
    FIAPDossierSnapshot snapshot = fixture.validSnapshot();
    // The loop starts from the fixture's five records, so 1495 are added. Each id from X0 to X299
    // repeats across several salons.
    for (int i = 0; snapshot.evidenceRecords.size() < 1500; ++i) {
        snapshot.evidenceRecords.append(
            fixture.record(u"X%1"_s.arg(i % 300), u"Title %1"_s.arg(i % 300), u"Salon %1"_s.arg(i)));
    }
    const QString output = folder.filePath(u"big.xlsx"_s);
    EXPECT_EQ(generate(snapshot, output).pageCRowCount, 1500);
    const QByteArray pageC = entry(output, u"xl/worksheets/sheet4.xml"_s);
    // The last of the 1500 rows is 13+1500-1 = 1512, and its column G is written as an inline
    // string even when it is empty.
    EXPECT_TRUE(cell(pageC, u"G1512"_s).contains(u"inlineStr"_s));
}

} // namespace

namespace {

// The dossier read back through LibreOffice Calc as its cells show: the patched cells show, the
// date of application as a date, the formulas that carry the applicant's name recalculate, and
// Page C holds the records in order, a salon name that reads like a character code as written.
// Skipped where LibreOffice is not installed.
TEST(FIAPDossierGenerator, CalcReadsTheDossier)
{
    // These tests need a LibreOffice install to convert the dossier, so they skip without one.
    if (LibreOfficeConversion::sofficePath().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QTemporaryDir folder;
    FIAPDossierFixture fixture;
    FIAPDossierSnapshot snapshot = fixture.validSnapshot();
    // The title carries XML special characters. The salon name has the _xHHHH_ escape form, which
    // must be written so that a reader shows it literally.
    snapshot.evidenceRecords.append(fixture.record(u"B"_s, u"beta & <Z\u00FCrich>"_s, u"salon B_x000D_"_s));
    snapshot.evidenceRecords.append(
        fixture.record(u"A"_s, u"Alpha"_s, u"Zagreb"_s, u"Croatia"_s, u"2025/100"_s, u"FIAP Gold Medal"_s));
    // A generation date at the epoch gives 1970 as the year and 01/01/1970 as the date of
    // application.
    snapshot.generationDate = QDateTime(QDate(1970, 1, 1), QTime(12, 0));
    const QString dossier = folder.filePath(u"dossier.xlsx"_s);
    generate(snapshot, dossier);

    const QString csv = folder.filePath(u"csv"_s);
    ASSERT_EQ(LibreOfficeConversion::convertSheetsToCSV(dossier, csv, folder.filePath(u"profile"_s), true), QString());
    const QString pageA = LibreOfficeConversion::sheetCSV(csv, u"dossier"_s, u"Page A"_s);
    EXPECT_TRUE(pageA.contains(u"Distinction applied for,AFIAP,Year,1970,Country,England"_s)) << pageA.toStdString();
    EXPECT_TRUE(pageA.contains(u"Date of application,01/01/1970"_s)) << pageA.toStdString();
    EXPECT_TRUE(pageA.contains(u"Name,Ana Maria Doe,,,Male,Yes"_s)) << pageA.toStdString();
    EXPECT_TRUE(pageA.contains(u"Work 4,,,,2025/012,England"_s)) << pageA.toStdString();
    EXPECT_TRUE(LibreOfficeConversion::sheetCSV(csv, u"dossier"_s, u"Page B"_s).contains(u"Applicant,,Ana Maria Doe"_s));
    const QString pageC = LibreOfficeConversion::sheetCSV(csv, u"dossier"_s, u"Page C"_s);
    // Titles sort ignoring case: Alpha is 1, beta is 2 and the fixture's works follow from 3. The
    // escaped salon name reads back as written.
    EXPECT_TRUE(pageC.contains(u",1,Alpha,Zagreb,Croatia,2025/100,FIAP Gold Medal\n"
                               ",2,beta & <Z\u00FCrich>,salon B_x000D_,England,2025/012,\n"
                               ",3,Work 0,Salon 0,England,2025/012,"_s))
        << pageC.toStdString();
}

// Texts beyond what a cell holds and rows taller than a spreadsheet program accepts, read back
// through LibreOffice: a 40,000-character title and a 5,000-character salon name show what a row of
// 409 points holds and "…", their rows are 409 points tall, and a control character inside a
// literal character code is dropped without making the code live. Skipped where LibreOffice is not
// installed.
TEST(FIAPDossierGenerator, CalcReadsCellsWithinTheirLimits)
{
    if (LibreOfficeConversion::sofficePath().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QTemporaryDir folder;
    FIAPDossierFixture fixture;
    FIAPDossierSnapshot snapshot = fixture.validSnapshot();
    const QString longSalon = u"Northern Lights Salon "_s.repeated(228).left(5000);
    snapshot.evidenceRecords.append(fixture.record(u"A"_s, u"Alpha"_s, longSalon));
    // The title goes beyond the cell limit. The salon name places a control character inside an
    // escape form, and reading back must show the form with that character dropped and still
    // literal.
    snapshot.evidenceRecords.append(fixture.record(u"B"_s, QString(40000, u'B'), u"Ctl_\u0001x000D_end"_s));
    const QString dossier = folder.filePath(u"dossier.xlsx"_s);
    generate(snapshot, dossier);

    const QString csv = folder.filePath(u"csv"_s);
    ASSERT_EQ(LibreOfficeConversion::convertSheetsToCSV(dossier, csv, folder.filePath(u"profile"_s), true),
              QString());
    const QString pageC = LibreOfficeConversion::sheetCSV(csv, u"dossier"_s, u"Page C"_s);
    const QString alpha = pageC.section(u",1,Alpha,"_s, 1).section(u'\n', 0, 0);
    const QString cutSalon = alpha.section(u',', 0, 0);
    EXPECT_TRUE(cutSalon.endsWith(u"\u2026"_s) && longSalon.startsWith(cutSalon.chopped(1)))
        << alpha.left(100).toStdString();
    EXPECT_GT(cutSalon.size(), 100);
    EXPECT_EQ(alpha.section(u',', 1), u"England,2025/012,"_s);
    const QString beta = pageC.section(u",2,"_s, 1).section(u'\n', 0, 0);
    const QString cutTitle = beta.section(u',', 0, 0);
    EXPECT_TRUE(cutTitle.endsWith(u"\u2026"_s) && cutTitle.chopped(1) == QString(cutTitle.size() - 1, u'B'))
        << beta.left(100).toStdString();
    EXPECT_GT(cutTitle.size(), 100);
    EXPECT_EQ(beta.section(u',', 1), u"Ctl_x000D_end,England,2025/012,"_s);

    // Rows are checked in a copy resaved by LibreOffice, so the heights are those that Calc
    // accepted.
    const QString resaved = folder.filePath(u"resaved"_s);
    ASSERT_EQ(LibreOfficeConversion::resaveAsXlsx(dossier, resaved, folder.filePath(u"profile"_s)),
              QString());
    const QMap<qint64, double> heights =
        LibreOfficeConversion::rowHeights(entry(resaved + u"/dossier.xlsx"_s, u"xl/worksheets/sheet4.xml"_s));
    // Row 13 holds the long salon name and row 14 the long title, so both reach near the largest
    // height.
    for (const qint64 row : {13, 14})
        EXPECT_GT(heights.value(row), 389) << "row " << row;
    for (auto height = heights.cbegin(); height != heights.cend(); ++height)
        EXPECT_LE(*height, 409) << "row " << height.key();
}

// The dossier as LibreOffice computes and prints it, with texts of every length a field may hold:
// the name that Page A's formula joins from a given name and a surname of 32,768 characters each
// stays within what a cell holds, and shows as Page A writes it on Pages B, B2 and C; and no word
// of the printout lies over another, whatever the lengths of the applicant's fields and of the
// evidence. Skipped where LibreOffice is not installed.
TEST(FIAPDossierGenerator, CalcComputesAndPrintsLongTextsWithinTheirRows)
{
    if (LibreOfficeConversion::sofficePath().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    // numberedWords builds texts of numbered words. Its PDF words let overlapsOfPages find any two
    // words printed over each other.
    const auto words = numberedWords;
    QTemporaryDir folder;
    FIAPDossierFixture fixture;
    // Both name parts are one character over the limit, so the joined name must be cut on every
    // page that shows it.
    FIAPDossierSnapshot joined = fixture.validSnapshot();
    joined.applicant.givenNames = QString(32768, u'G');
    joined.applicant.surname = QString(32768, u'S');
    // Every applicant field that is printed, and one evidence record, is long, to check that
    // printed rows grow to hold their text.
    FIAPDossierSnapshot wordy = fixture.validSnapshot();
    wordy.applicant.givenNames = words(u"Given"_s, 300);
    wordy.applicant.surname = words(u"Family"_s, 300);
    wordy.applicant.federation = words(u"Federation"_s, 500);
    wordy.applicant.nationality = QString(3000, u'N');
    wordy.applicant.address1 = words(u"Street"_s, 800);
    wordy.applicant.city = words(u"City"_s, 300);
    wordy.applicant.email = QString(2000, u'e') + u"@example.org"_s;
    wordy.evidenceRecords.append(fixture.record(u"A"_s, words(u"Title"_s, 600), words(u"Salon"_s, 1000)));
    wordy.evidenceRecords.append(fixture.record(u"B"_s, u"Heron"_s, u"Lake Salon"_s));
    const QStringList dossiers{folder.filePath(u"joined.xlsx"_s), folder.filePath(u"wordy.xlsx"_s)};
    generate(joined, dossiers[0]);
    generate(wordy, dossiers[1]);

    const QString csv = folder.filePath(u"csv"_s);
    for (const QString &dossier : dossiers)
        ASSERT_EQ(
            LibreOfficeConversion::convertSheetsToCSV(dossier, csv, folder.filePath(u"profile"_s), true),
            QString());
    // The text of the first line that begins with `prefix`, after it and up to the next comma.
    const auto after = [](const QString &sheet, const QString &prefix) {
        for (const QString &line : sheet.split(u'\n')) {
            if (line.startsWith(prefix))
                return line.mid(prefix.size()).section(u',', 0, 0);
        }
        return u"(no line of %1)"_s.arg(prefix);
    };
    for (const QString &name : {u"joined"_s, u"wordy"_s}) {
        const QString pageA = LibreOfficeConversion::sheetCSV(csv, name, u"Page A"_s);
        const QString applicant = after(pageA, u"Name,"_s);
        const QString surname = after(pageA, u"Surname,"_s);
        // Unlike after, this search does not need the label at the start of a line.
        const QString givenNames = pageA.section(u"Given name(s),"_s, 1).section(u',', 0, 0);
        EXPECT_EQ(applicant, givenNames + u' ' + surname) << name.toStdString();
        EXPECT_LE(applicant.size(), 32767) << name.toStdString();
        EXPECT_TRUE(givenNames.endsWith(u"\u2026"_s) && surname.endsWith(u"\u2026"_s)) << name.toStdString();
        EXPECT_GT(applicant.size(), 100) << name.toStdString();
        for (const QString &page : {u"Page B"_s, u"Page B2"_s})
            EXPECT_EQ(after(LibreOfficeConversion::sheetCSV(csv, name, page), u"Applicant,,"_s), applicant)
                << name.toStdString() << " " << page.toStdString();
        // Page C's line starts with an empty first column, so the prefix begins with a comma.
        EXPECT_EQ(after(LibreOfficeConversion::sheetCSV(csv, name, u"Page C"_s), u",Applicant,"_s), applicant)
            << name.toStdString();
    }

    ASSERT_EQ(LibreOfficeConversion::convertAllToPDF(dossiers, folder.path(), folder.filePath(u"profile"_s)),
              QString());
    for (const QString &name : {u"joined"_s, u"wordy"_s}) {
        const QList<QList<Word>> pages = pageWords(folder.filePath(name + u".pdf"_s));
        ASSERT_FALSE(pages.isEmpty()) << name.toStdString();
        const QStringList overlaps = overlapsOfPages(pages);
        // Heron is the record after the long one, so finding it shows that later evidence still
        // prints.
        const bool printedHeron = std::any_of(pages.cbegin(), pages.cend(), [](const QList<Word> &page) {
            return !phraseBox(page, u"Heron"_s).isNull();
        });
        EXPECT_TRUE(overlaps.isEmpty())
            << name.toStdString() << ": " << overlaps.size() << " overlapping words, such as "
            << overlaps.mid(0, 5).join(u"; "_s).toStdString();
        if (name == u"wordy") {
            EXPECT_TRUE(printedHeron);
        }
    }
}

} // namespace
