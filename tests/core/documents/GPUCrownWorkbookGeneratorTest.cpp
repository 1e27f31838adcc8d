/*
 * Tests the GPU crown workbook generator by building a sample snapshot of an applicant and
 * evidence records, then checking what packageParts and generate produce. The fixed parts are
 * compared byte for byte with fixture files, some worksheet markup is searched for exact XML, and
 * cells are read back through XLSXWorkbookReader. sampleSnapshot feeds most tests. writtenWorkbook
 * zips the parts in memory, and cellsOf and shown then read one sheet back by cell reference. The
 * file tests write into temporary folders and expect generate to return nullopt on success and an
 * error otherwise. After a failed write, the earlier file must still be there unchanged.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

#include "documents/GPUCrownWorkbookGenerator.h"
#include "formats/XLSXWorkbookReader.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestSupport.h"
#include "support/ZipTestSupport.h"

using namespace Qt::Literals::StringLiterals;
using namespace GPUCrownWorkbookGenerator;

namespace {

// The thirteen part paths in the order the package must list them; compared both with the order
// packageParts returns and with the entry order inside the written zip file.
const QStringList partPaths{u"[Content_Types].xml"_s,      u"_rels/.rels"_s,
                            u"docProps/core.xml"_s,        u"docProps/app.xml"_s,
                            u"xl/workbook.xml"_s,          u"xl/_rels/workbook.xml.rels"_s,
                            u"xl/styles.xml"_s,            u"xl/worksheets/sheet1.xml"_s,
                            u"xl/worksheets/sheet2.xml"_s, u"xl/worksheets/sheet3.xml"_s,
                            u"xl/worksheets/sheet4.xml"_s, u"xl/worksheets/sheet5.xml"_s,
                            u"xl/worksheets/sheet6.xml"_s};

// Builds a time in the Europe/London zone, at noon unless an hour is given. For 1 March 2026
// London is on GMT, so noon there is 12:00 UTC.
QDateTime londonTime(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone("Europe/London"));
}

// Braced initialisation fills the record's fields in declaration order, with the country fixed to
// Switzerland. The lower and top markers default to null strings, and the tests below show a blank
// marker writes no cell.
GPUCrownEvidenceRecord record(const QString &title, const QString &salon, qint64 year, const QString &patronage,
                              const QString &lower = QString(), const QString &top = QString())
{
    return {title, salon, year, u"Switzerland"_s, patronage, lower, top};
}

GPUCrownWorkbookSnapshot sampleSnapshot()
{
    GPUCrownWorkbookSnapshot snapshot;
    auto &applicant = snapshot.applicant;
    applicant.fullName = u"Ann Marie Smith"_s;
    applicant.surname = u"Smith"_s;
    applicant.givenNames = u"Ann Marie"_s;
    applicant.sex = u"Female"_s;
    applicant.dateOfBirth = u"02/03/1970"_s;
    applicant.country = u"Wales"_s;
    // The whitespace-only and null lines are dropped, while " Cardiff " keeps its spaces, so page
    // A's B30 reads "1 High St,  Cardiff , CF1 1AA, Wales" with two spaces after the first comma.
    applicant.addressLines = {u"1 High St"_s, u"   "_s, QString(), u" Cardiff "_s, u"CF1 1AA"_s, u"Wales"_s};
    applicant.email = u"ann@example.org"_s;
    applicant.phoneNumber = u"+44 29 0000"_s;
    applicant.gpuMemberID = u"GPU-123"_s;
    applicant.isGPUMember = true;
    // A held crown 3 with this award date is what check-list B9 and page A B34 show as "GPU Crown
    // 3, awarded 09/07/2024".
    applicant.formallyHeldCrown = GPULevel::crown3;
    applicant.formallyHeldCrownAwardDate = londonTime(2024, 7, 9);
    applicant.otherDistinctions = u"AFIAP LRPS"_s;
    snapshot.requestedCrown = GPULevel::crown4;
    snapshot.applicationDate = londonTime(2026, 3, 1);
    // These five records land on rows 17 to 21 of sheet3 in the order listed here, as the row
    // checks below show. The first checks XML escaping, and the third, fourth and fifth check a
    // blank lower marker, a lower marker and a top marker after a blank lower marker.
    snapshot.notGPURecords = {
        record(u"Salt & <Pepper>"_s, u"Z\u00FCrich Salon"_s, 2024, u"NOT GPU"_s),
        record(u"Dawn"_s, u"Bern Circuit"_s, 2024, u"NOT GPU"_s),
        record(u"Dusk"_s, u"Bern Circuit"_s, 2025, u"NOT GPU"_s, u"  \n"_s),
        record(u"Heron"_s, u"Bern Circuit"_s, 2025, u"NOT GPU"_s, u"HM (Honourable Mention)"_s),
        record(u"Owl"_s, u"Geneva Open"_s, 2025, u"NOT GPU"_s, u"   "_s, u"FIAP Gold Medal"_s),
    };
    // The second record's patronage is whitespace only and is written as it stands: GPU sheet E18
    // reads two spaces.
    snapshot.gpuRecords = {
        record(u"Fox"_s, u"Lugano GPU"_s, 2025, u"L2025/1"_s),
        record(u"Lynx"_s, u"Lugano GPU"_s, 2025, u"  "_s),
    };
    return snapshot;
}

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty array, so a missing fixture or output fails the
    // comparison instead of aborting the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray golden(const QString &name)
{
    // VELORINE_FIXTURES_DIR is a string literal, joined at compile time with the fixture folder
    // name.
    return fileContent(QStringLiteral(VELORINE_FIXTURES_DIR "/gpu-workbook/") + name);
}

QByteArray partContent(const QList<ZipEntryData> &parts, const QString &path)
{
    for (const auto &part : parts) {
        if (part.path == path)
            return part.data;
    }
    // A missing part is a non-fatal failure; the empty result lets the remaining expectations
    // still run.
    ADD_FAILURE() << "no part " << path.toStdString();
    return {};
}

// The cells of one worksheet of the package, read back with the workbook reader, by reference.
QHash<QString, XLSXWorksheetCell> cellsOf(const QByteArray &archive, int sheet)
{
    QHash<QString, XLSXWorksheetCell> cells;
    XLSXReaderError error;
    auto reader = XLSXWorkbookReader::open(archive, u"GPU.xlsx"_s, &error);
    EXPECT_TRUE(reader) << error.description().toStdString();
    // On a failed open the map stays empty, so every later lookup through shown gives "(absent)".
    if (!reader)
        return cells;
    const auto parsed = reader->parseWorksheet(u"xl/worksheets/sheet%1.xml"_s.arg(sheet), &error);
    EXPECT_TRUE(parsed.has_value()) << error.description().toStdString();
    // A parse failure falls back to an empty worksheet, so no cells are inserted and the error is
    // already reported above.
    for (const auto &row : parsed.value_or(XLSXWorksheet()).rows) {
        for (const auto &cell : row.cells)
            cells.insert(cell.reference(), cell);
    }
    return cells;
}

// What a cell shows as text: its inline string, its number or its formula.
QString shown(const QHash<QString, XLSXWorksheetCell> &cells, const QString &reference)
{
    // "(absent)" marks a cell that was not written at all, unlike "(empty)", a written cell with
    // no string, number or formula.
    if (!cells.contains(reference))
        return u"(absent)"_s;
    const XLSXWorksheetCell &cell = cells.value(reference);
    // The inline string wins over the value, which wins over the formula. An empty inline string
    // therefore gives an empty QString, which is how B6 and similar cells compare equal to
    // QString().
    return cell.inlineString.value_or(cell.value.value_or(cell.formula.value_or(u"(empty)"_s)));
}

QByteArray writtenWorkbook(const GPUCrownWorkbookSnapshot &snapshot)
{
    ZipError error;
    // On a zip error the result is an empty array, which makes cellsOf fail to open it and report
    // why.
    return ZipArchive::createArchiveData(packageParts(snapshot), &error).value_or(QByteArray());
}

TEST(GPUCrownWorkbookGeneratorTest, DerivedTexts)
{
    // No date at all gives an empty text.
    EXPECT_EQ(formattedDate(std::nullopt), QString());
    // Dates are given in the local time zone (here London, one hour ahead in summer).
    EXPECT_EQ(formattedDate(QDateTime(QDate(2025, 6, 30), QTime(23, 30), Qt::UTC)), u"01/07/2025"_s);
    EXPECT_EQ(formattedDate(londonTime(2026, 1, 5)), u"05/01/2026"_s);

    // With no crown held the award date is ignored.
    EXPECT_EQ(formalCrownText(GPULevel::noCrown, londonTime(2024, 7, 9)), u"None"_s);
    EXPECT_EQ(formalCrownText(GPULevel::crown3, londonTime(2024, 7, 9)), u"GPU Crown 3, awarded 09/07/2024"_s);
    EXPECT_EQ(formalCrownText(GPULevel::crown3, std::nullopt), u"GPU Crown 3"_s);
    // noCrown and crown1 both give "1", so the requested digit never reads 0.
    EXPECT_EQ(requestedCrownDigit(GPULevel::noCrown), u"1"_s);
    EXPECT_EQ(requestedCrownDigit(GPULevel::crown1), u"1"_s);
    EXPECT_EQ(requestedCrownDigit(GPULevel::crown5), u"5"_s);

    const struct {
        const char *sex;
        const char *male;
        const char *female;
    } markers[] = {{"Male", "X", ""}, {"Female", "", "X"}, {"Not specified", "", ""}, {"MALE", "X", ""},
                   {"female", "", "X"}, {"", "", ""}};
    for (const auto &m : markers) {
        EXPECT_EQ(maleMarker(QString::fromUtf8(m.sex)), QString::fromUtf8(m.male)) << m.sex;
        EXPECT_EQ(femaleMarker(QString::fromUtf8(m.sex)), QString::fromUtf8(m.female)) << m.sex;
    }

    // Blank and null lines are skipped; the others are joined with ", " as they stand, untrimmed.
    EXPECT_EQ(addressText({u"1 High St"_s, u"   "_s, QString(), u" Cardiff "_s}), u"1 High St,  Cardiff "_s);
    // A list of only whitespace and null lines gives an empty address.
    EXPECT_EQ(addressText({u"\n"_s, QString()}), QString());
}

TEST(GPUCrownWorkbookGeneratorTest, PackageHasThirteenPartsInOrderWithTheFixedPartsVerbatim)
{
    const auto parts = packageParts(sampleSnapshot());
    QStringList paths;
    for (const auto &part : parts)
        paths.append(part.path);
    // The order matters as well as the set of names.
    EXPECT_EQ(paths, partPaths);
    EXPECT_EQ(partContent(parts, u"[Content_Types].xml"_s), golden(u"content-types.xml"_s));
    EXPECT_EQ(partContent(parts, u"_rels/.rels"_s), golden(u"package-rels.xml"_s));
    EXPECT_EQ(partContent(parts, u"docProps/app.xml"_s), golden(u"app.xml"_s));
    EXPECT_EQ(partContent(parts, u"xl/workbook.xml"_s), golden(u"workbook.xml"_s));
    EXPECT_EQ(partContent(parts, u"xl/_rels/workbook.xml.rels"_s), golden(u"workbook-rels.xml"_s));
    EXPECT_EQ(partContent(parts, u"xl/styles.xml"_s), golden(u"styles.xml"_s));
    EXPECT_EQ(partContent(parts, u"xl/worksheets/sheet5.xml"_s), golden(u"sheet5-score.xml"_s));

    // The core properties carry one time stamp, the application date, for creation and
    // modification.
    const QByteArray core = partContent(parts, u"docProps/core.xml"_s);
    // The core properties must equal what corePropertiesXML builds from the same application date.
    EXPECT_EQ(core, corePropertiesXML(sampleSnapshot().applicationDate));
    // 1 March is in winter, so noon London time is written as 12:00:00Z.
    EXPECT_TRUE(core.contains("<dcterms:created xsi:type=\"dcterms:W3CDTF\">2026-03-01T12:00:00Z</dcterms:created>"));
}

TEST(GPUCrownWorkbookGeneratorTest, CheckListAndPageAShowTheApplicant)
{
    GPUCrownWorkbookSnapshot snapshot = sampleSnapshot();
    const QByteArray archive = writtenWorkbook(snapshot);
    const auto checkList = cellsOf(archive, 1);
    const std::pair<const char *, QString> checkListCells[] = {
        {"A1", u"GPU Crown Application - Check-List & rules"_s},
        {"B3", u"Ann Marie Smith"_s},
        {"B4", u"Yes"_s},
        {"B5", u"GPU-123"_s},
        {"B6", QString()},
        {"B8", u"4"_s},
        {"B9", u"GPU Crown 3, awarded 09/07/2024"_s},
        {"B21", u"4"_s},
        {"B24", u"8"_s},
        {"A15", u"Each qualifying accepted salon entry appears as one evidence row, sorted by year, salon and image "
                u"title."_s},
        {"A26", u"Generated"_s},
        {"B26", u"01/03/2026"_s},
    };
    // Each failing expectation names its cell reference.
    for (const auto &[reference, text] : checkListCells)
        EXPECT_EQ(shown(checkList, QString::fromLatin1(reference)), text) << reference;

    const auto pageA = cellsOf(archive, 2);
    const std::pair<const char *, QString> pageACells[] = {
        {"D1", u"GPU Crown Application"_s},
        {"F9", u"4"_s},
        {"F10", QString()},
        {"E15", u"2026"_s},
        {"G15", u"01/03/2026"_s},
        {"B21", u"Ann Marie Smith"_s},
        {"F21", QString()},
        {"F22", u"X"_s},
        {"B24", u"Smith"_s},
        {"F24", u"Ann Marie"_s},
        {"B27", u"Wales"_s},
        {"G27", u"02/03/1970"_s},
        {"B30", u"1 High St,  Cardiff , CF1 1AA, Wales"_s},
        {"B31", u"ann@example.org"_s},
        {"B32", u"+44 29 0000"_s},
        {"B34", u"GPU Crown 3, awarded 09/07/2024"_s},
        {"B35", u"AFIAP LRPS"_s},
        {"B37", QString()},
        {"E37", QString()},
        {"B39", u"GPU-123"_s},
        {"B40", QString()},
    };
    for (const auto &[reference, text] : pageACells)
        EXPECT_EQ(shown(pageA, QString::fromLatin1(reference)), text) << reference;
    // The application year is written as a number cell, not as text.
    EXPECT_EQ(pageA.value(u"E15"_s).type, u"n"_s);
    // G30 carries style 4 with no text; the address in B30 sits beside it.
    EXPECT_EQ(pageA.value(u"G30"_s).style, u"4"_s);

    // An absent membership date is an empty inline string, not a blank cell.
    const QString sheet1 = QString::fromUtf8(partContent(packageParts(snapshot), u"xl/worksheets/sheet1.xml"_s));
    EXPECT_TRUE(sheet1.contains(u"<c r=\"B6\" t=\"inlineStr\" s=\"4\"><is><t></t></is></c>"_s));

    // No crown held, no crown requested yet.
    snapshot.applicant.formallyHeldCrown = GPULevel::noCrown;
    snapshot.requestedCrown = GPULevel::noCrown;
    snapshot.applicant.isGPUMember = false;
    snapshot.applicant.sex = u"Male"_s;
    const QByteArray second = writtenWorkbook(snapshot);
    const auto checkList2 = cellsOf(second, 1);
    const auto pageA2 = cellsOf(second, 2);
    EXPECT_EQ(shown(checkList2, u"B4"_s), u"No"_s);
    // A requested noCrown still shows "1", as requestedCrownDigit does.
    EXPECT_EQ(shown(checkList2, u"B8"_s), u"1"_s);
    EXPECT_EQ(shown(checkList2, u"B9"_s), u"None"_s);
    EXPECT_EQ(shown(pageA2, u"F9"_s), u"1"_s);
    EXPECT_EQ(shown(pageA2, u"B34"_s), u"None"_s);
    // Changing the sex to Male moves the X from F22 to F21.
    EXPECT_EQ(shown(pageA2, u"F21"_s), u"X"_s);
    EXPECT_EQ(shown(pageA2, u"F22"_s), QString());
}

TEST(GPUCrownWorkbookGeneratorTest, EvidenceRowsFollowTheRecords)
{
    const auto parts = packageParts(sampleSnapshot());
    const QString notGPU = QString::fromUtf8(partContent(parts, u"xl/worksheets/sheet3.xml"_s));
    // Row 17 is the first evidence row. Text cells are escaped inline strings, the year is a bare
    // number with no type attribute, and the patronage cell takes style 5 instead of the row's
    // style 9.
    EXPECT_TRUE(notGPU.contains(u"<row r=\"17\" ht=\"18.0\" customHeight=\"1\"><c r=\"A17\" t=\"inlineStr\" "
                                u"s=\"9\"><is><t>Salt &amp; &lt;Pepper&gt;</t></is></c>"
                                u"<c r=\"B17\" t=\"inlineStr\" s=\"9\"><is><t>Z\u00FCrich "
                                u"Salon</t></is></c><c r=\"C17\" s=\"9\"><v>2024</v></c>"
                                u"<c r=\"D17\" t=\"inlineStr\" s=\"9\"><is><t>Switzerland</t></is></c>"
                                u"<c r=\"E17\" t=\"inlineStr\" s=\"5\"><is><t>NOT GPU</t></is></c></row>"_s));
    // A blank lower marker writes no F cell; the top marker lands in G.
    EXPECT_TRUE(notGPU.contains(u"<c r=\"E21\" t=\"inlineStr\" s=\"5\"><is><t>NOT GPU</t></is></c>"
                                u"<c r=\"G21\" t=\"inlineStr\" s=\"5\"><is><t>FIAP Gold Medal</t></is></c></row>"_s));
    // Heron on row 20 has only a lower marker, so its row ends with the F cell.
    EXPECT_TRUE(notGPU.contains(u"<c r=\"F20\" t=\"inlineStr\" s=\"5\"><is><t>HM (Honourable Mention)</t></is></c></row>"_s));
    // Dusk on row 19 has a whitespace-only lower marker, so its row ends after E.
    EXPECT_TRUE(notGPU.contains(u"<c r=\"E19\" t=\"inlineStr\" s=\"5\"><is><t>NOT GPU</t></is></c></row>"_s));
    // Five records fill rows 17 to 21, so no row 22 exists.
    EXPECT_FALSE(notGPU.contains(u"<row r=\"22\""_s));
    // The frozen pane keeps header rows 1 to 16 in view while the evidence rows scroll.
    EXPECT_TRUE(notGPU.contains(u"<pane ySplit=\"16\" topLeftCell=\"A17\" activePane=\"bottomLeft\" state=\"frozen\"/>"_s));

    const auto gpu = cellsOf(writtenWorkbook(sampleSnapshot()), 4);
    EXPECT_EQ(shown(gpu, u"A1"_s), u"GPU Patronage salons"_s);
    EXPECT_EQ(shown(gpu, u"E16"_s), u"NUMBER GPU Patronage"_s);
    EXPECT_EQ(shown(gpu, u"E17"_s), u"L2025/1"_s);
    EXPECT_EQ(shown(gpu, u"E18"_s), u"  "_s);
    EXPECT_EQ(gpu.value(u"C18"_s).value, u"2025"_s);
    // Two GPU records fill rows 17 and 18 only.
    EXPECT_FALSE(gpu.contains(u"A19"_s));

    // Without records each evidence sheet ends with its header row.
    GPUCrownWorkbookSnapshot empty = sampleSnapshot();
    empty.notGPURecords.clear();
    empty.gpuRecords.clear();
    const auto emptyParts = packageParts(empty);
    // With no records the NOT-GPU sheet must equal its fixture exactly.
    EXPECT_EQ(partContent(emptyParts, u"xl/worksheets/sheet3.xml"_s), golden(u"sheet3-not-gpu-empty.xml"_s));
    // The GPU sheet's data must end with a row, and that row must not be row 17.
    EXPECT_TRUE(partContent(emptyParts, u"xl/worksheets/sheet4.xml"_s).contains("</row>\n  </sheetData>"));
    EXPECT_FALSE(partContent(emptyParts, u"xl/worksheets/sheet4.xml"_s).contains("<row r=\"17\""));
}

// Texts keep the widths of their columns and wrap in them: a row grows to hold a long salon name
// or country, and the applicant page's long labels and address get rows of their height.
TEST(GPUCrownWorkbookGeneratorTest, RowsGrowToHoldLongTexts)
{
    GPUCrownWorkbookSnapshot snapshot = sampleSnapshot();
    snapshot.notGPURecords.append(record(
        u"Heron"_s, u"Northern Lights International Exhibition of Photography 2024"_s, 2024, u"NOT GPU"_s));
    // The appended record is the sixth, so it lands on row 22.
    snapshot.notGPURecords.last().country = u"Bosnia and Herzegovina"_s;
    // A 100-character text with a space at index 9, so it has one place to break before its long
    // second word.
    snapshot.applicant.addressLines = {QString(100, u'x').replace(9, 1, u' ')};
    const auto parts = packageParts(snapshot);
    const QString notGPU = QString::fromUtf8(partContent(parts, u"xl/worksheets/sheet3.xml"_s));
    const QString pageA = QString::fromUtf8(partContent(parts, u"xl/worksheets/sheet2.xml"_s));
    // Captures the row number and its ht attribute. Rows without a custom height have no ht and
    // are not matched.
    static const QRegularExpression height(u"<row r=\"(\\d+)\" ht=\"([\\d.]+)\""_s);
    QHash<QString, double> heights;
    // Keys carry the sheet's name as a prefix, so rows of the two sheets with the same number stay
    // apart.
    for (const auto &[name, sheet] : {std::pair{u"NOT-GPU "_s, notGPU}, std::pair{u"page A "_s, pageA}}) {
        for (const QRegularExpressionMatch &m : height.globalMatch(sheet))
            heights.insert(name + m.captured(1), m.captured(2).toDouble());
    }
    // Owl's short texts keep the standard 18-point row.
    EXPECT_EQ(heights.value(u"NOT-GPU 21"_s), 18);
    // The long salon name and country make row 22 wrap to at least two lines.
    EXPECT_GE(heights.value(u"NOT-GPU 22"_s), 33);
    // The header row 16 has its own fixed height of 34.
    EXPECT_EQ(heights.value(u"NOT-GPU 16"_s), 34);
    // "CROWN REQUESTED (1-5)", "Previous Distinction GPU", "Other photographic distinctions" and
    // "GPU membership valid through" wrap in their labels' columns; so does the long address.
    for (const char *row : {"9", "10", "30", "34", "35", "40"})
        EXPECT_GE(heights.value(u"page A "_s + QLatin1String(row)), 33) << row;
    // These rows have no ht attribute at all, so they keep the sheet's default height.
    for (const char *row : {"21", "31", "32", "39"})
        EXPECT_FALSE(heights.contains(u"page A "_s + QLatin1String(row))) << row;
}

TEST(GPUCrownWorkbookGeneratorTest, WritesAFileOfThirteenDeflateEntriesThatUnzipAccepts)
{
    QTemporaryDir folder;
    // Neither "new" nor "folder" exists yet; generate must create both.
    const QString path = folder.filePath(u"new/folder/GPU_Crown_Application_2026.xlsx"_s);
    ASSERT_EQ(generate(sampleSnapshot(), path), std::nullopt);
    const QByteArray archive = fileContent(path);

    // Every entry is stamped with the application date, not with the time it was written.
    const auto raw = ZipTestSupport::rawEntries(archive);
    QStringList paths;
    for (const auto &entry : raw) {
        paths.append(entry.path);
        // Each entry must be stored with libzip's deflate method.
        EXPECT_EQ(entry.compressionMethod, ZIP_CM_DEFLATE) << entry.path.toStdString();
        // Stamping every entry with the application date makes the bytes depend only on the
        // snapshot.
        EXPECT_EQ(entry.modificationTime, sampleSnapshot().applicationDate.toSecsSinceEpoch())
            << entry.path.toStdString();
    }
    EXPECT_EQ(paths, partPaths);

    XLSXReaderError error;
    auto reader = XLSXWorkbookReader::open(path, &error);
    ASSERT_TRUE(reader) << error.description().toStdString();
    const auto sheets = reader->worksheets(u"xl/workbook.xml"_s, &error);
    ASSERT_TRUE(sheets.has_value());
    QStringList names;
    for (const auto &sheet : *sheets)
        names.append(sheet.name.value_or(QString()));
    EXPECT_EQ(names, (QStringList{u"Check-List & rules"_s, u"page A"_s, u"NOT-GPU"_s, u"GPU"_s, u"SCORE"_s, u"VIP"_s}));

    const QString unzip = QStandardPaths::findExecutable(u"unzip"_s);
    // The unzip integrity test runs only where an unzip program is on the path.
    if (!unzip.isEmpty()) {
        QProcess process;
        process.start(unzip, {u"-t"_s, path});
        // The wait is bounded at 30 seconds so that a hung unzip fails the test instead of
        // stalling it.
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
    }

    // Writing again replaces the file.
    GPUCrownWorkbookSnapshot other = sampleSnapshot();
    other.applicant.fullName = u"Someone Else"_s;
    // The second run writes over the file at the same path.
    ASSERT_EQ(generate(other, path), std::nullopt);
    EXPECT_EQ(shown(cellsOf(fileContent(path), 1), u"B3"_s), u"Someone Else"_s);
}

TEST(GPUCrownWorkbookGeneratorTest, ACorruptedEntryNeverReadsBackAsOtherContent)
{
    const QByteArray archive = writtenWorkbook(sampleSnapshot());
    const QString path = u"xl/worksheets/sheet6.xml"_s;
    ZipError error;
    const QByteArray original = *ZipArchive::openForReading(archive, u"GPU.xlsx"_s, &error)->read(path, &error);
    // Entry 12 is sheet6.xml, the last path in partPaths.
    const QByteArray compressed = ZipTestSupport::rawEntries(archive).at(12).compressedBytes;
    // Finds the entry's compressed bytes by searching the archive; a start above 0 means they
    // follow a header.
    const qsizetype start = archive.indexOf(compressed);
    ASSERT_GT(start, 0);
    int crcErrors = 0;
    for (qsizetype at = start; at < start + compressed.size(); ++at) {
        QByteArray damaged = archive;
        // Flips bit 4 of one compressed byte at a time, in a fresh copy each turn.
        damaged[at] = char(damaged[at] ^ 0x10);
        auto reader = ZipArchive::openForReading(damaged, u"GPU.xlsx"_s, &error);
        ASSERT_TRUE(reader);
        const auto content = reader->read(path, &error);
        // Either the damaged entry reads back exactly as before, or the read fails; only CRC
        // failures are counted.
        if (content) {
            EXPECT_EQ(*content, original) << "byte " << at;
        } else if (error.description().endsWith(u": CRC error."_s)) {
            ++crcErrors;
        }
    }
    // At least one flipped byte must be caught by the CRC check.
    EXPECT_GT(crcErrors, 0);
}

TEST(GPUCrownWorkbookGeneratorTest, AWorkbookThatCannotBeWrittenLeavesTheOldFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"GPU.xlsx"_s);
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier workbook");
    }
    {
        ReadOnlyFolder readOnly(folder.path());
        // Where the folder cannot be made read-only the test is skipped, since the failure could
        // not be provoked.
        if (!readOnly.isEffective())
            GTEST_SKIP() << "the folder cannot be made read-only here";
        const auto failure = generate(sampleSnapshot(), path);
        ASSERT_TRUE(failure.has_value());
        // The failure is an output failure with this exact description.
        EXPECT_EQ(*failure, GPUCrownWorkbookGeneratorError::outputFailed(
                                u"Velorine could not create the GPU Crown workbook."_s));
    }
    EXPECT_EQ(fileContent(path), "earlier workbook");
    // Hidden files are listed too, so any leftover file beside GPU.xlsx fails this check.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"GPU.xlsx"_s});
}

TEST(GPUCrownWorkbookGeneratorTest, AFolderThatCannotBeCreatedPassesTheFileSystemErrorThrough)
{
    QTemporaryDir folder;
    // A regular file named "taken" stands where the folder path must go, so "taken/sub" cannot be
    // created.
    const QString blocker = folder.filePath(u"taken"_s);
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const auto failure = generate(sampleSnapshot(), blocker + u"/sub/GPU.xlsx"_s);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), GPUCrownWorkbookGeneratorError::Kind::passedThrough);
    // The description names the folder that failed, "taken/sub", in curly quotes.
    EXPECT_EQ(failure->description(), u"Velorine could not create the folder \u201C"_s + blocker + u"/sub\u201D."_s);
}

} // namespace
