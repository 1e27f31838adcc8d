#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "documents/GPUCrownWorkbookGenerator.h"
#include "support/LibreOfficeConversion.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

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
        record(u"Dawn"_s, u"Bern"_s, u"NOT GPU"_s),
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

} // namespace
