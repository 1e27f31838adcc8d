/*
 * Runs the GPU workbook and BPE application producers end to end against a temporary folder,
 * scripted save panels and in-memory test records. Each run asks the panel for a path, writes
 * there and returns an outcome whose kind is saved or generated, cancelled or failed. The panel
 * records each file actually written. The files are then read back, the workbook through a
 * LibreOffice conversion to CSV and the PDF through qpdf's JSON output, to check their contents.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include "core/engines/FederationTestRecords.h"
#include "platform/ScriptedPresenters.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "support/LibreOfficeConversion.h"
#include "support/PdfInspection.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/bpe/BPEApplicationGeneration.h"
#include "workspaces/distinctions/bpe/BPEApplicationReview.h"
#include "workspaces/distinctions/gpu/GPUProgressCardModel.h"
#include "workspaces/distinctions/gpu/GPUWorkbookProduction.h"

namespace {

class ApplicationDocumentProductionTest : public ::testing::Test
{
protected:
    // A path below an ordinary file: no folder can be made there.
    QString unwritablePath(const QString &name)
    {
        // Creating a file named taken means no folder can be made below it, which drives the
        // failure path.
        QFile blocker(folder.filePath(QStringLiteral("taken")));
        blocker.open(QIODevice::WriteOnly);
        return blocker.fileName() + QStringLiteral("/sub/") + name;
    }

    // The folder is removed with everything in it when the fixture ends; the defaults file and
    // every output live inside it.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.conf"))};
    // Its saveAnswers are used one per panel request, in order, and std::nullopt is a cancelled
    // panel.
    ScriptedFilePanelPresenter panels;
    TestRecords records;
};

BPECrownApplicationPDFSnapshot bpeSnapshot()
{
    BPECrownApplicationPDFSnapshot snapshot;
    snapshot.target = BPELevel::bpe2;
    snapshot.isPreview = true;
    // The doubled and outer spaces let the test see that the name is written without trimming.
    snapshot.applicantName = QStringLiteral("  Ann  Smith ");
    snapshot.evidenceRows = {{QStringLiteral("S1|2025|CPDI"), QStringLiteral("Bristol Salon"), QStringLiteral("2025"),
                              QStringLiteral("CPDI"), 3, utc(2025, 3, 1)}};
    return snapshot;
}

} // namespace

TEST_F(ApplicationDocumentProductionTest, TheWorkbookIsWrittenToTheChosenFileWithTheFirstGPURecordOnRow17)
{
    SalonModel *gpu = records.salon({.name = QStringLiteral("Lugano"), .countryValue = QStringLiteral("Switzerland"),
                                     .closingDate = utc(2025, 5, 1), .iaapTypeValue = QStringLiteral("International"),
                                     .hasGPUPatronage = true, .gpuReference = QStringLiteral("L1")});
    records.entry({.submittedTitle = QStringLiteral("Fox"), .statusValue = QStringLiteral("Acceptance"), .salon = gpu});
    PhotographerSettings::fullName.write(defaults, QStringLiteral("Ann Smith"));
    const GPUProgressCardModel card(records.entries(), defaults);
    const QString path = folder.filePath(QStringLiteral("out.xlsx"));
    // One answer is queued, so the producer's single panel request gets this path.
    panels.saveAnswers = {path};

    const GPUWorkbookProductionOutcome outcome = GPUWorkbookProduction::run(card, panels, utc(2026, 3, 9));
    ASSERT_EQ(outcome.kind, GPUWorkbookProductionOutcome::Kind::saved) << outcome.message.toStdString();
    // The saved line names only the file, not its folder.
    EXPECT_EQ(outcome.savedLine(), QStringLiteral("Saved out.xlsx"));
    ASSERT_EQ(panels.saveRequests.size(), 1);
    EXPECT_EQ(panels.saveRequests[0].suggestedName, QStringLiteral("GPU_Crown_Application_2026.xlsx"));
    EXPECT_EQ(panels.saveRequests[0].allowedExtensions, QStringList{QStringLiteral("xlsx")});
    EXPECT_TRUE(panels.saveRequests[0].canCreateDirectories);
    EXPECT_EQ(panels.saveRequests[0].title, QStringLiteral("Save GPU Crown Workbook"));
    ASSERT_TRUE(QFile::exists(path));
    // Written: the panel may open there next time.
    EXPECT_EQ(panels.savedFiles, QStringList{path});

    // The CSV check needs soffice; without it the test stops here, after the file checks above
    // have already run.
    if (LibreOfficeConversion::sofficePath().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const QString csv = folder.filePath(QStringLiteral("csv"));
    // An empty string means the conversion succeeded; anything else is its error text.
    ASSERT_EQ(LibreOfficeConversion::convertSheetsToCSV(path, csv, folder.filePath(QStringLiteral("profile"))), QString());
    const QStringList rows = LibreOfficeConversion::sheetCSV(csv, QStringLiteral("out"), QStringLiteral("GPU")).split(QLatin1Char('\n'));
    ASSERT_GE(rows.size(), 17);
    // rows[16] is the 17th line of the GPU sheet, where the first record goes, starting with its
    // title, salon, year, country and reference.
    EXPECT_TRUE(rows[16].startsWith(QStringLiteral("Fox,Lugano,2025,Switzerland,L1"))) << rows[16].toStdString();
}

TEST_F(ApplicationDocumentProductionTest, ACancelledPanelWritesNothingAndAFailureCarriesTheGeneratorsSentence)
{
    const GPUProgressCardModel card(records.entries(), defaults);
    // The first run gets a cancelled panel, the second a path whose parent folder cannot be made.
    panels.saveAnswers = {std::nullopt, unwritablePath(QStringLiteral("out.xlsx"))};
    EXPECT_EQ(GPUWorkbookProduction::run(card, panels, utc(2026, 3, 9)).kind, GPUWorkbookProductionOutcome::Kind::cancelled);
    const GPUWorkbookProductionOutcome failed = GPUWorkbookProduction::run(card, panels, utc(2026, 3, 9));
    EXPECT_EQ(failed.kind, GPUWorkbookProductionOutcome::Kind::failed);
    // The failure message names the folder that could not be created: the blocking file's path
    // followed by /sub.
    EXPECT_EQ(failed.message, QStringLiteral("Velorine could not create the folder \u201C") + folder.filePath(QStringLiteral("taken"))
                                  + QStringLiteral("/sub\u201D."));
    EXPECT_TRUE(panels.savedFiles.isEmpty());
}

TEST_F(ApplicationDocumentProductionTest, TheBPEApplicationKeepsTheStoredFullNameWithItsSpaces)
{
    const QString path = folder.filePath(QStringLiteral("BPE.pdf"));
    panels.saveAnswers = {path};
    // The suggested file name joins the level, the preview flag and the two names, while the form
    // field keeps applicantName exactly, spaces included.
    const BPEApplicationGenerationOutcome outcome =
        BPEApplicationGeneration::run(bpeSnapshot(), QStringLiteral("Ann"), QStringLiteral("Smith"), panels);
    ASSERT_EQ(outcome.kind, BPEApplicationGenerationOutcome::Kind::generated) << outcome.message.toStdString();
    EXPECT_EQ(outcome.result->outputURL, path);
    EXPECT_EQ(panels.savedFiles, QStringList{path});
    EXPECT_EQ(panels.saveRequests[0].suggestedName, QStringLiteral("BPE2_Preview_Ann_Smith.pdf"));
    EXPECT_EQ(panels.saveRequests[0].title, QStringLiteral("Save BPE Crown Application"));
    EXPECT_EQ(panels.saveRequests[0].allowedExtensions, QStringList{QStringLiteral("pdf")});

    // qpdf's JSON lists the form fields in order, and a text value carries a u: prefix before the
    // string itself.
    const QJsonArray fields = PdfInspection::qpdfJson(path).value(QStringLiteral("acroform")).toObject().value(QStringLiteral("fields")).toArray();
    ASSERT_FALSE(fields.isEmpty());
    EXPECT_EQ(fields[0].toObject().value(QStringLiteral("fullname")).toString(), QStringLiteral("applicant_name"));
    EXPECT_EQ(fields[0].toObject().value(QStringLiteral("value")).toString(), QStringLiteral("u:  Ann  Smith "));
}

TEST_F(ApplicationDocumentProductionTest, BPEFailuresCarryTheGeneratorsSentenceAndACancelDoesNothing)
{
    panels.saveAnswers = {std::nullopt, folder.filePath(QStringLiteral("a.pdf"))};
    // A cancelled panel ends the run before any file is written.
    EXPECT_EQ(BPEApplicationGeneration::run(bpeSnapshot(), {}, {}, panels).kind, BPEApplicationGenerationOutcome::Kind::cancelled);
    const BPEApplicationGenerationOutcome missing =
        BPEApplicationGeneration::run(bpeSnapshot(), {}, {}, panels, folder.filePath(QStringLiteral("none.pdf")));
    EXPECT_EQ(missing.kind, BPEApplicationGenerationOutcome::Kind::failed);
    EXPECT_EQ(missing.message, QStringLiteral("Velorine could not find the bundled BPE Crown application PDF template."));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("a.pdf"))));
    EXPECT_TRUE(panels.savedFiles.isEmpty());
}
