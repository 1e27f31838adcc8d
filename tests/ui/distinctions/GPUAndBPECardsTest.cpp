/*
 * Drives the GPU and BPE progress cards of the distinctions view and their application review
 * sheets through a TestServices fixture, whose save panels answer from a queue and whose alerts
 * are recorded. Records go into the main context and are saved before a view is built, because
 * makeView shows the view and selects a section at once. A GPU workbook is produced in a deferred
 * step: the generate button closes the sheet, and the save panel is only asked once events are
 * processed. The tests check both sides of that turn, including when the card has been rebuilt or
 * replaced in between. BPE sheets are also built straight from snapshots to cover the empty,
 * preview, failure and keyboard cases.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "distinctions/bpe/BPECrownApplicationReviewSheet.h"
#include "distinctions/bpe/BPEProgressCardView.h"
#include "distinctions/bpe/BPESummaryPanel.h"
#include "distinctions/shell/DistinctionsView.h"
#include "distinctions/gpu/GPUCrownApplicationReviewSheet.h"
#include "distinctions/gpu/GPUProgressCardView.h"
#include "distinctions/gpu/GPUSummaryPanel.h"
#include "distinctions/shared/PatronProgressHeader.h"
#include "distinctions/shell/ProgressColumn.h"
#include "distinctions/browsers/RecordsBrowser.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/SceneStorage.h"
#include "settings/PhotographerSettings.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"

namespace {

// Noon in UTC keeps the calendar date the same whatever the local time zone of the machine running
// the tests.
QDateTime day(int year, int month, int dayOfMonth)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0), Qt::UTC);
}

class GPUAndBPECardsTest : public ::testing::Test
{
protected:
    // Builds a view on the fixture's services, with its scene storage file in the fixture's
    // temporary folder, then gives it a fixed size and shows it. It selects the section and
    // processes events once, so that the section's card exists before the caller looks for it.
    std::unique_ptr<DistinctionsView> makeView(DistinctionsSection section)
    {
        auto view = std::make_unique<DistinctionsView>(
            app.services(), std::make_unique<SceneStorage>(QStringLiteral("main"), app.folder.filePath(QStringLiteral("scenes.ini"))));
        view->resize(1400, 800);
        view->show();
        view->selectSection(section);
        QCoreApplication::processEvents();
        return view;
    }

    // Casts the progress column's current card to Card, giving null when the column shows a card
    // of another type. The tests rely on that null to tell which section's card is shown.
    template <typename Card>
    Card *card(DistinctionsView &view)
    {
        return qobject_cast<Card *>(view.progressColumn()->card());
    }

    // Inserts a new salon into the main context and hands back a raw pointer for wiring entries to
    // it. Nothing is written until save() is called.
    SalonModel *salon(SalonModel::Fields fields)
    {
        auto record = SalonModel::create(std::move(fields));
        app.container->mainContext().insert(record);
        return record.get();
    }

    // Adds count entries with fresh random IDs and numbered titles, all in the same class and
    // image type, so the figures depend only on the status, salon and image passed in. A count of
    // 0 adds nothing.
    void entries(int count, SalonModel *salon, const QString &status, ImageModel *image = nullptr)
    {
        for (int i = 0; i < count; ++i) {
            auto record = EntryModel::create({.id = QUuid::createUuid().toString(),
                                              .submittedTitle = QStringLiteral("Work %1").arg(i),
                                              .entryClassValue = QStringLiteral("Open Colour"),
                                              .statusValue = status,
                                              .imageTypeValue = QStringLiteral("PI"),
                                              .image = image,
                                              .salon = salon});
            app.container->mainContext().insert(record);
        }
    }

    // ASSERT_FALSE takes a falsy return from save as success, so any error value returned fails
    // the test at once.
    void save() { ASSERT_FALSE(app.container->mainContext().save()); }

    // Presses the card's header action and the sheet's generate button, then lets the deferred
    // production run.
    void generateWorkbook(DistinctionsView &view)
    {
        card<GPUProgressCardView>(view)->header()->actionButton()->click();
        auto *sheet = qobject_cast<GPUCrownApplicationReviewSheet *>(view.presentedSheet());
        ASSERT_NE(sheet, nullptr);
        // The panel count is taken before the click so the checks below still hold when this
        // helper runs several times in one test.
        const qsizetype panelsBefore = app.filePanels.saveRequests.size();
        sheet->generateButton()->click();
        // The sheet is closed before the save panel opens.
        EXPECT_EQ(view.presentedSheet(), nullptr);
        EXPECT_EQ(app.filePanels.saveRequests.size(), panelsBefore);
        // Only this event turn runs the deferred production, which asks the file panel exactly
        // once, whatever that panel then answers.
        QCoreApplication::processEvents();
        EXPECT_EQ(app.filePanels.saveRequests.size(), panelsBefore + 1);
    }

    // Fake services shared by each test: the model container, defaults, scripted file panels,
    // recorded alerts and a temporary folder.
    TestServices app;
};

} // namespace

TEST_F(GPUAndBPECardsTest, TheGPUWorkbookIsWrittenAfterTheSheetClosesAndTheCardSaysSaved)
{
    SalonModel *gpu = salon({.id = QStringLiteral("S1"), .name = QStringLiteral("Lugano"), .closingDate = day(2025, 5, 1),
                             .iaapTypeValue = QStringLiteral("International"), .hasGPUPatronage = true,
                             .gpuReference = QStringLiteral("L1")});
    // Three gold-medal entries at one international salon with GPU patronage. The card is expected
    // to total 24 points from them.
    entries(3, gpu, QStringLiteral("FIAP Gold Medal"));
    save();
    auto view = makeView(DistinctionsSection::gpu);
    GPUProgressCardView *gpuCard = card<GPUProgressCardView>(*view);
    ASSERT_NE(gpuCard, nullptr);
    EXPECT_EQ(gpuCard->header()->actionButton()->toolTip(), QStringLiteral("Generate GPU Crown Workbook…"));
    EXPECT_EQ(gpuCard->summaryPanel()->summary().points, 24);
    // No workbook has been written yet, so the saved line starts hidden.
    EXPECT_FALSE(gpuCard->savedLine()->isVisible());

    const QString path = app.folder.filePath(QStringLiteral("out.xlsx"));
    // saveAnswers queues what the next save panels return; here the first one returns this path.
    app.filePanels.saveAnswers = {path};
    generateWorkbook(*view);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(gpuCard->savedLine()->isVisible());
    EXPECT_EQ(gpuCard->savedLine()->text(), QStringLiteral("Saved out.xlsx"));

    // A cancelled panel shows nothing and keeps the line; a failure alerts and keeps it too.
    app.filePanels.saveAnswers = {std::nullopt};
    // std::nullopt is the answer of a cancelled panel. Nothing is written and no alert is raised,
    // so the earlier saved line must still read the same.
    generateWorkbook(*view);
    EXPECT_EQ(gpuCard->savedLine()->text(), QStringLiteral("Saved out.xlsx"));
    EXPECT_TRUE(app.alerts.requests.isEmpty());

    // Creates an ordinary file named taken. A target path under it cannot get its folder created,
    // so the write fails in a predictable way.
    QFile blocker(app.folder.filePath(QStringLiteral("taken")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder that cannot be made is taken/sub, and the alert text quotes that folder's full
    // path between curly quotation marks.
    app.filePanels.saveAnswers = {blocker.fileName() + QStringLiteral("/sub/other.xlsx")};
    generateWorkbook(*view);
    ASSERT_EQ(app.alerts.requests.size(), 1);
    EXPECT_EQ(app.alerts.requests[0].message, QStringLiteral("GPU Crown Workbook"));
    EXPECT_EQ(app.alerts.requests[0].informativeText,
              QStringLiteral("Velorine could not create the folder \u201C") + blocker.fileName() + QStringLiteral("/sub\u201D."));
    // A failed write leaves the line showing the last successful save.
    EXPECT_EQ(gpuCard->savedLine()->text(), QStringLiteral("Saved out.xlsx"));
}

TEST_F(GPUAndBPECardsTest, TheDeferredProductionStillWritesWhenTheCardIsGone)
{
    auto view = makeView(DistinctionsSection::gpu);
    card<GPUProgressCardView>(*view)->header()->actionButton()->click();
    auto *sheet = qobject_cast<GPUCrownApplicationReviewSheet *>(view->presentedSheet());
    ASSERT_NE(sheet, nullptr);
    // The GPU sheet opens at a fixed size of 680 by 700.
    EXPECT_EQ(sheet->size(), QSize(680, 700));
    const QString path = app.folder.filePath(QStringLiteral("later.xlsx"));
    app.filePanels.saveAnswers = {path};
    // The click only schedules the production. The file is written at the processEvents call
    // below, after the section has already changed.
    sheet->generateButton()->click();
    // Another federation is shown before the production runs: no GPU card is left to say it.
    view->selectSection(DistinctionsSection::psa);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFile::exists(path));
    // The file exists even so, and card<GPUProgressCardView> returning null confirms that the GPU
    // card was replaced before the write ran.
    EXPECT_EQ(card<GPUProgressCardView>(*view), nullptr);
}

TEST_F(GPUAndBPECardsTest, TheSavedLineStaysThroughRecordAndSettingsChangesWhileTheCardIsShown)
{
    auto view = makeView(DistinctionsSection::gpu);
    card<GPUProgressCardView>(*view)->header()->actionButton()->click();
    auto *sheet = qobject_cast<GPUCrownApplicationReviewSheet *>(view->presentedSheet());
    ASSERT_NE(sheet, nullptr);
    app.filePanels.saveAnswers = {app.folder.filePath(QStringLiteral("crown.xlsx"))};
    // As in the test above, the click only schedules the write, so the salon inserted and saved
    // next rebuilds the card first.
    sheet->generateButton()->click();
    // A change to the records rebuilds the card before the production runs: the card shown then
    // says it.
    salon({.id = QStringLiteral("S-new"), .name = QStringLiteral("New")});
    save();
    QCoreApplication::processEvents();
    // Looks up whichever GPU card is shown right now, because each change may rebuild it. isHidden
    // reads the line's own hidden flag rather than its ancestors' visibility, and an empty string
    // stands for no card or a hidden line.
    const auto savedLine = [&]() -> QString {
        GPUProgressCardView *shown = card<GPUProgressCardView>(*view);
        return shown && !shown->savedLine()->isHidden() ? shown->savedLine()->text() : QString();
    };
    EXPECT_EQ(savedLine(), QStringLiteral("Saved crown.xlsx"));

    // A second records change after the write must not clear the line the rebuilt card took over.
    salon({.id = QStringLiteral("S-newer"), .name = QStringLiteral("Newer")});
    save();
    QCoreApplication::processEvents();
    EXPECT_EQ(savedLine(), QStringLiteral("Saved crown.xlsx"));
    // Writing a photographer setting also refreshes the card, and the saved line must survive that
    // too.
    PhotographerSettings::gpuMemberID.write(app.defaults, QStringLiteral("GPU-77"));
    QCoreApplication::processEvents();
    EXPECT_EQ(savedLine(), QStringLiteral("Saved crown.xlsx"));
}

TEST_F(GPUAndBPECardsTest, BPEFiveRecordedDisablesTheApplicationAndShowsPostCrownProgress)
{
    SalonModel *bpe = salon({.id = QStringLiteral("B1"), .name = QStringLiteral("Bristol"), .closingDate = day(2025, 5, 1),
                             .hasBPEPatronage = true});
    QList<ImageModel *> works;
    // Ten images, each with 2 gold-medal and 8 acceptance entries at the one BPE salon, make 100
    // entries in all.
    for (int i = 0; i < 10; ++i) {
        auto image = ImageModel::create({.id = QStringLiteral("W%1").arg(i), .title = QStringLiteral("Work %1").arg(i)});
        app.container->mainContext().insert(image);
        entries(2, bpe, QStringLiteral("FIAP Gold Medal"), image.get());
        entries(8, bpe, QStringLiteral("Acceptance"), image.get());
    }
    save();
    // Records BPE5* as already awarded, with an award date that falls before the salon's closing
    // date.
    PhotographerSettings::awardedBPECrownLevel.write(app.defaults, QStringLiteral("BPE5*"));
    PhotographerSettings::bpe5AwardDate.write(app.defaults, day(2024, 1, 1));
    auto view = makeView(DistinctionsSection::bpe);
    BPEProgressCardView *bpeCard = card<BPEProgressCardView>(*view);
    ASSERT_NE(bpeCard, nullptr);
    QToolButton *prepare = bpeCard->header()->actionButton();
    EXPECT_FALSE(prepare->isEnabled());
    // The disabled button's tooltip explains why no further application can be made.
    EXPECT_EQ(prepare->toolTip(), QStringLiteral("BPE5* is recorded: there is no further BPE crown to apply for."));
    // Calling prepareApplication directly, past the disabled button, still presents no sheet.
    bpeCard->prepareApplication();
    EXPECT_EQ(view->presentedSheet(), nullptr);

    // postCrownSection is null when no such section is shown. At BPE5* it exists and its state
    // label reads Eligible to apply.
    QWidget *postCrown = bpeCard->summaryPanel()->postCrownSection();
    ASSERT_NE(postCrown, nullptr);
    auto *state = postCrown->findChild<QLabel *>(QStringLiteral("postCrownState"));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->text(), QStringLiteral("Eligible to apply"));

    // Lowers the recorded level, then leaves the section and comes back so the card is built
    // again. The card pointer is fetched afresh rather than reusing the old one.
    PhotographerSettings::awardedBPECrownLevel.write(app.defaults, QStringLiteral("BPE4*"));
    view->selectSection(DistinctionsSection::gpu);
    view->selectSection(DistinctionsSection::bpe);
    bpeCard = card<BPEProgressCardView>(*view);
    EXPECT_TRUE(bpeCard->header()->actionButton()->isEnabled());
    // Below BPE5* the card has no post-crown section and the prepare button is enabled.
    EXPECT_EQ(bpeCard->summaryPanel()->postCrownSection(), nullptr);
}

TEST_F(GPUAndBPECardsTest, ThirtyBPEPointsFillAFifthOfTheBarAndPrepareOpensTheSheet)
{
    SalonModel *bpe = salon({.id = QStringLiteral("B1"), .name = QStringLiteral("Bristol"), .closingDate = day(2025, 5, 1),
                             .hasBPEPatronage = true});
    // Thirty acceptances at one BPE-patronage salon.
    entries(30, bpe, QStringLiteral("Acceptance"));
    save();
    // With BPE1* recorded, the review's target becomes the next level, BPE2*, which the check
    // below confirms.
    PhotographerSettings::awardedBPECrownLevel.write(app.defaults, QStringLiteral("BPE1*"));
    auto view = makeView(DistinctionsSection::bpe);
    BPEProgressCardView *bpeCard = card<BPEProgressCardView>(*view);
    ASSERT_NE(bpeCard->summaryPanel()->progressBar(), nullptr);
    // The bar shows 200 for these 30 points, which the test's name calls a fifth of the bar.
    EXPECT_EQ(bpeCard->summaryPanel()->progressBar()->value(), 200);
    bpeCard->header()->actionButton()->click();
    auto *sheet = qobject_cast<BPECrownApplicationReviewSheet *>(view->presentedSheet());
    ASSERT_NE(sheet, nullptr);
    // While the sheet is open the view keeps a review whose snapshot holds the target level.
    ASSERT_TRUE(view->bpeApplicationReview());
    EXPECT_EQ(view->bpeApplicationReview()->snapshot.target, BPELevel::bpe2);
    EXPECT_EQ(sheet->size(), QSize(720, 680));
    // Target BPE2* needs 50 points: a preview.
    auto *preview = sheet->findChild<QLabel *>(QStringLiteral("previewLine"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->text(), QStringLiteral("PREVIEW — eligibility requirements not yet met"));
    QStringList values;
    // Collects every row value label by object name to look for the shortfall sentence among them.
    for (QLabel *label : sheet->findChildren<QLabel *>(QStringLiteral("rowValue")))
        values << label->text();
    EXPECT_TRUE(values.contains(QStringLiteral("Current records do not yet meet 50 points")));
    ASSERT_NE(sheet->evidenceTable(), nullptr);
    // All thirty entries fall in one salon, year and class, giving a single evidence row.
    EXPECT_EQ(sheet->evidenceTable()->model()->rowCount(), 1);
    sheet->cancelButton()->click();
    // Cancelling closes the sheet and clears the view's stored review as well.
    EXPECT_FALSE(view->bpeApplicationReview());
}

TEST_F(GPUAndBPECardsTest, ABPESheetWithoutRowsCannotGenerate)
{
    BPECrownApplicationPDFSnapshot snapshot;
    snapshot.target = BPELevel::bpe1;
    // Built directly from a snapshot with no evidence rows and empty first and last names.
    BPECrownApplicationReviewSheet sheet(snapshot, {}, {}, app.filePanels, app.alerts);
    auto *empty = sheet.findChild<QLabel *>(QStringLiteral("noEvidence"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), QStringLiteral("No qualifying BPE evidence rows."));
    EXPECT_FALSE(sheet.generateButton()->isEnabled());
    // With no rows there is no evidence table and no preview line, only the noEvidence label.
    EXPECT_EQ(sheet.evidenceTable(), nullptr);
    EXPECT_EQ(sheet.findChild<QLabel *>(QStringLiteral("previewLine")), nullptr);
    QStringList values;
    for (QLabel *label : sheet.findChildren<QLabel *>(QStringLiteral("rowValue")))
        values << label->text();
    // For an empty snapshot, two row values read 0 and five read Not recorded.
    EXPECT_EQ(values.count(QStringLiteral("0")), 2);
    EXPECT_EQ(values.count(QStringLiteral("Not recorded")), 5);
    // generatePDF called directly with no rows returns before asking for any save panel.
    sheet.generatePDF();
    EXPECT_TRUE(app.filePanels.saveRequests.isEmpty());
}

TEST_F(GPUAndBPECardsTest, TheBPESheetShowsTheWrittenPathAndKeepsItAfterAFailure)
{
    BPECrownApplicationPDFSnapshot snapshot;
    snapshot.target = BPELevel::bpe2;
    // The applicant name has stray spaces, while the first and last names are passed to the sheet
    // separately. The suggested file name comes out as BPE2_Ann_Smith.pdf, without those spaces.
    snapshot.applicantName = QStringLiteral(" Ann  Smith ");
    snapshot.evidenceRows = {{QStringLiteral("S|2025|CPDI"), QStringLiteral("Bristol"), QStringLiteral("2025"),
                              QStringLiteral("CPDI"), 50, day(2025, 5, 1)}};
    BPECrownApplicationReviewSheet sheet(snapshot, QStringLiteral("Ann"), QStringLiteral("Smith"), app.filePanels, app.alerts);
    sheet.show();
    const QString path = app.folder.filePath(QStringLiteral("BPE.pdf"));
    app.filePanels.saveAnswers = {path, app.folder.filePath(QStringLiteral("second.pdf"))};
    sheet.generateButton()->click();
    ASSERT_TRUE(sheet.generationResult());
    EXPECT_TRUE(QFile::exists(path));
    // After a successful write the sheet stays open and shows the written path in its generated
    // section.
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(sheet.generatedSection()->isVisible());
    EXPECT_EQ(sheet.generatedPath()->text(), path);
    EXPECT_EQ(app.filePanels.saveRequests[0].suggestedName, QStringLiteral("BPE2_Ann_Smith.pdf"));

    // Pointing at a template file that does not exist makes the next generation fail with an
    // alert, and the earlier path stays on show.
    sheet.setTemplatePath(app.folder.filePath(QStringLiteral("missing.pdf")));
    sheet.generatePDF();
    ASSERT_EQ(app.alerts.requests.size(), 1);
    EXPECT_EQ(app.alerts.requests[0].message, QStringLiteral("BPE application could not be prepared"));
    EXPECT_EQ(app.alerts.requests[0].informativeText,
              QStringLiteral("Velorine could not find the bundled BPE Crown application PDF template."));
    EXPECT_EQ(sheet.generatedPath()->text(), path);
}

TEST_F(GPUAndBPECardsTest, ReturnGeneratesAndEscapeCancelsInBothSheets)
{
    int generated = 0;
    // The GPU sheet takes a callback that does the generating; the counter records how often it
    // runs.
    GPUCrownApplicationReviewSheet gpu(GPUCrownApplicationReviewSnapshot{}, [&] { ++generated; });
    gpu.show();
    // Return acts as the generate button, so it runs the callback once.
    QTest::keyClick(&gpu, Qt::Key_Return);
    EXPECT_EQ(generated, 1);
    // Every line passes or warns: generating is never disabled.
    EXPECT_TRUE(gpu.generateButton()->isEnabled());
    // Escape hides the sheet and leaves the count at 1.
    QTest::keyClick(&gpu, Qt::Key_Escape);
    EXPECT_FALSE(gpu.isVisible());
    EXPECT_EQ(generated, 1);

    BPECrownApplicationPDFSnapshot snapshot;
    // A single evidence row is enough to enable generating in the BPE sheet.
    snapshot.evidenceRows = {{QStringLiteral("S|2025|CPDI"), QStringLiteral("Bristol"), QStringLiteral("2025"),
                              QStringLiteral("CPDI"), 1, day(2025, 5, 1)}};
    BPECrownApplicationReviewSheet bpe(snapshot, {}, {}, app.filePanels, app.alerts);
    bpe.show();
    // The panel's answer is a cancel, so the BPE sheet stays open and shows no generated section.
    app.filePanels.saveAnswers = {std::nullopt};
    QTest::keyClick(&bpe, Qt::Key_Return);
    EXPECT_EQ(app.filePanels.saveRequests.size(), 1);
    // With no target level and no names set, the suggested file name is No_Crown.pdf.
    EXPECT_EQ(app.filePanels.saveRequests[0].suggestedName, QStringLiteral("No_Crown.pdf"));
    EXPECT_TRUE(bpe.isVisible());
    EXPECT_FALSE(bpe.generatedSection()->isVisible());
    QTest::keyClick(&bpe, Qt::Key_Escape);
    EXPECT_FALSE(bpe.isVisible());
}
