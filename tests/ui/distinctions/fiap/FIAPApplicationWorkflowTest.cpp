/*
 * Exercises the FIAP application workflow through its widgets: the progress card, the award
 * details editor, the preflight sheet, the photograph selection sheet, the evidence review sheet
 * with its evidence and dossier steps, and the Distinctions window. The fixture holds test
 * services (defaults, alerts, scripted file panels), a parent window, a synthetic career and the
 * workflow it started. Helpers build a preflight presentation from the career's entries through
 * FIAPEngine, start the workflow with a cancel callback that counts calls and closes every sheet,
 * and walk it from preflight through selection to evidence review. Tests drive the sheets with
 * clicks, emitted signals and key presses, then check texts, visibility, choices stored in
 * defaults and files written through the file panels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QLineEdit>

#include "CareerGenerator.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "core/workspaces/distinctions/fiap/FIAPApplicationCareer.h"
#include "distinctions/fiap/FIAPApplicationEvidenceReviewSheet.h"
#include "distinctions/fiap/FIAPApplicationEvidenceWorkSection.h"
#include "distinctions/fiap/FIAPApplicationPreflightSheet.h"
#include "distinctions/fiap/FIAPApplicationWorkflow.h"
#include "distinctions/fiap/FIAPAwardDetailsEditor.h"
#include "distinctions/fiap/FIAPDossierStepView.h"
#include "distinctions/fiap/FIAPDossierSubmissionWorkRow.h"
#include "distinctions/fiap/FIAPEvidenceStepView.h"
#include "distinctions/fiap/FIAPProgressCardView.h"
#include "distinctions/fiap/FIAPSubmissionPhotographSelectionSheet.h"
#include "distinctions/fiap/FIAPSubmissionWorkRow.h"
#include "distinctions/shared/DashboardCard.h"
#include "distinctions/shell/DistinctionsView.h"
#include "distinctions/shell/ProgressColumn.h"
#include "ui/KeyboardSupport.h"
#include "ui/TypedDates.h"
#include "distinctions/shared/PatronProgressHeader.h"
#include "engines/FIAPEngine.h"
#include "platform/SceneStorage.h"
#include "store/ModelContainer.h"
#include "support/LibreOfficeConversion.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "workspaces/distinctions/fiap/FIAPApplicationStoredChoices.h"
#include "workspaces/distinctions/fiap/FIAPProgressCardFigures.h"

namespace {

// Defaults keys that the award editor and window tests read back to see what a save actually
// stored.
const QString awardedKey = QStringLiteral("settings.photographer.fiap.awardedDistinction");
const QString dateKey = QStringLiteral("settings.photographer.fiap.awardDate");
const QString firstTargetKey = QStringLiteral("settings.photographer.fiap.firstApplicationTarget");

// Collects every top-level QDialog that is currently visible; hidden dialogs are left out, so an
// empty list means a workflow closed all of its sheets.
QList<QDialog *> openDialogs()
{
    QList<QDialog *> open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            open.append(dialog);
    }
    return open;
}

class FIAPWorkflowTest : public ::testing::Test
{
protected:
    // Rejects any sheet a test left open, then handles pending events while the window and
    // services still exist, so one test's dialogs never reach the next.
    void TearDown() override
    {
        for (QDialog *dialog : openDialogs())
            dialog->done(QDialog::Rejected);
        QCoreApplication::processEvents();
    }

    // Builds a snapshot from the career's entries at call time: status against the target, the
    // full audit, and the target itself. It is not refreshed later, so works added afterwards only
    // show in a presentation built again (see the preflight test). Passing std::nullopt gives a
    // presentation with no target.
    FIAPApplicationPreflightPresentation presentation(std::optional<FIAPDistinction> target = FIAPDistinction::nfiap)
    {
        FIAPApplicationPreflightPresentation value;
        value.status = FIAPEngine::status(career.entries, target);
        value.audit = FIAPEngine::audit(career.entries);
        value.targetDistinction = target;
        return value;
    }

    // Starts a workflow over the window; Cancel ends it as the Distinctions window would.
    FIAPApplicationWorkflow *start(const FIAPApplicationPreflightPresentation &value)
    {
        // The services point at the fixture's own defaults, alerts and file panels, so stored
        // choices and scripted panel answers set by a test reach the workflow.
        FIAPApplicationWorkflow::Services services;
        services.defaults = &app.defaults;
        services.alerts = &app.alerts;
        services.filePanels = &app.filePanels;
        // The cancel lambda reads the workflow pointer when it runs, not when it is made, so after
        // a restart closeAll reaches the newest workflow. The comma operator counts first and then
        // closes.
        workflow = FIAPApplicationWorkflow::start(value, services, [this] { ++cancelled, workflow->closeAll(); }, &window);
        // Closing the preflight sheet also deletes it. open() shows it window-modal and returns at
        // once, so the test can keep driving it.
        workflow->preflightSheet()->setAttribute(Qt::WA_DeleteOnClose);
        workflow->preflightSheet()->open();
        return workflow;
    }

    // Ten NFIAP-eligible works, the applicant filled in, five chosen in a stored order.
    QStringList readyCareer()
    {
        // Three acceptances per work gives 30 in all, above the 25 that NFIAP needs.
        for (ImageModel *work : career.addWorks(10, 3, 5))
            works.append(work->id());
        FIAPApplicationCareer::fillApplicant(app.defaults);
        // The stored order is deliberately not the order the works were added, so later checks can
        // tell the stored order apart from a sorted one.
        const QStringList chosen{works[7], works[2], works[9], works[0], works[4]};
        // Stored under the NFIAP selection key, this is what the selection sheet loads as its
        // starting choice.
        app.defaults.setString(FIAPApplicationStoredChoices::selectionKey(FIAPDistinction::nfiap), encodeStoredIDs(chosen));
        return chosen;
    }

    // Preflight → selection → evidence review.
    FIAPApplicationEvidenceReviewSheet *openEvidence()
    {
        start(presentation());
        workflow->preflightSheet()->continueButton()->click();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function; callers
        // check the returned pointer instead.
        EXPECT_NE(workflow->selectionSheet(), nullptr);
        if (!workflow->selectionSheet())
            return nullptr;
        workflow->selectionSheet()->continueButton()->click();
        return workflow->evidenceSheet();
    }

    // Shared by every helper: defaults, alerts, file panels, navigation and a scratch folder.
    TestServices app;
    // Parent of every sheet, and the window whose keyboard focus must come back when a workflow
    // ends.
    QWidget window;
    FIAPApplicationCareer career;
    // Work ids in the order addWorks returned them; readyCareer picks its stored selection by
    // index from this list.
    QStringList works;
    FIAPApplicationWorkflow *workflow = nullptr;
    // Number of times the cancel callback ran; 1 means the workflow ended exactly once.
    int cancelled = 0;
};

} // namespace

TEST_F(FIAPWorkflowTest, TheCardShowsNothingStoredAndEachPressPresentsAFreshPreflight)
{
    SceneStorage scenes(QStringLiteral("main"), app.folder.filePath(QStringLiteral("scenes.ini")));
    QList<QUuid> presented;
    // The callback records only each presentation's id; two presses that give different ids show
    // that each press builds a fresh preflight rather than reusing one.
    FIAPProgressCardView card({}, [&](const FIAPApplicationPreflightPresentation &p) { presented.append(p.id); }, scenes,
                              app.navigation, app.defaults);
    card.resize(1200, 800);
    card.show();
    QCoreApplication::processEvents();
    // An empty defaults store shows the "nothing recorded" state: no awarded distinction and no
    // counts row, but the work row is still there.
    EXPECT_EQ(card.figures().awardedDistinctionText, QStringLiteral("None recorded"));
    EXPECT_EQ(card.awardButton()->text(), QStringLiteral("Record FIAP Award\u2026"));
    EXPECT_EQ(card.findChild<QWidget *>(QStringLiteral("fiapCountsRow")), nullptr);
    EXPECT_NE(card.findChild<QWidget *>(QStringLiteral("fiapWorkRow")), nullptr);
    EXPECT_GE(card.dashboardCard()->height(), 285);
    QToolButton *prepare = card.header()->actionButton();
    ASSERT_NE(prepare, nullptr);
    EXPECT_EQ(prepare->toolTip(), QStringLiteral("Prepare FIAP Application\u2026"));
    prepare->click();
    prepare->click();
    ASSERT_EQ(presented.size(), 2);
    EXPECT_NE(presented[0], presented[1]);
}

TEST_F(FIAPWorkflowTest, TheEditorStoresOnlyOnSaveAndSwapsItsSecondField)
{
    window.show();
    {
        // Each editor lives in its own scope, so it is destroyed before defaults are read back and
        // cannot write anything after the check.
        FIAPAwardDetailsEditor editor(app.defaults, QDateTime::currentDateTimeUtc(), &window);
        editor.open();
        EXPECT_FALSE(editor.isShowingAwardDate());
        EXPECT_TRUE(editor.firstTargetPicker()->isVisibleTo(&editor));
        editor.saveButton()->click();
    }
    // Saving an untouched editor still writes all three keys. The date reads back as 0, not the
    // fallback -1, so a value was actually stored.
    EXPECT_EQ(app.defaults.string(awardedKey), QStringLiteral("No Distinction"));
    EXPECT_EQ(app.defaults.string(firstTargetKey), QStringLiteral("Novice FIAP (NFIAP)"));
    EXPECT_EQ(app.defaults.number(dateKey, -1), 0.0);
    {
        FIAPAwardDetailsEditor editor(app.defaults, QDateTime::currentDateTimeUtc(), &window);
        editor.open();
        QComboBox *awarded = editor.awardedPicker();
        // setCurrentIndex does not emit activated, which QComboBox sends only for user picks, so
        // the test emits it itself to trigger the editor's handler.
        awarded->setCurrentIndex(2);
        Q_EMIT awarded->activated(2);
        // Choosing an awarded distinction swaps the second field from the first-target picker to
        // an award date that starts at today.
        EXPECT_TRUE(editor.isShowingAwardDate());
        EXPECT_TRUE(editor.awardDateField()->isVisibleTo(&editor));
        EXPECT_FALSE(editor.firstTargetPicker()->isVisibleTo(&editor));
        EXPECT_EQ(editor.awardDateField()->date(), QDate::currentDate());
        editor.cancelButton()->click();
    }
    // Cancel leaves the value stored by the first editor.
    EXPECT_EQ(app.defaults.string(awardedKey), QStringLiteral("No Distinction"));
    {
        FIAPAwardDetailsEditor editor(app.defaults, QDateTime::currentDateTimeUtc(), &window);
        editor.open();
        Q_EMIT editor.awardedPicker()->activated(2);
        editor.saveButton()->click();
    }
    // Index 2 is stored as AFIAP, and a date is now saved with it.
    EXPECT_EQ(app.defaults.string(awardedKey), QStringLiteral("Artist FIAP (AFIAP)"));
    EXPECT_TRUE(app.defaults.date(dateKey).has_value());
}

TEST_F(FIAPWorkflowTest, ThePreflightCountsBlockersAndFollowsTheSettings)
{
    start(presentation());
    FIAPApplicationPreflightSheet *sheet = workflow->preflightSheet();
    EXPECT_EQ(sheet->size(), QSize(680, 720));
    // Three check groups. The first holds 15 applicant checks, and index 4 is the application
    // country.
    ASSERT_EQ(sheet->checkGroups().size(), 3);
    EXPECT_EQ(sheet->checkGroups()[0].size(), 15);
    EXPECT_EQ(sheet->checkGroups()[0][4].message, QStringLiteral("FIAP application country missing"));
    // Continue stays hidden while any blocker remains.
    EXPECT_FALSE(sheet->continueButton()->isVisibleTo(sheet));

    // Settings changed while the sheet is open change the checks at once.
    FIAPApplicationCareer::fillApplicant(app.defaults);
    // "uk" changes the country message from missing to not safely mappable, so the sheet reads
    // settings live rather than from the snapshot.
    app.defaults.setString(QStringLiteral("settings.photographer.fiap.applicationCountry"), QStringLiteral("uk"));
    EXPECT_EQ(sheet->checkGroups()[0][4].message, QStringLiteral("FIAP application country cannot be mapped safely"));
    // The NFIAP numbers and the empty evidence still block.
    EXPECT_GT(sheet->blockerCount(), 1);

    // The open sheet's presentation is a snapshot, so the new works only count once the sheet is
    // closed and a new workflow is started.
    career.addWorks(10, 3, 5);
    sheet->closeSheet();
    start(presentation());
    sheet = workflow->preflightSheet();
    // With 30 acceptances and the applicant filled in, the unmappable "uk" is the single remaining
    // blocker.
    EXPECT_EQ(sheet->blockerCount(), 1);
    EXPECT_EQ(sheet->summaryHeadline(), QStringLiteral("Application not ready \u2014 1 item require attention"));
    EXPECT_EQ(sheet->summarySentence(), QStringLiteral("Resolve the blocker before preparing FIAP application files."));
    // A mappable country clears that last blocker while the sheet is open, and Continue appears.
    app.defaults.setString(QStringLiteral("settings.photographer.fiap.applicationCountry"), QStringLiteral("Wales"));
    EXPECT_EQ(sheet->summaryHeadline(), QStringLiteral("Application preflight complete"));
    EXPECT_TRUE(sheet->continueButton()->isVisibleTo(sheet));
}

TEST_F(FIAPWorkflowTest, AGeneratedCareerLearnsOfThePageCLimitAtThePreflight)
{
    // A generated career whose qualifying results outnumber the rows of the official Page C.
    QTemporaryDir folder;
    // Placeholder error that ModelContainer::open fills in if it fails.
    StoreError error(StoreError::Kind::other, {});
    auto container = ModelContainer::open(folder.filePath(QStringLiteral("VelorineV2.store")), &error);
    ASSERT_TRUE(container);
    // A fixed seed keeps the generated 8000 entries the same on every run; restore is expected to
    // return a false value on success.
    ASSERT_FALSE(SalonDatabaseBackupManager::restore(
        CareerGenerator::generate({.entries = 8000, .seed = 2026}), container->mainContext()));
    const QList<EntryModel *> entries = container->mainContext().fetchEntries();
    // The target after holding no distinction, with NFIAP as the fallback.
    const FIAPDistinction target = *nextApplicationTarget(FIAPDistinction::none, FIAPDistinction::nfiap);
    FIAPApplicationPreflightPresentation value;
    value.status = FIAPEngine::status(entries, target);
    value.audit = FIAPEngine::audit(entries);
    value.targetDistinction = target;
    const qint64 evidence = FIAPEngine::qualifyingRecords(value.status.records, target).size();
    // The premise of the test: the qualifying records must outnumber the rows Page C can hold, or
    // the blocker below would never appear.
    ASSERT_GT(evidence, FIAPDossierGenerator::pageCEvidenceRowLimit);
    FIAPApplicationCareer::fillApplicant(app.defaults);

    // The first sheet says so, with the numbers, and is the only thing in the way.
    start(value);
    FIAPApplicationPreflightSheet *sheet = workflow->preflightSheet();
    EXPECT_EQ(sheet->blockerCount(), 1);
    // Group 2 holds the evidence checks, and its second line is the Page C count.
    const QList<FIAPPreflightCheck> evidenceChecks = sheet->checkGroups()[2];
    ASSERT_GE(evidenceChecks.size(), 2);
    const FIAPPreflightCheck &line = evidenceChecks[1];
    EXPECT_EQ(line.status, FIAPPreflightCheckStatus::blocker);
    // The message carries the real record count and the 1500-row limit from the official Page C.
    EXPECT_EQ(line.message,
              QString::number(evidence) +
                  QStringLiteral(" Page C evidence records \u2014 the official Page C holds at most 1500"));
    EXPECT_FALSE(sheet->continueButton()->isVisibleTo(sheet));
}

TEST_F(FIAPWorkflowTest, TheSelectionDimsTheSixthRowAtFive)
{
    // Six works with three acceptances each gives 18, short of NFIAP's 25.
    const QList<ImageModel *> six = career.addWorks(6, 3, 5);
    FIAPApplicationCareer::fillApplicant(app.defaults);
    // A stored id that matches no work; loading the selection drops it and reports one removal.
    app.defaults.setString(FIAPApplicationStoredChoices::selectionKey(FIAPDistinction::nfiap),
                           encodeStoredIDs({QStringLiteral("gone")}));
    // 18 results are short of NFIAP's 25, so the preflight offers no Continue; the sheet is
    // opened directly.
    start(presentation());
    EXPECT_FALSE(workflow->preflightSheet()->continueButton()->isVisibleTo(workflow->preflightSheet()));
    // showSelection opens the selection sheet without going through Continue, which is hidden
    // here.
    workflow->showSelection();
    FIAPSubmissionPhotographSelectionSheet *sheet = workflow->selectionSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->size(), QSize(720, 680));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->warningLabel()->text(),
              QStringLiteral("1 previously selected photograph no longer qualifies and has been removed."));
    ASSERT_EQ(sheet->rows().size(), 6);
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(sheet->rows()[i], Qt::LeftButton);
    // Five picks reach the NFIAP limit and enable Continue.
    EXPECT_EQ(sheet->countLabel()->text(), QStringLiteral("5 of 5 selected"));
    EXPECT_TRUE(sheet->continueButton()->isEnabled());
    FIAPSubmissionWorkRow *sixth = sheet->rows()[5];
    // At the limit, unpicked rows are disabled and drawn at 0.55 opacity; a click on the sixth
    // changes nothing.
    EXPECT_FALSE(sixth->isEnabled());
    EXPECT_DOUBLE_EQ(sixth->drawnOpacity(), 0.55);
    QTest::mouseClick(sixth, Qt::LeftButton);
    EXPECT_FALSE(sheet->selection().isSelected(six[5]->id()));
    // Dropping one pick takes the count back below five, which enables the sixth row again and
    // disables Continue.
    QTest::mouseClick(sheet->rows()[0], Qt::LeftButton);
    EXPECT_TRUE(sixth->isEnabled());
    EXPECT_FALSE(sheet->continueButton()->isEnabled());

    // Back shows the preflight again; the choice stays stored.
    sheet->backButton()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(workflow->preflightSheet()->isVisible());
    // The four remaining picks are already stored, so the selection is written as it changes, not
    // only on Continue.
    EXPECT_EQ(decodeStoredIDs(app.defaults.string(FIAPApplicationStoredChoices::selectionKey(FIAPDistinction::nfiap))).size(), 4);
    // Back returns to the preflight without running the cancel callback.
    EXPECT_EQ(cancelled, 0);
}

TEST_F(FIAPWorkflowTest, ExpandedSectionsSurviveTheDossierStepAndEscapeEndsTheWorkflow)
{
    readyCareer();
    FIAPApplicationEvidenceReviewSheet *sheet = openEvidence();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->size(), QSize(820, 720));
    QCoreApplication::processEvents();
    FIAPEvidenceStepView *evidence = sheet->evidenceStep();
    EXPECT_EQ(evidence->statusHeadline()->text(), QStringLiteral("Evidence requirements satisfied"));
    ASSERT_GE(evidence->sections().size(), 2);
    // Expands the first two evidence sections; an expanded section has a records panel.
    evidence->sections()[0]->headerButton()->click();
    evidence->sections()[1]->headerButton()->click();
    EXPECT_NE(evidence->sections()[0]->recordsPanel(), nullptr);
    evidence->continueButton()->click();
    // Continue moves the stacked steps to the dossier step, and Back returns to the same evidence
    // view with both sections still expanded.
    EXPECT_EQ(sheet->steps()->currentWidget(), sheet->dossierStep());
    sheet->dossierStep()->backButton()->click();
    EXPECT_EQ(sheet->steps()->currentWidget(), evidence);
    EXPECT_TRUE(evidence->sections()[0]->isExpanded());
    EXPECT_TRUE(evidence->sections()[1]->isExpanded());

    // Escape on the review sheet runs the cancel callback once, and that closes every dialog in
    // the workflow.
    QTest::keyClick(sheet, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(openDialogs().isEmpty());
}

// Return on the evidence step continues wherever the focus was left: a clicked section header is
// never the default button.
TEST_F(FIAPWorkflowTest, ReturnOnTheEvidenceStepContinuesAfterASectionHeaderClick)
{
    // Each header click toggles the first section, so an even number of clicks leaves it collapsed
    // and an odd number leaves it expanded.
    struct Case {
        const char *name;
        int headerClicks;
        bool expanded;
    };
    const QList<Case> cases = {
        {"no click", 0, false},
        {"one click", 1, true},
        {"two clicks", 2, false},
    };
    // Built once: the career and the stored choices persist across cases, and each case starts a
    // new workflow.
    readyCareer();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FIAPApplicationEvidenceReviewSheet *sheet = openEvidence();
        ASSERT_NE(sheet, nullptr);
        // Makes the sheet the active window, so key clicks go to its focus widget as a user's keys
        // would.
        QApplication::setActiveWindow(sheet);
        QCoreApplication::processEvents();
        FIAPEvidenceStepView *evidence = sheet->evidenceStep();
        ASSERT_FALSE(evidence->sections().isEmpty());
        for (int click = 0; click < c.headerClicks; ++click)
            QTest::mouseClick(evidence->sections()[0]->headerButton(), Qt::LeftButton);
        // Return goes to whatever holds focus after the clicks, or to the sheet when nothing in it
        // does.
        QWidget *target = sheet->focusWidget() ? sheet->focusWidget() : static_cast<QWidget *>(sheet);
        QTest::keyClick(target, Qt::Key_Return);
        QCoreApplication::processEvents();
        // In every case Return moves to the dossier step and leaves the expansion alone, so the
        // focused header did not take Return as a click.
        EXPECT_EQ(sheet->steps()->currentWidget(), sheet->dossierStep());
        EXPECT_EQ(evidence->sections()[0]->isExpanded(), c.expanded);
        // Escape ends this case's workflow before the next case opens another.
        QTest::keyClick(sheet, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
}

TEST_F(FIAPWorkflowTest, AnUnmetRequirementKeepsContinueDisabled)
{
    // AFIAP at 70 of 75, 15 of 15 countries, 19 of 20 works; five works eligible.
    const QList<ImageModel *> eligible = career.addWorks(5, 5, 15);
    career.addWorks(13, 3, 15);
    career.addWorks(1, 6, 15);
    QStringList ids;
    for (ImageModel *work : eligible)
        ids.append(work->id());
    const FIAPStatus status = FIAPEngine::status(career.entries, FIAPDistinction::afiap);
    // Built directly with the eligible ids and a no-op cancel, skipping the preflight and
    // selection sheets.
    FIAPApplicationEvidenceReviewSheet sheet(FIAPDistinction::afiap, status, ids, app.defaults, true, [] {}, &window);
    EXPECT_EQ(sheet.evidenceStep()->statusHeadline()->text(), QStringLiteral("Evidence requires attention"));
    // The gaps are 75 − 70 = 5 acceptances and 20 − 19 = 1 work.
    EXPECT_EQ(sheet.evidenceStep()->statusDetail()->text(), QStringLiteral("Missing 5 acceptances, 1 work"));
    EXPECT_FALSE(sheet.evidenceStep()->continueButton()->isEnabled());
}

TEST_F(FIAPWorkflowTest, TheDossierStepReadsTheSettingsAndStoresAPickAtOnce)
{
    const QStringList chosen = readyCareer();
    // A nationality made only of spaces is shown as "Not recorded" and keeps Generate disabled.
    app.defaults.setString(QStringLiteral("settings.photographer.nationality"), QStringLiteral("   "));
    FIAPApplicationEvidenceReviewSheet *sheet = openEvidence();
    ASSERT_NE(sheet, nullptr);
    sheet->setDossierStepShown(true);
    FIAPDossierStepView *dossier = sheet->dossierStep();
    bool notRecorded = false;
    for (QLabel *label : dossier->details()->findChildren<QLabel *>())
        notRecorded = notRecorded || label->text() == QStringLiteral("Not recorded");
    EXPECT_TRUE(notRecorded);
    EXPECT_FALSE(dossier->generateButton()->isEnabled());
    app.defaults.setString(QStringLiteral("settings.photographer.nationality"), QStringLiteral("British"));
    // "male" is still not accepted, while "Male" is, so the value is matched with its capital
    // letter.
    app.defaults.setString(QStringLiteral("settings.photographer.fiap.sex"), QStringLiteral("male"));
    QCoreApplication::processEvents();
    EXPECT_EQ(dossier->statusHeadline()->text(), QStringLiteral("Dossier generation not yet available"));
    app.defaults.setString(QStringLiteral("settings.photographer.fiap.sex"), QStringLiteral("Male"));
    QCoreApplication::processEvents();
    EXPECT_EQ(dossier->statusHeadline()->text(), QStringLiteral("Ready to generate dossier"));
    EXPECT_TRUE(dossier->generateButton()->isEnabled());

    const QList<FIAPDossierSubmissionWorkRow *> rows = dossier->workRows();
    ASSERT_EQ(rows.size(), 5);
    QComboBox *picker = rows[1]->picker();
    ASSERT_GE(picker->count(), 2);
    // A single pick is stored at once under the representative key, mapping the work's image id to
    // the record id held as the picker item's data.
    Q_EMIT picker->activated(1);
    const QHash<QString, QString> map =
        decodeStoredRecordIDs(app.defaults.string(FIAPApplicationStoredChoices::representativeKey(FIAPDistinction::nfiap)));
    EXPECT_EQ(map.value(rows[1]->work().imageID), picker->itemData(1).toString());
    // The second row is the second stored choice, so dossier rows follow the stored selection
    // order.
    EXPECT_EQ(rows[1]->work().imageID, chosen[1]);
}

TEST_F(FIAPWorkflowTest, GenerationWritesTheDossierAndEndsTheWorkflow)
{
    const QStringList chosen = readyCareer();
    FIAPApplicationEvidenceReviewSheet *sheet = openEvidence();
    ASSERT_NE(sheet, nullptr);
    sheet->setDossierStepShown(true);
    QCoreApplication::processEvents();
    // Matches the suggested file name, which is built from the target and the applicant's name.
    const QString path = app.folder.filePath(QStringLiteral("NFIAP_Ana_Doe.xlsx"));

    // A cancelled panel writes nothing and keeps the step.
    app.filePanels.saveAnswers = {std::nullopt};
    sheet->dossierStep()->generateButton()->click();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_EQ(app.filePanels.saveRequests.size(), 1);
    EXPECT_EQ(app.filePanels.saveRequests[0].suggestedName, QStringLiteral("NFIAP_Ana_Doe.xlsx"));
    EXPECT_EQ(app.filePanels.saveRequests[0].title, QStringLiteral("Save FIAP Dossier"));

    // The next answer supplies the path; a successful write ends the workflow through the same
    // cancel callback.
    app.filePanels.saveAnswers = {path};
    sheet->dossierStep()->generateButton()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(app.filePanels.savedFiles, QStringList{path});
    EXPECT_TRUE(app.alerts.requests.isEmpty());
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(openDialogs().isEmpty());

    // The Page A order check needs LibreOffice to turn the workbook into CSV; without it, the test
    // stops after the file checks.
    if (LibreOfficeConversion::sofficePath().isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    const QString csv = app.folder.filePath(QStringLiteral("csv"));
    ASSERT_EQ(LibreOfficeConversion::convertSheetsToCSV(path, csv, app.folder.filePath(QStringLiteral("profile")), true),
              QString());
    const QString pageA = LibreOfficeConversion::sheetCSV(csv, QStringLiteral("NFIAP_Ana_Doe"), QStringLiteral("Page A"));
    QHash<QString, QString> titles;
    for (const EntryModel *entry : career.entries)
        titles.insert(entry->image()->id(), entry->image()->title());
    // Page A lists the five works in the stored order.
    qsizetype previous = -1;
    for (const QString &id : chosen) {
        const qsizetype at = pageA.indexOf(titles.value(id) + QLatin1Char(','));
        EXPECT_GT(at, previous) << titles.value(id).toStdString() << "\n" << pageA.toStdString();
        previous = at;
    }
}

// However the workflow ends, the dossier written or Escape on any of its sheets, the window it
// started from has the keyboard again, on the control that had it.
TEST_F(FIAPWorkflowTest, TheWindowTheWorkflowStartedFromHasTheKeyboardBackWhenItEnds)
{
    readyCareer();
    // A field and a button on the window; the button holds focus before each run, and focus must
    // come back to it rather than to the first control.
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit;
    auto *button = new QPushButton(QStringLiteral("Generate FIAP Dossier…"));
    layout->addWidget(field);
    layout->addWidget(button);
    enum class Ending { generated, escapeOnPreflight, escapeOnSelection, escapeOnEvidence };
    const QString path = app.folder.filePath(QStringLiteral("NFIAP_Ana_Doe.xlsx"));
    for (const Ending ending :
         {Ending::generated, Ending::escapeOnPreflight, Ending::escapeOnSelection, Ending::escapeOnEvidence}) {
        // Every ending runs against the same career and the same stored choices; only the way the
        // workflow ends changes.
        SCOPED_TRACE(int(ending));
        Keyboard::activate(&window);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), button);
        // Reset on each pass so that 1 means exactly this ending ran the callback.
        cancelled = 0;
        if (ending == Ending::escapeOnPreflight) {
            start(presentation());
            QCoreApplication::processEvents();
            QTest::keyClick(workflow->preflightSheet(), Qt::Key_Escape);
        } else if (ending == Ending::escapeOnSelection) {
            start(presentation());
            workflow->preflightSheet()->continueButton()->click();
            QCoreApplication::processEvents();
            QTest::keyClick(workflow->selectionSheet(), Qt::Key_Escape);
        } else {
            FIAPApplicationEvidenceReviewSheet *sheet = openEvidence();
            ASSERT_NE(sheet, nullptr);
            QCoreApplication::processEvents();
            if (ending == Ending::escapeOnEvidence) {
                QTest::keyClick(sheet, Qt::Key_Escape);
            } else {
                sheet->setDossierStepShown(true);
                // Only the generated ending writes the file, and the check after the loop relies
                // on it.
                app.filePanels.saveAnswers = {path};
                sheet->dossierStep()->generateButton()->click();
            }
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(cancelled, 1);
        EXPECT_TRUE(openDialogs().isEmpty());
        // After each ending, the starting window is active again and the same button has focus.
        EXPECT_EQ(QApplication::activeWindow(), &window);
        EXPECT_EQ(QApplication::focusWidget(), button);
    }
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(FIAPWorkflowTest, AFailedGenerationAlertsAndKeepsTheEarlierFile)
{
    readyCareer();
    // A date of birth stored in yyyy-mm-dd form passes the earlier steps but fails when the
    // workbook is built.
    app.defaults.setString(QStringLiteral("settings.photographer.dateOfBirth"), QStringLiteral("1970-01-01"));
    FIAPApplicationEvidenceReviewSheet *sheet = openEvidence();
    ASSERT_NE(sheet, nullptr);
    sheet->setDossierStepShown(true);
    QCoreApplication::processEvents();
    const QString path = app.folder.filePath(QStringLiteral("earlier.xlsx"));
    {
        // An existing file at the target path shows that a failed generation leaves it as it was.
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    app.filePanels.saveAnswers = {path};
    // Scripted answer that dismisses the failure alert.
    app.alerts.answers = {0};
    sheet->dossierStep()->generateButton()->click();
    ASSERT_EQ(app.alerts.requests.size(), 1);
    EXPECT_EQ(app.alerts.requests[0].message, QStringLiteral("FIAP dossier could not be generated"));
    EXPECT_EQ(app.alerts.requests[0].informativeText,
              QStringLiteral("Date of birth must be recorded as dd/mm/yyyy for the official FIAP workbook."));
    EXPECT_TRUE(sheet->isVisible());
    // After a failure the sheet stays on the dossier step and the workflow does not end.
    EXPECT_EQ(sheet->steps()->currentWidget(), sheet->dossierStep());
    EXPECT_EQ(cancelled, 0);
    // Nothing was written there: the panel does not remember the folder.
    EXPECT_TRUE(app.filePanels.savedFiles.isEmpty());
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
}

TEST_F(FIAPWorkflowTest, TheDistinctionsWindowShowsSettingChangesAtOnceAndEscapeEndsItsWorkflow)
{
    DistinctionsView view(app.services(),
                          std::make_unique<SceneStorage>(QStringLiteral("main"), app.folder.filePath(QStringLiteral("scenes.ini"))));
    view.resize(1400, 800);
    view.show();
    view.selectSection(DistinctionsSection::fiap);
    // The card is fetched again after each change rather than held, so the checks do not depend on
    // the same card object surviving a settings change.
    auto card = [&view] { return qobject_cast<FIAPProgressCardView *>(view.progressColumn()->card()); };
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->figures().awardedDistinctionText, QStringLiteral("None recorded"));
    // A new award is shown at once, and the next target moves on from AFIAP to EFIAP.
    app.defaults.setString(awardedKey, QStringLiteral("Artist FIAP (AFIAP)"));
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->figures().awardedDistinctionText, QStringLiteral("Artist FIAP (AFIAP)"));
    EXPECT_EQ(card()->figures().nextTargetText, QStringLiteral("Excellence FIAP (EFIAP)"));

    card()->header()->actionButton()->click();
    auto *preflight = qobject_cast<FIAPApplicationPreflightSheet *>(view.presentedSheet());
    ASSERT_NE(preflight, nullptr);
    // The window reports an open FIAP preflight while the sheet is shown, and reports none once
    // Escape has ended the workflow.
    EXPECT_TRUE(view.fiapApplicationPreflight());
    QTest::keyClick(preflight, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.fiapApplicationPreflight());
    EXPECT_TRUE(openDialogs().isEmpty());
}

TEST_F(FIAPWorkflowTest, ATypedAwardDateIsTheOneTheEditorHolds)
{
    window.show();
    FIAPAwardDetailsEditor editor(app.defaults, QDateTime::currentDateTimeUtc(), &window);
    editor.open();
    // Switches the editor to its award date field.
    Q_EMIT editor.awardedPicker()->activated(2);
    ASSERT_TRUE(editor.awardDateField()->isVisible());
    editor.awardDateField()->setFocus();
    // Types into each section of the date field and compares the field with the draft's award
    // date, turned into a local calendar date.
    TypedDates::typeOverEverySection(editor.awardDateField(),
                                     [&editor] { return editor.draft().draftAwardDate().toLocalTime().date(); });
}

// A representative picked with the arrow keys is stored, the step is built again, and the keyboard
// is still in that photograph's picker: the next arrow picks again and Tab goes on to the next one.
TEST_F(FIAPWorkflowTest, ARepresentativePickedWithTheArrowsKeepsTheKeyboard)
{
    readyCareer();
    window.show();
    FIAPApplicationEvidenceReviewSheet *sheet = openEvidence();
    ASSERT_NE(sheet, nullptr);
    sheet->setDossierStepShown(true);
    Keyboard::activate(sheet);
    FIAPDossierStepView *dossier = sheet->dossierStep();
    QList<FIAPDossierSubmissionWorkRow *> rows = dossier->workRows();
    ASSERT_EQ(rows.size(), 5);
    const QString imageID = rows[1]->work().imageID;
    // At least three items, so two Down presses from the first item still make two real picks.
    ASSERT_GE(rows[1]->picker()->count(), 3);
    rows[1]->picker()->setFocus(Qt::TabFocusReason);
    // Reads back the representative record stored for the second row's image.
    const auto stored = [this, &imageID] {
        return decodeStoredRecordIDs(
                   app.defaults.string(FIAPApplicationStoredChoices::representativeKey(FIAPDistinction::nfiap)))
            .value(imageID);
    };

    for (int pick = 0; pick < 2; ++pick) {
        Keyboard::press(sheet, Qt::Key_Down);
        QCoreApplication::processEvents();
        // Each pick rebuilds the step, so the rows are fetched again before the picker and focus
        // are checked.
        rows = dossier->workRows();
        ASSERT_EQ(rows.size(), 5);
        QComboBox *picker = rows[1]->picker();
        EXPECT_EQ(Keyboard::target(sheet), picker) << "pick " << pick << Keyboard::describe(Keyboard::target(sheet));
        // After every pick, the stored record equals the picker's current item data.
        EXPECT_EQ(stored(), picker->currentData().toString());
    }
    // Tab from the rebuilt picker goes on to the next photograph's picker.
    Keyboard::press(sheet, Qt::Key_Tab);
    EXPECT_EQ(Keyboard::target(sheet), dossier->workRows()[2]->picker());
}
