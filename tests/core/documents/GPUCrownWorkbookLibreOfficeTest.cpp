#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <optional>

#include "documents/GPUCrownWorkbookGenerator.h"
#include "formats/ZipArchive.h"
#include "support/LibreOfficeConversion.h"
#include "support/PdfInspection.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;
using namespace PdfInspection;

// Opens a generated workbook in LibreOffice Calc (headless) and reads every sheet back as CSV:
// the sheets must be there, texts must survive escaping, and the score formulas must compute.
// Skipped where LibreOffice is not installed.

namespace {

GPUCrownEvidenceRecord record(const QString &title, const QString &salon, const QString &patronage,
                              const QString &lower = QString(), const QString &top = QString())
{
    return {title, salon, 2025, u"Switzerland"_s, patronage, lower, top};
}

QString csvOf(const QString &folder, const QString &sheet)
{
    return LibreOfficeConversion::sheetCSV(folder, u"GPU"_s, sheet);
}

TEST(GPUCrownWorkbookLibreOfficeTest, CalcOpensTheWorkbookAndComputesTheScore)
{
    if (LibreOfficeConversion::sofficePath().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";

    GPUCrownWorkbookSnapshot snapshot;
    snapshot.applicant.fullName = u"Ann & <Co>"_s;
    snapshot.applicant.country = u"Z\u00FCrich"_s;
    snapshot.requestedCrown = GPULevel::crown2;
    snapshot.applicationDate = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    snapshot.notGPURecords = {
        record(u"Salt & <Pepper>"_s, u"Z\u00FCrich Salon"_s, u"NOT GPU"_s),
        // Read as written, not as the carriage return that "_x000D_" encodes.
        record(u"Dawn_x000D_"_s, u"Bern"_s, u"NOT GPU"_s),
        record(u"Dusk"_s, u"Bern"_s, u"NOT GPU"_s, u"   "_s),
        record(u"Heron"_s, u"Bern"_s, u"NOT GPU"_s, u"HM (Honourable Mention)"_s),
        record(u"Owl"_s, u"Geneva"_s, u"NOT GPU"_s, QString(), u"FIAP Gold Medal"_s),
    };
    snapshot.gpuRecords = {record(u"Fox"_s, u"Lugano"_s, u"L1"_s), record(u"Lynx"_s, u"Lugano"_s, u"L1"_s)};

    QTemporaryDir folder;
    const QString workbook = folder.filePath(u"GPU.xlsx"_s);
    ASSERT_EQ(GPUCrownWorkbookGenerator::generate(snapshot, workbook), std::nullopt);

    const QString conversion = LibreOfficeConversion::convertSheetsToCSV(workbook, folder.filePath(u"csv"_s),
                                                                        folder.filePath(u"profile"_s));
    ASSERT_EQ(conversion, QString());

    const QString csvFolder = folder.filePath(u"csv"_s);
    for (const QString &sheet : {u"Check-List & rules"_s, u"page A"_s, u"NOT-GPU"_s, u"GPU"_s, u"SCORE"_s, u"VIP"_s})
        EXPECT_TRUE(QFile::exists(csvFolder + u"/GPU-"_s + sheet + u".csv"_s)) << sheet.toStdString();

    const QString notGPU = csvOf(csvFolder, u"NOT-GPU"_s);
    EXPECT_TRUE(notGPU.contains(u"Salt & <Pepper>,Z\u00FCrich Salon,2025,Switzerland,NOT GPU"_s)) << notGPU.toStdString();
    EXPECT_TRUE(notGPU.contains(u"\nDawn_x000D_,Bern,2025,"_s)) << notGPU.toStdString();
    const QString score = csvOf(csvFolder, u"SCORE"_s);
    const QStringList lines = score.split(u'\n');
    ASSERT_GE(lines.size(), 37) << score.toStdString();
    EXPECT_EQ(lines[4], u"Crown requested,2,,,,,"_s);
    EXPECT_EQ(lines[7], u"Full name,Ann & <Co>,,,Country,Z\u00FCrich,"_s);
    EXPECT_EQ(lines[27], u"Ordinary acceptances,3,3,,Ordinary acceptances,2,4"_s);
    EXPECT_EQ(lines[30], u"HM / Special prize / Certificate,1,2,,HM / Special prize / Certificate,0,0"_s);
    EXPECT_EQ(lines[33], u"Medal / Trophy / Best Work,1,4,,Medal / Trophy / Best Work,0,0"_s);
    EXPECT_EQ(lines[36], u"Total GPU Crown points,,,,,Total,13"_s);
}

// Texts beyond what a cell holds and rows taller than a spreadsheet program accepts, read back
// through LibreOffice: a 40,000-character title and a 5,000-character salon name show what a row
// of 409 points holds and "…", their rows are 409 points tall, and a control character inside a
// literal character code is dropped without making the code live.
TEST(GPUCrownWorkbookLibreOfficeTest, CalcReadsCellsWithinTheirLimits)
{
    if (LibreOfficeConversion::sofficePath().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";

    GPUCrownWorkbookSnapshot snapshot;
    snapshot.requestedCrown = GPULevel::crown1;
    snapshot.applicationDate = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    const QString longSalon = u"Northern Lights Salon "_s.repeated(228).left(5000);
    snapshot.notGPURecords = {
        record(QString(40000, u'T'), u"Bern"_s, u"NOT GPU"_s),
        record(u"Ctl_\u0001x000D_end"_s, longSalon, u"NOT GPU"_s),
        record(u"Dusk"_s, u"Bern"_s, u"NOT GPU"_s),
    };

    QTemporaryDir folder;
    const QString workbook = folder.filePath(u"GPU.xlsx"_s);
    ASSERT_EQ(GPUCrownWorkbookGenerator::generate(snapshot, workbook), std::nullopt);
    const QString csvFolder = folder.filePath(u"csv"_s);
    ASSERT_EQ(LibreOfficeConversion::convertSheetsToCSV(workbook, csvFolder, folder.filePath(u"profile"_s)),
              QString());
    const QStringList lines = csvOf(csvFolder, u"NOT-GPU"_s).split(u'\n');
    ASSERT_GE(lines.size(), 19);
    const QString cutTitle = lines[16].section(u',', 0, 0);
    EXPECT_TRUE(cutTitle.endsWith(u"\u2026"_s) && cutTitle.chopped(1) == QString(cutTitle.size() - 1, u'T'))
        << cutTitle.left(80).toStdString();
    EXPECT_GT(cutTitle.size(), 100);
    EXPECT_LT(cutTitle.size(), 5000);
    EXPECT_TRUE(lines[17].startsWith(u"Ctl_x000D_end,"_s)) << lines[17].left(80).toStdString();
    const QString cutSalon = lines[17].section(u',', 1, 1);
    EXPECT_TRUE(cutSalon.endsWith(u"\u2026"_s) && longSalon.startsWith(cutSalon.chopped(1)))
        << cutSalon.left(80).toStdString();
    EXPECT_GT(cutSalon.size(), 100);

    const QString resaved = folder.filePath(u"resaved"_s);
    ASSERT_EQ(LibreOfficeConversion::resaveAsXlsx(workbook, resaved, folder.filePath(u"profile"_s)),
              QString());
    ZipError error;
    const auto archive = ZipArchive::openForReading(resaved + u"/GPU.xlsx"_s, &error);
    ASSERT_TRUE(archive);
    const QMap<qint64, double> heights = LibreOfficeConversion::rowHeights(
        archive->read(u"xl/worksheets/sheet3.xml"_s, &error).value_or(QByteArray()));
    for (const qint64 row : {17, 18})
        EXPECT_GT(heights.value(row), 389) << "row " << row;
    EXPECT_LT(heights.value(19, 15), 20);
    for (auto height = heights.cbegin(); height != heights.cend(); ++height)
        EXPECT_LE(*height, 409) << "row " << height.key();
}

// The workbook as LibreOffice prints it: every evidence row of a long career, the score with its
// total, the applicant's date of birth and membership, and the check-list's labels in full.
TEST(GPUCrownWorkbookLibreOfficeTest, APrintedWorkbookShowsEverythingItHolds)
{
    if (LibreOfficeConversion::sofficePath().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";

    GPUCrownWorkbookSnapshot snapshot;
    // No full name and no country: the score sheet shows empty cells for them.
    snapshot.applicant.dateOfBirth = u"12/03/1980"_s;
    snapshot.applicant.isGPUMember = true;
    snapshot.applicant.gpuMemberID = u"GPU-40417"_s;
    snapshot.applicant.gpuMembershipValidThrough = QDateTime(QDate(2027, 6, 30), QTime(12, 0), Qt::UTC);
    snapshot.requestedCrown = GPULevel::crown3;
    snapshot.applicationDate = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    qint64 total = 0;
    for (int i = 1; i <= 240; ++i) {
        const QString lower = i % 10 == 0 ? u"HM"_s : QString();
        const QString top = i % 25 == 3 ? u"Gold"_s : QString();
        snapshot.notGPURecords.append(record(u"Frame N%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"Salon %1"_s.arg(i % 17),
                                             u"NOT GPU"_s, lower, top));
        total += !lower.isEmpty() ? 2 : !top.isEmpty() ? 4 : 1;
    }
    for (int i = 1; i <= 140; ++i) {
        const QString top = i % 20 == 0 ? u"Medal"_s : QString();
        snapshot.gpuRecords.append(record(u"Frame G%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"Circuit %1"_s.arg(i % 11),
                                          u"L2025/%1"_s.arg(i), QString(), top));
        total += top.isEmpty() ? 2 : 8;
    }

    QTemporaryDir folder;
    const QString workbook = folder.filePath(u"GPU.xlsx"_s);
    ASSERT_EQ(GPUCrownWorkbookGenerator::generate(snapshot, workbook), std::nullopt);
    ASSERT_EQ(LibreOfficeConversion::convertToPDF(workbook, folder.path(), folder.filePath(u"profile"_s)), QString());
    const QList<QList<Word>> pages = pageWords(folder.filePath(u"GPU.pdf"_s));
    ASSERT_FALSE(pages.isEmpty());

    // Finds the phrase on any page; the words of that page come along.
    const auto find = [&](const QString &phrase, QList<Word> *onPage = nullptr) {
        for (const QList<Word> &words : pages) {
            const QRectF box = phraseBox(words, phrase);
            if (!box.isNull()) {
                if (onPage)
                    *onPage = words;
                return box;
            }
        }
        return QRectF();
    };

    QStringList missing;
    for (const auto *records : {&snapshot.notGPURecords, &snapshot.gpuRecords}) {
        for (const GPUCrownEvidenceRecord &r : *records) {
            if (find(r.title).isNull())
                missing.append(r.title);
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << "not printed: " << missing.join(u", "_s).toStdString();
    EXPECT_FALSE(find(u"Total GPU Crown points"_s).isNull());
    EXPECT_FALSE(find(u"Total "_s + QString::number(total)).isNull()) << "the total " << total;
    // Page A prints its last column (the date of birth) and its last rows (the membership).
    QList<Word> pageA;
    ASSERT_FALSE(find(u"FEE PAID by"_s, &pageA).isNull());
    for (const QString &value : {u"12/03/1980"_s, u"GPU-40417"_s, u"30/06/2027"_s})
        EXPECT_FALSE(phraseBox(pageA, value).isNull()) << value.toStdString();
    // An empty full name and country show as empty cells, not as 0.
    EXPECT_FALSE(find(u"Full name Country"_s).isNull());

    // Each check-list label ends before the value in column B begins.
    const struct {
        QString label;
        QString value;
    } labels[] = {
        {u"Membership valid through"_s, u"30/06/2027"_s},
        {u"Requested Crown"_s, u"3"_s},
        {u"Current formal Crown held"_s, u"None"_s},
        {u"NOT-GPU HM / Special prize / Certificate"_s, u"2"_s},
        {u"NOT-GPU Medal / Trophy / Best Work"_s, u"4"_s},
        {u"GPU HM / Special prize / Certificate"_s, u"4"_s},
    };
    for (const auto &l : labels) {
        QList<Word> words;
        const QRectF label = find(l.label, &words);
        ASSERT_FALSE(label.isNull()) << l.label.toStdString();
        // The value is the nearest word on the label's line that starts to the right of the
        // label's first letter.
        std::optional<QRectF> value;
        for (const Word &word : words) {
            const bool sameLine = word.box.center().y() > label.top() && word.box.center().y() < label.bottom();
            if (word.text == l.value && sameLine && word.box.left() > label.left() &&
                (!value || word.box.left() < value->left()))
                value = word.box;
        }
        ASSERT_TRUE(value) << l.label.toStdString();
        EXPECT_LT(label.right(), value->left()) << l.label.toStdString() << " runs into its value";
    }
    EXPECT_FALSE(find(u"Each qualifying accepted salon entry appears as one evidence row, sorted by year, salon and "
                      u"image title."_s)
                     .isNull());
}

// Texts of every length a field may hold, as LibreOffice prints them: no word lies over another,
// however long the texts in the evidence lists, on page A and on the score sheet (whose formulas
// show the name and the country again, in narrower cells) are, and the rows written after a cut
// text still print.
TEST(GPUCrownWorkbookLibreOfficeTest, APrintedWorkbookDrawsNoTextOverAnotherRow)
{
    if (LibreOfficeConversion::sofficePath().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";

    const auto words = numberedWords;
    GPUCrownWorkbookSnapshot snapshot;
    snapshot.requestedCrown = GPULevel::crown2;
    snapshot.applicationDate = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    snapshot.applicant.fullName = words(u"Name"_s, 400);
    snapshot.applicant.country = QString(3000, u'C');
    snapshot.applicant.addressLines = {words(u"Street"_s, 800), words(u"Town"_s, 200)};
    snapshot.applicant.email = QString(2000, u'e') + u"@example.org"_s;
    snapshot.applicant.otherDistinctions = words(u"Distinction"_s, 600);
    snapshot.applicant.dateOfBirth = words(u"Born"_s, 300);
    snapshot.notGPURecords = {
        record(words(u"Title"_s, 500), u"Bern"_s, u"NOT GPU"_s),
        record(u"Owl"_s, words(u"Salon"_s, 1000), u"NOT GPU"_s),
        record(QString(40000, u'T'), u"Bern"_s, u"NOT GPU"_s, words(u"Honour"_s, 400)),
        record(u"Dusk"_s, u"Lugano"_s, u"NOT GPU"_s),
    };
    snapshot.notGPURecords[1].country = words(u"Land"_s, 700);
    snapshot.gpuRecords = {record(u"Fox"_s, u"Lugano"_s, words(u"L"_s, 900)), record(u"Lynx"_s, u"Lugano"_s, u"L1"_s)};

    QTemporaryDir folder;
    const QString workbook = folder.filePath(u"GPU.xlsx"_s);
    ASSERT_EQ(GPUCrownWorkbookGenerator::generate(snapshot, workbook), std::nullopt);
    ASSERT_EQ(LibreOfficeConversion::convertToPDF(workbook, folder.path(), folder.filePath(u"profile"_s)), QString());
    const QList<QList<Word>> pages = pageWords(folder.filePath(u"GPU.pdf"_s));
    ASSERT_FALSE(pages.isEmpty());
    const QStringList overlaps = overlapsOfPages(pages);
    const auto printed = [&pages](const QString &phrase) {
        return std::any_of(pages.cbegin(), pages.cend(),
                           [&phrase](const QList<Word> &page) { return !phraseBox(page, phrase).isNull(); });
    };
    const bool printedDusk = printed(u"Dusk"_s);
    const bool printedLynx = printed(u"Lynx"_s);
    EXPECT_TRUE(overlaps.isEmpty()) << overlaps.size() << " overlapping words, such as "
                                    << overlaps.mid(0, 5).join(u"; "_s).toStdString();
    EXPECT_TRUE(printedDusk);
    EXPECT_TRUE(printedLynx);
}

} // namespace
