/*
 * Checks how ContentView swaps sections: a section it has made is hidden and kept while another
 * shows, and is reused when it is shown again. The fixture builds a small store (two salons, two
 * images, one entry), saves it and shows the view. switchTo goes through the navigation's selected
 * section and then runs the event loop, while settle runs the deferred deletions, so that a
 * section or detail dropped by a switch is really gone and its QPointer reads null. The tests
 * check what state a section comes back with, that record changes made while it was hidden appear
 * on its return, that commands wait for their section, how the Distinctions summary made ahead is
 * used, what a database reset drops, and where the focus lands.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include "app/ContentView.h"
#include "distinctions/fiap/FIAPEmbeddedRecordsReview.h"
#include "distinctions/fiap/FIAPProgressCardView.h"
#include "distinctions/shell/DistinctionsView.h"
#include "distinctions/shell/ProgressColumn.h"
#include "images/ImageLibraryListModel.h"
#include "images/ImageLibraryView.h"
#include "images/ImageRecordDetailView.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/KeptSection.h"
#include "platform/TextServices.h"
#include "salons/SalonDetailView.h"
#include "salons/SalonEntriesSection.h"
#include "salons/SalonNameHeader.h"
#include "salons/SalonsView.h"
#include "settings/PhotographerSettings.h"
#include "settings/SalonsSettings.h"
#include "store/ModelContainer.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "workspaces/distinctions/shared/DistinctionsSummaryAhead.h"
#include "workspaces/images/ImageLibraryController.h"
#include "workspaces/salons/SalonsSection.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixed dates: the closing dates of the March and May salons, and the entry date.
const QDateTime firstMarch(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
const QDateTime firstMay(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);

// The main window's content over a small career: two salons (March with one entry of "Heron",
// May), two images ("Heron", "Kestrel"), shown at the main window's size.
class SectionSwitchTest : public ::testing::Test
{
protected:
    TestServices app;
    // Members are set up in declaration order, so app exists before these helpers use its context,
    // and the constructor body saves them all at once.
    SalonModel *march = addSalon(u"March"_s, firstMarch);
    SalonModel *may = addSalon(u"May"_s, firstMay);
    ImageModel *heron = addImage(u"Heron"_s);
    ImageModel *kestrel = addImage(u"Kestrel"_s);
    // The status "Accepted" counts as no acceptance in the Distinctions figures; cases below that
    // set "Acceptance" raise the acceptances from 0 to 1.
    EntryModel *entry = addEntry(march, heron);
    std::unique_ptr<ContentView> view;

    SectionSwitchTest()
    {
        // Saved before the view is made, so the view starts from stored records rather than
        // pending ones.
        save();
        view = std::make_unique<ContentView>(app.services());
        view->resize(1400, 760);
        view->show();
    }

    ModelContext &context() { return app.container->mainContext(); }
    void save() { ASSERT_FALSE(context().save()); }

    SalonModel *addSalon(const QString &name, const QDateTime &closing)
    {
        auto salon =
            SalonModel::create({.id = TextServices::newUUIDString(), .name = name, .closingDate = closing});
        context().insert(salon);
        return salon.get();
    }

    ImageModel *addImage(const QString &title)
    {
        auto image = ImageModel::create({.id = TextServices::newUUIDString(),
                                         .title = title,
                                         .dateAdded = QDateTime::currentDateTimeUtc()});
        context().insert(image);
        return image.get();
    }

    EntryModel *addEntry(SalonModel *salon, ImageModel *image)
    {
        return EntryModel::create({.id = TextServices::newUUIDString(),
                                   .entryClassValue = u"Open Colour"_s,
                                   .statusValue = u"Accepted"_s,
                                   .imageTypeValue = u"PI"_s,
                                   .entryDate = firstMarch,
                                   .image = image,
                                   .salon = salon})
            .get();
    }

    void switchTo(AppSection section)
    {
        // The plain navigation setter, followed by one pass of the event loop, lets the view react
        // to the switch.
        app.navigation.setSelectedSection(section);
        QCoreApplication::processEvents();
    }

    // Asks for the Distinctions summary ahead, as the start does, and waits for it to be made.
    void prepareDistinctionsSummary()
    {
        view->prepareDistinctionsSummary();
        // Waits up to 60 s for the background preparation to finish.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->distinctionsSummaryAhead().isPreparing(); }, 60000));
    }

    // Runs the deletions the switches left.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Gives the current section as the requested type; a wrong type is reported by the
    // expectation.
    template <typename Section> Section &shown()
    {
        auto *section = qobject_cast<Section *>(view->currentContent());
        EXPECT_TRUE(section);
        return *section;
    }
};

// Each section is shown, hidden behind another and shown again, and must come back as the very
// same widget.
TEST_F(SectionSwitchTest, ASectionShownAgainIsTheOneMadeBeforeAndHiddenMeanwhile)
{
    const struct {
        AppSection section;
        AppSection other;
    } cases[] = {{AppSection::salons, AppSection::images},
                 {AppSection::images, AppSection::distinctions},
                 {AppSection::distinctions, AppSection::salons}};
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.section).toStdString());
        switchTo(c.section);
        QPointer<QWidget> first = view->currentContent();
        switchTo(c.other);
        settle();
        ASSERT_TRUE(first);
        EXPECT_FALSE(first->isVisible());
        // While hidden, the section is listed among the kept sections.
        EXPECT_TRUE(view->keptSections().contains(first.data()));
        switchTo(c.section);
        EXPECT_EQ(view->currentContent(), first.data());
        EXPECT_TRUE(first->isVisible());
        // Once shown again, it is no longer counted as kept.
        EXPECT_FALSE(view->keptSections().contains(first.data()));
    }
}

TEST_F(SectionSwitchTest, SalonsComeBackOnTheLastSelectedSalonOpenedAfresh)
{
    auto &salons = shown<SalonsView>();
    salons.section().select(march->id());
    QPointer<SalonDetailView> detail = salons.detailView();
    ASSERT_TRUE(detail);
    // An entry is selected in the detail, so that its return can be seen to clear the selection.
    detail->state().selectEntry(entry->id());
    detail->entriesSection()->refreshSelection();

    switchTo(AppSection::images);
    settle();
    // Hidden, the section holds no detail and so no edit session.
    EXPECT_FALSE(detail);
    EXPECT_FALSE(salons.detailView());
    EXPECT_FALSE(salons.hasUnsavedChanges());

    switchTo(AppSection::salons);
    ASSERT_TRUE(salons.detailView());
    EXPECT_EQ(salons.detailView()->state().salon(), march);
    EXPECT_EQ(salons.detailView()->nameHeader()->nameField()->text(), u"March"_s);
    EXPECT_TRUE(salons.detailView()->state().selectedEntryIDs().isEmpty());
    // The salon comes back selected in the list and in the navigation, with no draft open.
    EXPECT_EQ(salons.salonList()->selectedItems().size(), 1);
    EXPECT_TRUE(app.navigation.hasSelectedSalon());
    EXPECT_FALSE(app.navigation.isEditingSalonDraft());

    // A stored last salon that another launch left names the salon selected on return.
    switchTo(AppSection::images);
    // A last salon stored while the section is hidden decides which salon is selected on return.
    SalonsSettings::lastSelectedSalonID.write(app.defaults, may->id());
    switchTo(AppSection::salons);
    EXPECT_EQ(salons.detailView()->state().salon(), may);
}

// Changes saved while a section is hidden are only noted then, and are applied when the section
// shows again.
TEST_F(SectionSwitchTest, RecordsChangedWhileASectionIsHiddenShowOnItsReturn)
{
    switchTo(AppSection::distinctions);
    auto &distinctions = shown<DistinctionsView>();
    switchTo(AppSection::images);
    auto &images = shown<ImageLibraryView>();
    switchTo(AppSection::salons);
    auto &salons = shown<SalonsView>();

    switchTo(AppSection::images);
    march->setName(u"Early March"_s);
    addSalon(u"June"_s, QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
    save();
    // The hidden sections only noted the change.
    EXPECT_EQ(salons.section().displayedSalons().size(), 2);
    EXPECT_EQ(distinctions.summary().salons, 2);
    switchTo(AppSection::salons);
    // Back on screen, the list shows three salons, and the renamed March salon is the first row.
    ASSERT_EQ(salons.salonList()->count(), 3);
    EXPECT_EQ(salons.salonList()->item(0)->text(), u"Early March"_s);
    EXPECT_EQ(salons.detailView()->nameHeader()->nameField()->text(), u"Early March"_s);

    addImage(u"Avocet"_s);
    save();
    // The hidden image library still has two rows until it is shown.
    EXPECT_EQ(images.listModel()->rowCount(), 2);
    switchTo(AppSection::images);
    ASSERT_EQ(images.listModel()->rowCount(), 3);
    // On return, the new image is the first row.
    EXPECT_EQ(images.listModel()->image(0)->title(), u"Avocet"_s);

    switchTo(AppSection::distinctions);
    // Three salons and three images, counting the ones added while Distinctions was hidden.
    EXPECT_EQ(distinctions.summary().salons, 3);
    EXPECT_EQ(distinctions.summary().masterImages, 3);
}

TEST_F(SectionSwitchTest, ImagesComeBackWithoutTheirSearchOnTheImageAskedFor)
{
    switchTo(AppSection::images);
    auto &images = shown<ImageLibraryView>();
    images.library().setSelectedImageID(heron->id());
    QPointer<ImageRecordDetailView> detail = images.detail();
    // A search that matches nothing empties the list before the section is left.
    images.searchField()->setText(u"nothing like it"_s);
    EXPECT_EQ(images.listModel()->rowCount(), 0);

    switchTo(AppSection::salons);
    settle();
    EXPECT_FALSE(detail);
    // An entry's "Go to Image" while the section is hidden: the request waits for the section.
    app.navigation.setRequestedImageID(kestrel->id());
    EXPECT_EQ(app.navigation.requestedImageID(), kestrel->id());
    switchTo(AppSection::images);
    // On return the search is cleared, both in the field and in the library's state.
    EXPECT_TRUE(images.searchField()->text().isEmpty());
    EXPECT_TRUE(images.library().searchText().isEmpty());
    EXPECT_EQ(images.listModel()->rowCount(), 2);
    EXPECT_EQ(images.library().selectedImageID(), kestrel->id());
    // The requested image is selected and the request is consumed.
    EXPECT_FALSE(app.navigation.requestedImageID());
    ASSERT_TRUE(images.detail());
    EXPECT_EQ(&images.detail()->image(), kestrel);
    EXPECT_TRUE(app.navigation.hasSelectedImage());
}

// A Distinctions section comes back as the same card, with its review on the first tab and
// scrolled to the top; a sheet it presented is gone.
TEST_F(SectionSwitchTest, DistinctionsComeBackOnTheFirstReviewTabWithTheirFiguresKept)
{
    switchTo(AppSection::distinctions);
    auto &distinctions = shown<DistinctionsView>();
    // The window's stored choice may be another federation.
    distinctions.selectWorkspace(DistinctionsWorkspace::progress);
    distinctions.selectSection(DistinctionsSection::fiap);
    auto *card = qobject_cast<FIAPProgressCardView *>(distinctions.progressColumn()->card());
    ASSERT_TRUE(card);
    card->recordsReview()->selectTab(FIAPEmbeddedReviewTab::excluded);
    // A sheet it presented, closed (as the user must before leaving) or not.
    distinctions.presentPSAReview();
    QPointer<QDialog> sheet = distinctions.presentedSheet();
    ASSERT_TRUE(sheet);

    switchTo(AppSection::salons);
    settle();
    // The sheet was deleted with the switch, and the PSA review went with it.
    EXPECT_FALSE(sheet);
    EXPECT_FALSE(distinctions.psaApplicationReview());
    switchTo(AppSection::distinctions);
    // Nothing changed: the same card, back on its first tab.
    EXPECT_EQ(distinctions.progressColumn()->card(), card);
    // The excluded tab chosen before leaving is reset to the eligible tab.
    EXPECT_EQ(card->recordsReview()->selectedTab(), FIAPEmbeddedReviewTab::eligible);
    EXPECT_EQ(distinctions.progressColumn()->verticalScrollBar()->value(), 0);
}

TEST_F(SectionSwitchTest, CommandsAndRequestsWaitForAHiddenSectionToBeShown)
{
    switchTo(AppSection::distinctions);
    auto &distinctions = shown<DistinctionsView>();
    switchTo(AppSection::images);

    // A command for the Salons section, issued while Images shows, switches to Salons and opens a
    // draft salon there.
    app.navigation.issue(AppCommand::newSalon, AppSection::salons);
    QCoreApplication::processEvents();
    auto &salons = shown<SalonsView>();
    EXPECT_TRUE(salons.section().draft().has_value());
    EXPECT_FALSE(app.navigation.commandRequest());
    // While the draft is open the section picker is disabled; discarding the draft enables it
    // again.
    EXPECT_FALSE(view->sectionPicker()->isEnabled());
    salons.section().discardDraftSalon();
    EXPECT_TRUE(view->sectionPicker()->isEnabled());

    // Opening a distinction reuses the kept Distinctions section and uses up both of its requests.
    app.navigation.openDistinction(AppDistinctionSection::psa);
    EXPECT_EQ(view->currentContent(), &distinctions);
    EXPECT_EQ(distinctions.choices().selectedSection(), DistinctionsSection::psa);
    EXPECT_FALSE(app.navigation.requestedDistinctionSection());
    EXPECT_FALSE(app.navigation.requestedDistinctionsWorkspace());
}

TEST_F(SectionSwitchTest, ASectionLeftWithItsEditOpenGoesWithTheEdit)
{
    QPointer<SalonsView> salons = &shown<SalonsView>();
    SalonDetailView *detail = salons->detailView();
    ASSERT_TRUE(detail);
    detail->nameHeader()->nameField()->setText(u"Edited"_s);
    // Emitting nameEdited starts the edit session, as typing into the field would.
    Q_EMIT detail->nameHeader()->nameEdited(u"Edited"_s);
    ASSERT_TRUE(app.navigation.isEditingSalonDraft());

    // Every command settles the edit before it leaves the section; only the raw setter switches
    // past the settling and the lock, and the section then goes rather than come back with it.
    app.navigation.setRequestedImageID(heron->id());
    app.navigation.setSelectedSection(AppSection::images);
    // The section left with an edit open is not kept.
    EXPECT_TRUE(view->keptSections().isEmpty());
    settle();
    EXPECT_FALSE(salons);
    EXPECT_FALSE(app.navigation.isEditingSalonDraft());
    // The edit is dropped: the salon keeps its stored name.
    EXPECT_EQ(march->name(), u"March"_s);
    switchTo(AppSection::salons);
    // A new Salons section is made, listing both salons.
    EXPECT_EQ(shown<SalonsView>().salonList()->count(), 2);
}

// The summary prepared ahead is taken by the Distinctions section the first time it is made, as
// long as nothing changed in between.
TEST_F(SectionSwitchTest, DistinctionsFirstShownTakeTheSummaryMadeAheadOfThemWhenNothingChanged)
{
    prepareDistinctionsSummary();
    const DistinctionsSummary *ahead = view->distinctionsSummaryAhead().prepared();
    ASSERT_TRUE(ahead);
    const std::shared_ptr<const FIAPTargetEvaluation> evaluation = ahead->fiapEvaluation;
    ASSERT_TRUE(evaluation);

    switchTo(AppSection::distinctions);
    const auto &distinctions = shown<DistinctionsView>();
    EXPECT_EQ(distinctions.summary().fiapEvaluation, evaluation);
    // Taking the summary clears it from the ahead store.
    EXPECT_FALSE(view->distinctionsSummaryAhead().prepared());
    // One entry, two salons and two images, as the fixture stored them.
    EXPECT_EQ(distinctions.summary().entries, 1);
    EXPECT_EQ(distinctions.summary().salons, 2);
    EXPECT_EQ(distinctions.summary().masterImages, 2);

    // Once the section is made, shown or kept, it keeps its own figures.
    prepareDistinctionsSummary();
    EXPECT_FALSE(view->distinctionsSummaryAhead().prepared());
    switchTo(AppSection::salons);
    prepareDistinctionsSummary();
    EXPECT_FALSE(view->distinctionsSummaryAhead().prepared());
}

// Cases run in order over the same store, so saved changes carry forward. For example, the June
// salon saved in the first case makes three salons for the rest; July, left unsaved, shows four
// and is rolled back at the end of its case; the entry set to "Acceptance" and saved gives one
// acceptance from then on.
TEST_F(SectionSwitchTest, DistinctionsFirstShownMakeTheirOwnSummaryAfterAnyChangeSinceOneWasMadeAhead)
{
    const struct {
        const char *change;
        std::function<void()> apply;
        // The figures the section shows then.
        qint64 salons;
        qint64 acceptances;
        QString fiapStatus;
    } cases[] = {
        {"a salon added and saved",
         [&] {
             addSalon(u"June"_s, QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC));
             save();
         },
         3, 0, u"None yet"_s},
        {"a salon added and not saved yet",
         [&] { addSalon(u"July"_s, QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC)); }, 4, 0, u"None yet"_s},
        {"an entry's result changed in place and not saved yet",
         [&] { entry->setStatusValue(u"Acceptance"_s); }, 3, 1, u"None yet"_s},
        {"a change rolled back",
         [&] {
             march->setName(u"Early March"_s);
             context().rollback();
         },
         3, 0, u"None yet"_s},
        {"an entry's result changed in place and saved",
         [&] {
             entry->setStatusValue(u"Acceptance"_s);
             save();
         },
         3, 1, u"None yet"_s},
        {"the awarded FIAP distinction stored",
         [&] { PhotographerSettings::awardedFIAPDistinction.write(app.defaults, rawValue(FIAPDistinction::afiap)); },
         3, 1, u"AFIAP"_s},
        {"a database reset begun and ended",
         [&] {
             app.navigation.beginDatabaseReset();
             app.navigation.endDatabaseReset();
             QCoreApplication::processEvents();
         },
         3, 1, u"AFIAP"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        // A new view for each case, so no Distinctions section exists yet when the summary is
        // prepared ahead.
        view = std::make_unique<ContentView>(app.services());
        prepareDistinctionsSummary();
        ASSERT_TRUE(view->distinctionsSummaryAhead().prepared());
        const std::shared_ptr<const FIAPTargetEvaluation> evaluation =
            view->distinctionsSummaryAhead().prepared()->fiapEvaluation;

        c.apply();
        switchTo(AppSection::distinctions);
        const auto &distinctions = shown<DistinctionsView>();
        // After a change, the section makes its own evaluation rather than taking the one prepared
        // ahead.
        EXPECT_NE(distinctions.summary().fiapEvaluation, evaluation);
        EXPECT_EQ(distinctions.summary().salons, c.salons);
        EXPECT_EQ(distinctions.summary().acceptances, c.acceptances);
        EXPECT_EQ(distinctions.summary().statusText(DistinctionsSection::fiap), c.fiapStatus);
        switchTo(AppSection::salons);
        // A change left pending goes, so that the next case starts from stored records.
        if (context().hasChanges())
            context().rollback();
        // The view is dropped and its deletions are run before the next case builds a new one.
        view.reset();
        settle();
    }
}

// A saved change while Distinctions is not shown makes the view prepare the summary ahead again,
// and the section then takes it.
TEST_F(SectionSwitchTest, AfterAChangeWhileDistinctionsAreNotShownTheirSummaryIsMadeAheadAgainAndTaken)
{
    prepareDistinctionsSummary();
    // The section not made yet, then made and kept while another section shows.
    for (const char *section : {"not made yet", "kept"}) {
        SCOPED_TRACE(section);
        ASSERT_TRUE(shown<SalonsView>().isVisible());
        // A new acceptance, once saved, is what sets the preparation ahead going again.
        addEntry(may, kestrel)->setStatusValue(u"Acceptance"_s);
        save();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->distinctionsSummaryAhead().prepared() != nullptr; }, 60000));
        const std::shared_ptr<const FIAPTargetEvaluation> evaluation =
            view->distinctionsSummaryAhead().prepared()->fiapEvaluation;
        // The entry count the taken summary must show.
        const qint64 entries = context().fetchEntries().size();

        switchTo(AppSection::distinctions);
        const auto &distinctions = shown<DistinctionsView>();
        EXPECT_EQ(distinctions.summary().fiapEvaluation, evaluation);
        EXPECT_EQ(distinctions.summary().entries, entries);
        EXPECT_FALSE(view->distinctionsSummaryAhead().prepared());

        // While the section is shown it makes its own figures as the records change.
        addEntry(march, kestrel);
        save();
        // Gives time for any preparation ahead to start; none must have started while the section
        // is shown.
        QTest::qWait(400);
        EXPECT_FALSE(view->distinctionsSummaryAhead().isPreparing());
        EXPECT_FALSE(view->distinctionsSummaryAhead().prepared());
        EXPECT_EQ(distinctions.summary().entries, entries + 1);
        switchTo(AppSection::salons);
        // After leaving, Distinctions is the one kept section, and the next round adds an
        // acceptance while it is kept.
        ASSERT_EQ(view->keptSections().size(), 1);
    }
}

TEST_F(SectionSwitchTest, ADatabaseResetDropsEverySectionMadeOverTheOldRecords)
{
    QPointer<QWidget> salons = view->currentContent();
    switchTo(AppSection::images);
    QPointer<QWidget> images = view->currentContent();
    switchTo(AppSection::distinctions);
    // Salons and Images are kept while Distinctions shows.
    EXPECT_EQ(view->keptSections().size(), 2);

    app.navigation.beginDatabaseReset();
    // Beginning the reset empties the kept sections at once, and settling deletes them.
    EXPECT_TRUE(view->keptSections().isEmpty());
    settle();
    EXPECT_FALSE(salons);
    EXPECT_FALSE(images);
    app.navigation.endDatabaseReset();
    QCoreApplication::processEvents();
    // After the reset ends, the view shows a new Salons section.
    EXPECT_EQ(view->currentContent()->objectName(), u"salonsWorkspace"_s);
    EXPECT_TRUE(view->currentContent()->isVisible());
}

} // namespace

// After every change of section, made or kept, by the picker's buttons or by a command, the focus
// is on the shown section's main list, its selected row current; never on the picker's button,
// where a following Space would switch back.
TEST_F(SectionSwitchTest, EverySectionChangePutsTheFocusOnTheSectionsMainList)
{
    // The view is made the active window, so that the application's focus widget is the one inside
    // it.
    QApplication::setActiveWindow(view.get());
    switchTo(AppSection::salons);
    // A salon and an image are selected first, so that each destination has a selected row that
    // must also be the current one.
    shown<SalonsView>().section().select(march->id());
    switchTo(AppSection::images);
    app.navigation.openImage(kestrel->id());
    QCoreApplication::processEvents();
    const QList<AppSection> sections = allCases<AppSection>();
    // Every ordered pair of different sections, once by clicking the picker button that has the
    // focus and once by the navigation setter.
    for (const bool byButton : {true, false}) {
        for (const AppSection from : sections) {
            for (const AppSection to : sections) {
                if (from == to)
                    continue;
                SCOPED_TRACE(rawValue(from).toStdString() + " to " + rawValue(to).toStdString()
                             + (byButton ? " by the picker" : " by a command"));
                switchTo(from);
                QCoreApplication::processEvents();
                if (byButton) {
                    // The picker's buttons are in the same order as the sections in allCases.
                    QAbstractButton *button = view->sectionButtons().at(sections.indexOf(to));
                    button->setFocus(Qt::TabFocusReason);
                    button->click();
                } else {
                    app.navigation.setSelectedSection(to);
                }
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
                // Every section shown must provide a main list through KeptSection.
                auto *section = dynamic_cast<KeptSection *>(view->currentContent());
                ASSERT_TRUE(section);
                ASSERT_EQ(app.navigation.selectedSection(), to);
                EXPECT_EQ(QApplication::focusWidget(), section->mainList());
                if (to == AppSection::salons) {
                    const QListWidgetItem *current = shown<SalonsView>().salonList()->currentItem();
                    ASSERT_TRUE(current);
                    EXPECT_EQ(current->text(), u"March"_s);
                    EXPECT_TRUE(current->isSelected());
                } else if (to == AppSection::images) {
                    auto &images = shown<ImageLibraryView>();
                    EXPECT_EQ(images.library().selectedImageID(), kestrel->id());
                    // The current row of the image list is the row of the selected image.
                    EXPECT_EQ(images.list()->currentIndex().row(), images.listModel()->rowOf(kestrel->id()));
                }
            }
        }
    }
}
