/*
 * Tests SalonsSection against the fixture store and an AppNavigationState: the order of the salon
 * list, how a selection is restored from the stored last selection or from a navigation request,
 * how commands issued through navigation wait and then run, new and duplicate drafts, deletion,
 * hiding and showing again, and the cached widths of the entry columns. Each section is built by
 * makeSection with a fixed clock, and its draft flag is bound to the navigation's salon-draft
 * state. Because of that binding, isEditingSalonDraft follows the section's draft in every test.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "core/workspaces/salons/SalonsTestStore.h"
#include "models/SalonModel.h"
#include "platform/UserDefaults.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/salons/SalonsSection.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixed UTC moments used as closing dates; firstMarch sorts before firstMay.
const QDateTime firstMarch(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
const QDateTime firstMay(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);

class SalonsSectionTest : public SalonsStoreTest
{
protected:
    QTemporaryDir settingsFolder;
    UserDefaults defaults{settingsFolder.filePath(QStringLiteral("defaults.conf"))};
    AppNavigationState navigation;

    // The clock is pinned so that anything the section derives from the current time gives the
    // same answer on every run.
    std::unique_ptr<SalonsSection> makeSection()
    {
        auto section = std::make_unique<SalonsSection>(context, navigation, defaults,
                                                       DraftFlagBinding::salonDraft(navigation));
        section->setClock([] { return QDateTime(QDate(2026, 6, 10), QTime(9, 0), Qt::UTC); });
        return section;
    }

    // Salon names in the given order, so that whole lists can be compared in one expectation.
    static QStringList names(const QList<SalonModel *> &salons)
    {
        QStringList result;
        for (const SalonModel *salon : salons)
            result.append(salon->name());
        return result;
    }
};

TEST_F(SalonsSectionTest, EmptyStoreSelectsNothingAndOnlyNewIsPossible)
{
    auto section = makeSection();
    section->handleAppear();
    EXPECT_FALSE(section->selectedSalonID());
    EXPECT_EQ(section->selectedSalon(), nullptr);
    EXPECT_TRUE(section->canMakeNew());
    EXPECT_FALSE(section->canDuplicate());
    EXPECT_FALSE(section->canDelete());
    EXPECT_FALSE(navigation.hasSelectedSalon());
}

TEST_F(SalonsSectionTest, ListRunsUndatedThenByClosingDateThenByName)
{
    // Expected order: the undated names first (Alpha, alpha, beta, Undated), then the March moment
    // with March A, March à Paris and march b collated ignoring case, then May.
    addSalon({.name = QStringLiteral("May"), .closingDate = firstMay});
    addSalon({.name = QStringLiteral("Undated")});
    addSalon({.name = QStringLiteral("march b"), .closingDate = firstMarch});
    addSalon({.name = QStringLiteral("March A"), .closingDate = firstMarch});
    // The same moment written at another offset from UTC closes with the others of that moment.
    addSalon({.name = QStringLiteral("March à Paris"), .closingDate = firstMarch.toOffsetFromUtc(7200)});
    // Names collate ignoring case (not by code point); names that collate the same keep their
    // order.
    addSalon({.name = QStringLiteral("beta")});
    addSalon({.name = QStringLiteral("Alpha")});
    // Alpha and alpha collate the same, so they keep their insertion order, with Alpha first.
    addSalon({.name = QStringLiteral("alpha")});
    saveOrFail();
    auto section = makeSection();
    EXPECT_EQ(names(section->displayedSalons()),
              (QStringList{"Alpha", "alpha", "beta", "Undated", "March A", u"March à Paris"_s, "march b", "May"}));
}

// A closing date that is no valid moment sorts as QDateTime orders it: after the undated salons
// and before every valid moment, its salons in the order of their names.
TEST(SalonListOrder, ADateThatIsNoValidMomentComesBeforeEveryValidOne)
{
    // The shared pointers keep the models alive while listed holds raw pointers, so salonListOrder
    // can be tested without any store.
    std::vector<std::shared_ptr<SalonModel>> salons;
    QList<SalonModel *> listed;
    const auto add = [&](const QString &name, std::optional<QDateTime> closing) {
        salons.push_back(SalonModel::create({.name = name, .closingDate = closing}));
        listed.append(salons.back().get());
    };
    add(u"May"_s, firstMay);
    add(u"zeta"_s, QDateTime());
    add(u"Undated"_s, std::nullopt);
    add(u"March"_s, firstMarch);
    add(u"Alpha"_s, QDateTime());
    add(u"Sixties"_s, QDateTime(QDate(1960, 1, 1), QTime(12, 0), Qt::UTC));
    QStringList names;
    for (const SalonModel *salon : salonListOrder(listed))
        names.append(salon->name());
    // Trace: Undated has no date and comes first; Alpha and zeta hold invalid moments and come
    // next in name order; then the valid moments run from the oldest (Sixties) to March and May.
    EXPECT_EQ(names, (QStringList{"Undated", "Alpha", "zeta", "Sixties", "March", "May"}));
}

TEST_F(SalonsSectionTest, AppearingRestoresTheLastSalonOrFallsBackToTheFirst)
{
    SalonModel *first = addSalon({.name = QStringLiteral("First"), .closingDate = firstMarch});
    SalonModel *second = addSalon({.name = QStringLiteral("Second"), .closingDate = firstMay});
    saveOrFail();
    {
        auto section = makeSection();
        section->handleAppear();
        EXPECT_EQ(section->selectedSalonID(), first->id());
        section->select(second->id());
        EXPECT_EQ(defaults.string(QStringLiteral("lastSelectedSalonID")), second->id());
    }
    auto again = makeSection();
    again->handleAppear();
    EXPECT_EQ(again->selectedSalonID(), second->id());
    EXPECT_TRUE(navigation.hasSelectedSalon());

    // A stored ID that is no longer listed falls back to the first listed salon, which is First
    // because of its March closing date.
    defaults.setString(QStringLiteral("lastSelectedSalonID"), QStringLiteral("deleted"));
    auto third = makeSection();
    third->handleAppear();
    EXPECT_EQ(third->selectedSalonID(), first->id());
}

TEST_F(SalonsSectionTest, ARequestedSalonWinsAndAnUnlistedRequestStays)
{
    addSalon({.name = QStringLiteral("First"), .closingDate = firstMarch});
    SalonModel *second = addSalon({.name = QStringLiteral("Second"), .closingDate = firstMay});
    saveOrFail();
    // The stored last selection names Second, yet a pending request for an unlisted ID wins over
    // it. The section then falls back to the first listed salon and leaves the request in place.
    defaults.setString(QStringLiteral("lastSelectedSalonID"), second->id());
    navigation.setRequestedSalonID(QStringLiteral("elsewhere"));
    auto section = makeSection();
    section->handleAppear();
    EXPECT_EQ(section->selectedSalon()->name(), QStringLiteral("First"));
    EXPECT_EQ(navigation.requestedSalonID(), QStringLiteral("elsewhere"));

    // A request set while the section is showing is followed at once.
    navigation.setRequestedSalonID(second->id());
    EXPECT_EQ(section->selectedSalonID(), second->id());
}

TEST_F(SalonsSectionTest, NewSalonCommandFromAnotherSectionOpensADraftAndCompletes)
{
    auto section = makeSection();
    // The newSalon command targets the salons section while another section is selected;
    // handleAppear picks it up, opens a draft and clears the request.
    navigation.setSelectedSection(AppSection::images);
    navigation.issue(AppCommand::newSalon, AppSection::salons);
    section->handleAppear();
    ASSERT_TRUE(section->draft());
    EXPECT_FALSE(navigation.commandRequest());
    EXPECT_TRUE(navigation.isEditingSalonDraft());
    EXPECT_FALSE(section->canMakeNew());
}

TEST_F(SalonsSectionTest, CommandsWaitWhileAnEditIsOpen)
{
    SalonModel *salon = addSalon({.name = QStringLiteral("Only")});
    saveOrFail();
    auto section = makeSection();
    section->handleAppear();
    // While the selected salon has unsaved changes, a deleteSalon command stays pending, and
    // clearing the flag alone does not run it.
    section->setSelectedSalonHasUnsavedChanges(true);
    EXPECT_TRUE(navigation.isEditingSalonDraft());
    navigation.setCommandRequest(AppCommandRequest::make(AppCommand::deleteSalon));
    EXPECT_TRUE(navigation.commandRequest());
    section->setSelectedSalonHasUnsavedChanges(false);
    EXPECT_TRUE(navigation.commandRequest());

    std::optional<SalonDeletionRequest> asked;
    QObject::connect(section.get(), &SalonsSection::deletionRequested,
                     [&asked](const SalonDeletionRequest &request) { asked = request; });
    // The next appearance runs the waiting command; it emits deletionRequested with the salon's
    // names instead of deleting anything itself.
    section->handleAppear();
    EXPECT_FALSE(navigation.commandRequest());
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->salonNames, QList<QString>{salon->name()});
}

TEST_F(SalonsSectionTest, DuplicateWithoutSalonsWaitsAndClearedSelectionFallsBackToTheFirst)
{
    auto section = makeSection();
    section->handleAppear();
    const auto request = AppCommandRequest::make(AppCommand::duplicateSalon);
    // Duplicating needs a salon, so with none the request is left untouched and no draft opens.
    navigation.setCommandRequest(request);
    EXPECT_FALSE(section->draft());
    EXPECT_EQ(navigation.commandRequest(), request);

    addSalon({.name = QStringLiteral("Only")});
    saveOrFail();
    // The section sees the newly saved salon, and clearing the selection falls back to the first
    // listed salon.
    section->select(std::nullopt);
    EXPECT_TRUE(section->selectedSalon());
    EXPECT_TRUE(section->canDuplicate());
    EXPECT_FALSE(section->canDelete());
}

TEST_F(SalonsSectionTest, CreatingSelectsTheNewSalonAndAFailedCreateKeepsTheLock)
{
    SalonModel *existing = addSalon({.name = QStringLiteral("Existing")});
    saveOrFail();
    auto section = makeSection();
    section->handleAppear();
    section->makeNewSalonDraft();
    // The name is given with spaces around it; after a successful create it is stored trimmed, as
    // New.
    section->mutableDraft()->salon.name = QStringLiteral(" New ");
    // createDraftSalon returns a truthy error on failure. The draft, the draft flag and the old
    // selection all stay, so the edit can be tried again.
    failWritesTo("salon");
    EXPECT_TRUE(section->createDraftSalon());
    EXPECT_TRUE(section->draft());
    EXPECT_TRUE(navigation.isEditingSalonDraft());
    EXPECT_EQ(section->selectedSalonID(), existing->id());

    // Only the insert trigger is dropped, since creating a salon needs an insert; the update and
    // delete triggers on salon stay in place.
    SqlProbe(storePath()).execute("DROP TRIGGER fail_insert_salon");
    EXPECT_FALSE(section->createDraftSalon());
    EXPECT_FALSE(section->draft());
    EXPECT_FALSE(navigation.isEditingSalonDraft());
    ASSERT_TRUE(section->selectedSalon());
    EXPECT_EQ(section->selectedSalon()->name(), QStringLiteral("New"));
}

TEST_F(SalonsSectionTest, DiscardingADraftReturnsToTheSelectedSalon)
{
    SalonModel *existing = addSalon({.name = QStringLiteral("Existing")});
    saveOrFail();
    auto section = makeSection();
    section->handleAppear();
    // A duplicate draft records the name of its source; discarding it must leave the store with
    // just the one salon.
    section->makeDuplicateSalonDraft();
    ASSERT_TRUE(section->draft());
    EXPECT_EQ(section->draft()->sourceSalonName, QStringLiteral("Existing"));
    section->discardDraftSalon();
    EXPECT_FALSE(section->draft());
    EXPECT_EQ(section->selectedSalonID(), existing->id());
    EXPECT_FALSE(navigation.isEditingSalonDraft());
    EXPECT_EQ(context.fetchSalons().size(), 1);
}

TEST_F(SalonsSectionTest, DeletingTheSelectedSalonSelectsTheFirstRemaining)
{
    // The listed order is C (undated), then A (March), then B (May).
    addSalon({.name = QStringLiteral("A"), .closingDate = firstMarch});
    SalonModel *b = addSalon({.name = QStringLiteral("B"), .closingDate = firstMay});
    SalonModel *c = addSalon({.name = QStringLiteral("C")});
    saveOrFail();
    auto section = makeSection();
    section->handleAppear();
    section->select(b->id());
    // deleteSalons gives back nothing on success; after B goes, the first remaining salon is C.
    ASSERT_FALSE(section->deleteSalons({b->id()}));
    EXPECT_EQ(section->selectedSalonID(), c->id());
    EXPECT_TRUE(navigation.hasSelectedSalon());

    // requestDeletion takes list positions; out-of-range positions are dropped, so {5} gives no
    // request and {0, 1, 7} names C and A.
    EXPECT_FALSE(section->requestDeletion({5}));
    const auto two = section->requestDeletion({0, 1, 7});
    ASSERT_TRUE(two);
    EXPECT_EQ(two->salonIDs.size(), 2);
    // With every salon deleted, nothing is selected and the navigation reports no selected salon.
    ASSERT_FALSE(section->deleteSalons(two->salonIDs));
    EXPECT_FALSE(section->selectedSalonID());
    EXPECT_FALSE(navigation.hasSelectedSalon());
}

// A section kept hidden while another section shows leaves the records, the requests and the
// commands for its return, and then starts as a new section would.
TEST_F(SalonsSectionTest, AHiddenSectionWaitsAndShowsAgainAsANewSectionWould)
{
    SalonModel *march = addSalon({.name = QStringLiteral("March"), .closingDate = firstMarch});
    SalonModel *may = addSalon({.name = QStringLiteral("May"), .closingDate = firstMay});
    saveOrFail();
    navigation.setSelectedSection(AppSection::salons);
    auto section = makeSection();
    section->handleAppear();
    section->select(may->id());

    // While hidden, the section does not refetch its list, does not follow the entry request for
    // March and does not run the newSalon command; all three wait for showAgain.
    section->hide();
    navigation.setSelectedSection(AppSection::images);
    addSalon({.name = QStringLiteral("Undated")});
    saveOrFail();
    navigation.openSalonEntry(march->id(), QStringLiteral("no entry"));
    navigation.issue(AppCommand::newSalon, AppSection::salons);
    EXPECT_EQ(names(section->displayedSalons()), (QStringList{u"March"_s, u"May"_s}));
    EXPECT_EQ(section->selectedSalonID(), may->id());
    EXPECT_FALSE(section->draft());
    ASSERT_TRUE(navigation.commandRequest());

    // On showing again, the list is refetched with the undated salon first, March is selected from
    // the entry request, and the waiting command opens a draft and is cleared.
    section->showAgain();
    EXPECT_EQ(names(section->displayedSalons()), (QStringList{u"Undated"_s, u"March"_s, u"May"_s}));
    EXPECT_EQ(section->selectedSalonID(), march->id());
    EXPECT_TRUE(section->draft());
    EXPECT_FALSE(navigation.commandRequest());
    EXPECT_TRUE(navigation.isEditingSalonDraft());
}

// Shown again with no request, the section selects the salon stored as the last one selected,
// or the first listed when that one has gone.
TEST_F(SalonsSectionTest, ShownAgainItSelectsTheLastSelectedSalonStillListed)
{
    SalonModel *march = addSalon({.name = QStringLiteral("March"), .closingDate = firstMarch});
    SalonModel *may = addSalon({.name = QStringLiteral("May"), .closingDate = firstMay});
    saveOrFail();
    auto section = makeSection();
    section->handleAppear();
    section->select(may->id());
    section->hide();
    section->showAgain();
    EXPECT_EQ(section->selectedSalonID(), may->id());

    section->hide();
    // The salon stored as the last selection is removed while the section is hidden, so showAgain
    // falls back to the first listed salon, March.
    context.remove(may);
    saveOrFail();
    section->showAgain();
    EXPECT_EQ(section->selectedSalonID(), march->id());
    EXPECT_TRUE(navigation.hasSelectedSalon());
}

// Six points per character, so that a longer text makes a wider column.
double sixPointsPerCharacter(const QString &text, bool)
{
    return 6.0 * double(text.size());
}

// The five widths as a vector, so that one EXPECT_EQ compares them all and prints every value on
// failure.
std::vector<double> columns(const SalonEntryColumnWidths &widths)
{
    return {widths.entryClass, widths.psaDivision, widths.score, widths.status, widths.imageType};
}

// The widths kept for the saved records against every way the entries change: each step is
// followed by the widths the records have then, measured afresh. Each pending step widens a column,
// so widths kept from before it (or from before the save that follows) would differ.
TEST_F(SalonsSectionTest, EntryColumnWidthsAreThoseOfTheEntriesAfterEveryKindOfChange)
{
    ImageModel *image = addImage(u"Dawn"_s);
    SalonModel *salon = addSalon({.name = u"Here"_s});
    EntryModel *stored = addEntry(salon, image, u"Acceptance"_s);
    saveOrFail();
    auto section = makeSection();
    int measured = 0;
    // The counter records every measurement, so the test can tell a cached answer from a fresh
    // one.
    section->setTextMeasurer([&measured](const QString &text, bool semibold) {
        ++measured;
        return sixPointsPerCharacter(text, semibold);
    });
    // The section's widths must equal widths fitted afresh from the context with the same
    // measurer; any stale cache shows up as a difference.
    const auto expectCurrentWidths = [&](const char *after) {
        EXPECT_EQ(columns(section->entryColumnWidths()),
                  columns(SalonEntryColumnWidths::fitted(context, sixPointsPerCharacter)))
            << "after " << after;
    };
    expectCurrentWidths("the first fitting");
    EntryModel *added = nullptr;
    // Each step names the change for the failure message and applies it; the widths are checked
    // after every step.
    const struct {
        const char *change;
        std::function<void()> apply;
    } steps[] = {
        {"a pending change of a stored entry",
         [&] {
             stored->setEntryClassValue(u"Other"_s);
             stored->setCustomEntryClass(u"Birds of the northern coast"_s);
         }},
        {"its save", [&] { saveOrFail(); }},
        {"a pending new entry", [&] { added = addEntry(salon, image, u"Acceptance"_s, 1234567); }},
        {"its save", [&] { saveOrFail(); }},
        {"a pending deletion", [&] { context.remove(added); }},
        {"its rollback", [&] { context.rollback(); }},
        {"a deletion saved",
         [&] {
             context.remove(added);
             saveOrFail();
         }},
        {"a pending change of a score", [&] { stored->setScore(123456789012); }},
        {"a failed save",
         [&] {
             // With the writes failing, save() returns an error and the change stays pending, so
             // the widths must still reflect the long score.
             failWritesTo("entry");
             EXPECT_TRUE(context.save());
         }},
        {"a rollback", [&] { context.rollback(); }},
    };
    for (const auto &step : steps) {
        step.apply();
        expectCurrentWidths(step.change);
    }

    // With nothing pending the widths are measured once and then given again.
    ASSERT_FALSE(context.hasChanges());
    // The first call after the loop fills the cache, so the count taken next is the baseline for a
    // cached answer.
    section->entryColumnWidths();
    const int measuredBefore = measured;
    section->entryColumnWidths();
    EXPECT_EQ(measured, measuredBefore);
    // Another application font has them measured again.
    const QFont font = QGuiApplication::font();
    QFont larger = font;
    larger.setPointSizeF(font.pointSizeF() + 4);
    // Changing the application font invalidates the cached widths; the old font is put back so
    // that later tests measure with the usual font.
    QGuiApplication::setFont(larger);
    section->entryColumnWidths();
    EXPECT_GT(measured, measuredBefore);
    QGuiApplication::setFont(font);
}

} // namespace
