/*
 * Tests the shared navigation state that decides which app section is shown and carries pending
 * requests between sections. SignalLog records the order of change signals, so tests check both
 * final values and the order in which setters announced them. Lock flags, either draft or a reset
 * in progress, block section changes and make navigation calls do nothing. A section-ending guard,
 * registered with an owner object, is asked before an operation leaves the current section and can
 * cancel it. The tests at the end check DraftFlagBinding, a scoped writer of one draft flag.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>
#include <functional>
#include <memory>

#include "support/TestSupport.h"
#include "workspaces/AppNavigationState.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Records the order of property announcements of one navigation state.
class SignalLog
{
public:
    // Connects one recorder per change signal; each appends its property name, so names lists
    // announcements in the order they fired.
    explicit SignalLog(AppNavigationState &state)
    {
        // record captures the name as a pointer; the names passed are string literals, so they
        // outlive the connections.
        const auto record = [this](const char *name) {
            return [this, name] { names << QString::fromLatin1(name); };
        };
        QObject::connect(&state, &AppNavigationState::selectedSectionChanged, record("selectedSection"));
        QObject::connect(&state, &AppNavigationState::requestedSalonIDChanged, record("requestedSalonID"));
        QObject::connect(&state, &AppNavigationState::requestedSalonEntryIDChanged,
                         record("requestedSalonEntryID"));
        QObject::connect(&state, &AppNavigationState::requestedImageIDChanged, record("requestedImageID"));
        QObject::connect(&state, &AppNavigationState::commandRequestChanged, record("commandRequest"));
        QObject::connect(&state, &AppNavigationState::isEditingSalonDraftChanged,
                         record("isEditingSalonDraft"));
        QObject::connect(&state, &AppNavigationState::isEditingImageDraftChanged,
                         record("isEditingImageDraft"));
        QObject::connect(&state, &AppNavigationState::hasSelectedSalonChanged, record("hasSelectedSalon"));
        QObject::connect(&state, &AppNavigationState::hasSelectedImageChanged, record("hasSelectedImage"));
        QObject::connect(&state, &AppNavigationState::isDatabaseResetInProgressChanged,
                         record("isDatabaseResetInProgress"));
        QObject::connect(&state, &AppNavigationState::currentDistinctionSectionChanged,
                         record("currentDistinctionSection"));
        QObject::connect(&state, &AppNavigationState::currentDistinctionsWorkspaceChanged,
                         record("currentDistinctionsWorkspace"));
        QObject::connect(&state, &AppNavigationState::requestedDistinctionSectionChanged,
                         record("requestedDistinctionSection"));
        QObject::connect(&state, &AppNavigationState::requestedDistinctionsWorkspaceChanged,
                         record("requestedDistinctionsWorkspace"));
    }

    // Announcement names in firing order; empty means no property was announced.
    QStringList names;
};

// Fills every request and raises every flag but the reset flag through plain setters, with values
// that differ from a fresh state, so a reset has something to clear in each property. The section
// is set last.
void raiseEveryFlagAndRequest(AppNavigationState &state)
{
    state.setRequestedSalonID(u"S1"_s);
    state.setRequestedSalonEntryID(u"E1"_s);
    state.setRequestedImageID(u"I1"_s);
    state.setCommandRequest(AppCommandRequest::make(AppCommand::deleteImage));
    state.setIsEditingSalonDraft(true);
    state.setIsEditingImageDraft(true);
    state.setHasSelectedSalon(true);
    state.setHasSelectedImage(true);
    state.setCurrentDistinctionSection(AppDistinctionSection::bpe);
    state.setCurrentDistinctionsWorkspace(AppDistinctionsWorkspace::leagueTables);
    state.setRequestedDistinctionSection(AppDistinctionSection::gpu);
    state.setRequestedDistinctionsWorkspace(AppDistinctionsWorkspace::progress);
    state.setSelectedSection(AppSection::distinctions);
}

// A fresh state shows salons, has no requests, no command and no flag raised, and starts on the
// FIAP federation in the progress workspace.
TEST(AppNavigationState, StartsInTheSalonsSectionWithNothingPendingAndNothingLocked)
{
    AppNavigationState state;
    EXPECT_EQ(state.selectedSection(), AppSection::salons);
    EXPECT_FALSE(state.requestedSalonID() || state.requestedSalonEntryID() || state.requestedImageID());
    EXPECT_FALSE(state.commandRequest());
    EXPECT_FALSE(state.isEditingSalonDraft() || state.isEditingImageDraft() || state.hasSelectedSalon() ||
                 state.hasSelectedImage() || state.isDatabaseResetInProgress());
    EXPECT_EQ(state.currentDistinctionSection(), AppDistinctionSection::fiap);
    EXPECT_EQ(state.currentDistinctionsWorkspace(), AppDistinctionsWorkspace::progress);
    EXPECT_FALSE(state.requestedDistinctionSection() || state.requestedDistinctionsWorkspace());
    EXPECT_TRUE(state.canChangeSection());
}

TEST(AppNavigationState, EveryLockFlagBlocksSectionChanges)
{
    // Each lock setter on its own blocks section changes, and lowering it again unblocks them.
    const QList<void (AppNavigationState::*)(bool)> lockSetters{
        &AppNavigationState::setIsEditingSalonDraft, &AppNavigationState::setIsEditingImageDraft,
        &AppNavigationState::setIsDatabaseResetInProgress};
    for (auto setter : lockSetters) {
        AppNavigationState state;
        (state.*setter)(true);
        EXPECT_FALSE(state.canChangeSection());
        (state.*setter)(false);
        EXPECT_TRUE(state.canChangeSection());
    }
    AppNavigationState state;
    state.setHasSelectedSalon(true);
    state.setHasSelectedImage(true);
    // Having a salon or an image selected does not stop a section change; those flags are not
    // locks.
    EXPECT_TRUE(state.canChangeSection());
}

TEST(AppNavigationState, EveryAssignmentAnnouncesEvenWithAnUnchangedValue)
{
    AppNavigationState state;
    QSignalSpy sectionSpy(&state, &AppNavigationState::selectedSectionChanged);
    QSignalSpy anySpy(&state, &AppNavigationState::changed);
    // Setting the same section twice still fires both the property signal and the general changed
    // signal each time.
    state.setSelectedSection(AppSection::salons);
    state.setSelectedSection(AppSection::salons);
    EXPECT_EQ(sectionSpy.count(), 2);
    EXPECT_EQ(anySpy.count(), 2);
}

TEST(AppNavigationState, IssueWithASectionSwitchesFirstThenPostsAFreshRequest)
{
    AppNavigationState state;
    state.setSelectedSection(AppSection::images);
    SignalLog log(state);
    // issue with a section switches first, so the section signal comes before the command request
    // signal.
    state.issue(AppCommand::newSalon, AppSection::salons);
    EXPECT_EQ(log.names, (QStringList{u"selectedSection"_s, u"commandRequest"_s}));
    EXPECT_EQ(state.selectedSection(), AppSection::salons);
    ASSERT_TRUE(state.commandRequest());
    EXPECT_EQ(state.commandRequest()->command, AppCommand::newSalon);
    // Each issued request carries a fresh non-null id.
    EXPECT_FALSE(state.commandRequest()->id.isNull());
}

TEST(AppNavigationState, IssueWithoutASectionOnlyPostsTheRequest)
{
    AppNavigationState state;
    state.setSelectedSection(AppSection::images);
    SignalLog log(state);
    // Without a section only the command request changes, and the shown section stays images.
    state.issue(AppCommand::deleteImage);
    EXPECT_EQ(log.names, QStringList{u"commandRequest"_s});
    EXPECT_EQ(state.selectedSection(), AppSection::images);
    EXPECT_EQ(state.commandRequest()->command, AppCommand::deleteImage);
}

TEST(AppNavigationState, LockedStateIgnoresIssueAndDistinctionAndEntryNavigation)
{
    const QList<void (AppNavigationState::*)(bool)> lockSetters{
        &AppNavigationState::setIsEditingSalonDraft, &AppNavigationState::setIsEditingImageDraft,
        &AppNavigationState::setIsDatabaseResetInProgress};
    for (auto setter : lockSetters) {
        AppNavigationState state;
        state.setSelectedSection(AppSection::images);
        (state.*setter)(true);
        SignalLog log(state);
        // With any lock raised, all four navigation calls leave every property untouched and
        // announce nothing.
        state.issue(AppCommand::newSalon, AppSection::salons);
        state.openDistinction(AppDistinctionSection::gpu);
        state.openDistinctionsWorkspace(AppDistinctionsWorkspace::leagueTables);
        state.openSalonEntry(u"S1"_s, u"E1"_s);
        EXPECT_TRUE(log.names.isEmpty()) << log.names.join(u',').toStdString();
        EXPECT_EQ(state.selectedSection(), AppSection::images);
        EXPECT_FALSE(state.commandRequest());
        EXPECT_FALSE(state.requestedSalonID());
        EXPECT_EQ(state.currentDistinctionSection(), AppDistinctionSection::fiap);
    }
}

TEST(AppNavigationState, ASecondRequestReplacesThePendingOneAndOnlyItsOwnIdClearsIt)
{
    AppNavigationState state;
    state.issue(AppCommand::newImage, AppSection::images);
    const AppCommandRequest first = *state.commandRequest();
    state.issue(AppCommand::newImage, AppSection::images);
    const AppCommandRequest second = *state.commandRequest();
    // Two issues of the same command give different requests, since each gets its own id.
    EXPECT_NE(first, second);
    EXPECT_NE(first.id, second.id);

    // Completing with the first, stale id leaves the newer request pending; only the matching id
    // clears it.
    state.completeCommand(first.id);
    ASSERT_TRUE(state.commandRequest());
    EXPECT_EQ(*state.commandRequest(), second);

    state.completeCommand(second.id);
    EXPECT_FALSE(state.commandRequest());
}

TEST(AppNavigationState, CompletingWhenNothingIsPendingAnnouncesNothing)
{
    AppNavigationState state;
    QSignalSpy spy(&state, &AppNavigationState::changed);
    // With no request pending, completing any id announces nothing.
    state.completeCommand(QUuid::createUuid());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(state.commandRequest());
}

TEST(AppNavigationState, RequestsAreEqualOnlyWithTheSameIdAndCommand)
{
    const QUuid id = QUuid::createUuid();
    // Equality compares both id and command; make draws a new id each time, so two made requests
    // for the same command differ.
    EXPECT_EQ((AppCommandRequest{id, AppCommand::newSalon}), (AppCommandRequest{id, AppCommand::newSalon}));
    EXPECT_NE((AppCommandRequest{id, AppCommand::newSalon}), (AppCommandRequest{id, AppCommand::newImage}));
    EXPECT_NE(AppCommandRequest::make(AppCommand::newSalon), AppCommandRequest::make(AppCommand::newSalon));
}

TEST(AppNavigationState, OpenDistinctionFromLeagueTablesSelectsProgressAndRequestsBoth)
{
    AppNavigationState state;
    state.setSelectedSection(AppSection::distinctions);
    state.setCurrentDistinctionsWorkspace(AppDistinctionsWorkspace::leagueTables);
    SignalLog log(state);
    // Opening a federation from league tables also moves the workspace back to progress. The
    // expected order is current values, then requests, then the section last.
    state.openDistinction(AppDistinctionSection::gpu);
    EXPECT_EQ(log.names, (QStringList{u"currentDistinctionSection"_s, u"currentDistinctionsWorkspace"_s,
                                      u"requestedDistinctionSection"_s, u"requestedDistinctionsWorkspace"_s,
                                      u"selectedSection"_s}));
    EXPECT_EQ(state.currentDistinctionSection(), AppDistinctionSection::gpu);
    EXPECT_EQ(state.currentDistinctionsWorkspace(), AppDistinctionsWorkspace::progress);
    EXPECT_EQ(state.requestedDistinctionSection(), AppDistinctionSection::gpu);
    EXPECT_EQ(state.requestedDistinctionsWorkspace(), AppDistinctionsWorkspace::progress);
    EXPECT_EQ(state.selectedSection(), AppSection::distinctions);
}

TEST(AppNavigationState, OpenDistinctionsWorkspaceLeavesTheFederationAlone)
{
    AppNavigationState state;
    state.setCurrentDistinctionSection(AppDistinctionSection::psa);
    SignalLog log(state);
    // Opening a workspace touches neither the current federation nor the federation request, only
    // the workspace pair and the section.
    state.openDistinctionsWorkspace(AppDistinctionsWorkspace::leagueTables);
    EXPECT_EQ(log.names, (QStringList{u"currentDistinctionsWorkspace"_s, u"requestedDistinctionsWorkspace"_s,
                                      u"selectedSection"_s}));
    EXPECT_EQ(state.currentDistinctionSection(), AppDistinctionSection::psa);
    EXPECT_FALSE(state.requestedDistinctionSection());
    EXPECT_EQ(state.currentDistinctionsWorkspace(), AppDistinctionsWorkspace::leagueTables);
    EXPECT_EQ(state.requestedDistinctionsWorkspace(), AppDistinctionsWorkspace::leagueTables);
}

TEST(AppNavigationState, OpenSalonEntrySetsBothRequestsThenTheSalonsSection)
{
    AppNavigationState state;
    state.setSelectedSection(AppSection::distinctions);
    state.setHasSelectedImage(true);
    SignalLog log(state);
    // The salon and entry requests are written before the section switches to salons, so both are
    // already set when the section signal fires.
    state.openSalonEntry(u"S9"_s, u"E9"_s);
    EXPECT_EQ(log.names,
              (QStringList{u"requestedSalonID"_s, u"requestedSalonEntryID"_s, u"selectedSection"_s}));
    EXPECT_EQ(state.requestedSalonID(), u"S9"_s);
    EXPECT_EQ(state.requestedSalonEntryID(), u"E9"_s);
    EXPECT_EQ(state.selectedSection(), AppSection::salons);
}

TEST(AppNavigationState, BeginResetClearsEverythingInOrderAndRaisesTheFlagLast)
{
    AppNavigationState state;
    raiseEveryFlagAndRequest(state);
    SignalLog log(state);
    // Reset clears requests, then the command, then the flags, then sets the section to salons,
    // and raises the reset flag last, so every earlier signal fires while the reset flag is still
    // down.
    state.beginDatabaseReset();
    EXPECT_EQ(log.names,
              (QStringList{u"requestedSalonID"_s, u"requestedSalonEntryID"_s, u"requestedImageID"_s,
                           u"requestedDistinctionSection"_s, u"requestedDistinctionsWorkspace"_s,
                           u"commandRequest"_s, u"isEditingSalonDraft"_s, u"isEditingImageDraft"_s,
                           u"hasSelectedSalon"_s, u"hasSelectedImage"_s, u"selectedSection"_s,
                           u"isDatabaseResetInProgress"_s}));
    EXPECT_TRUE(state.isDatabaseResetInProgress());
    EXPECT_FALSE(state.canChangeSection());
    EXPECT_EQ(state.selectedSection(), AppSection::salons);
    EXPECT_FALSE(state.isEditingSalonDraft() || state.isEditingImageDraft());
}

TEST(AppNavigationState, ResetBeginAndEndLeaveACleanStateButKeepTheCurrentFederation)
{
    AppNavigationState state;
    raiseEveryFlagAndRequest(state);
    state.beginDatabaseReset();
    // After begin and end every request and flag is down and salons is shown, but the current
    // federation and workspace set earlier, bpe and league tables, are kept.
    state.endDatabaseReset();
    EXPECT_FALSE(state.requestedSalonID() || state.requestedSalonEntryID() || state.requestedImageID());
    EXPECT_FALSE(state.requestedDistinctionSection() || state.requestedDistinctionsWorkspace());
    EXPECT_FALSE(state.commandRequest());
    EXPECT_FALSE(state.isEditingSalonDraft() || state.isEditingImageDraft() || state.hasSelectedSalon() ||
                 state.hasSelectedImage() || state.isDatabaseResetInProgress());
    EXPECT_EQ(state.selectedSection(), AppSection::salons);
    EXPECT_EQ(state.currentDistinctionSection(), AppDistinctionSection::bpe);
    EXPECT_EQ(state.currentDistinctionsWorkspace(), AppDistinctionsWorkspace::leagueTables);
    EXPECT_TRUE(state.canChangeSection());
}

// Each operation that shows another section, started from the section it leaves.
struct SectionOperation {
    // Label used in the trace of a failing case.
    const char *name;
    // Section shown before the operation runs; it also chooses which draft flag the test raises.
    AppSection from;
    // Section expected afterwards when the guard settles the edit.
    AppSection to;
    // Runs the operation and reports whether it took effect: the call's own result, or whether its
    // request was set.
    std::function<bool(AppNavigationState &)> run;
};

// One entry per navigation call that can change section, each starting in a section other than its
// target so that something ends.
QList<SectionOperation> sectionOperations()
{
    return {
        {"select", AppSection::salons, AppSection::images,
         [](AppNavigationState &s) { return s.selectSection(AppSection::images); }},
        {"issue", AppSection::images, AppSection::salons,
         [](AppNavigationState &s) {
             s.issue(AppCommand::newSalon, AppSection::salons);
             return s.commandRequest().has_value();
         }},
        {"open distinction", AppSection::salons, AppSection::distinctions,
         [](AppNavigationState &s) {
             s.openDistinction(AppDistinctionSection::gpu);
             return s.requestedDistinctionSection().has_value();
         }},
        {"open distinctions workspace", AppSection::images, AppSection::distinctions,
         [](AppNavigationState &s) {
             s.openDistinctionsWorkspace(AppDistinctionsWorkspace::leagueTables);
             return s.requestedDistinctionsWorkspace().has_value();
         }},
        {"open salon entry", AppSection::images, AppSection::salons,
         [](AppNavigationState &s) {
             s.openSalonEntry(u"S1"_s, u"E1"_s);
             return s.requestedSalonID().has_value();
         }},
        {"open image", AppSection::salons, AppSection::images,
         [](AppNavigationState &s) { return s.openImage(u"I1"_s); }},
    };
}

// For every operation, three guard answers are tried: settle the edit and agree, refuse, or agree
// while leaving the draft flag up. Only the first may change anything.
TEST(AppNavigationState, EveryWayToAnotherSectionSettlesTheSectionItLeavesFirst)
{
    // settles lowers the draft flag and returns true, keeps returns false, and
    // settlesButADraftStays returns true without lowering the flag.
    enum class Guard { settles, keeps, settlesButADraftStays };
    for (const SectionOperation &operation : sectionOperations()) {
        for (const Guard answer : {Guard::settles, Guard::keeps, Guard::settlesButADraftStays}) {
            SCOPED_TRACE(testing::Message() << operation.name << ", guard " << int(answer));
            AppNavigationState state;
            state.setSelectedSection(operation.from);
            // The section left holds an unsaved edit, which raises its draft flag.
            const bool salonEdit = operation.from == AppSection::salons;
            (salonEdit ? state.setIsEditingSalonDraft(true) : state.setIsEditingImageDraft(true));
            QObject owner;
            QList<QList<AppSection>> asked;
            SignalLog log(state);
            // The guard receives the sections about to end and checks that nothing was announced
            // yet, so the question comes before any write.
            state.setSectionEndingGuard(&owner, [&](const QList<AppSection> &ending) {
                asked.append(ending);
                // Nothing was written before the question.
                EXPECT_TRUE(log.names.isEmpty());
                if (answer == Guard::keeps)
                    return false;
                if (answer == Guard::settles)
                    (salonEdit ? state.setIsEditingSalonDraft(false) : state.setIsEditingImageDraft(false));
                return true;
            });

            // done is the operation's own report, as SectionOperation::run defines it.
            const bool done = operation.run(state);

            // The guard is asked exactly once, with just the section being left.
            EXPECT_EQ(asked, QList<QList<AppSection>>{{operation.from}});
            if (answer == Guard::settles) {
                EXPECT_TRUE(done);
                EXPECT_EQ(state.selectedSection(), operation.to);
            } else {
                // Kept edits, or a draft still open after settling: every property as it was.
                EXPECT_FALSE(done);
                EXPECT_TRUE(log.names.isEmpty()) << log.names.join(u' ').toStdString();
                EXPECT_EQ(state.selectedSection(), operation.from);
                // A refused or unsettled change leaves no request behind either.
                EXPECT_FALSE(state.requestedImageID() || state.requestedSalonID() || state.commandRequest() ||
                             state.requestedDistinctionSection() || state.requestedDistinctionsWorkspace());
            }
        }
    }
}

TEST(AppNavigationState, TheGuardIsAskedOnlyWhenTheSectionChangesAndWhileItsOwnerLives)
{
    AppNavigationState state;
    int asked = 0;
    auto owner = std::make_unique<QObject>();
    state.setSectionEndingGuard(owner.get(), [&asked](const QList<AppSection> &) {
        ++asked;
        return true;
    });
    // The section shown stays: nothing ends.
    state.issue(AppCommand::newSalon, AppSection::salons);
    EXPECT_TRUE(state.selectSection(AppSection::salons));
    EXPECT_EQ(asked, 0);
    // Moving to distinctions asks once; openDistinction then stays in distinctions, so the count
    // is still 1.
    EXPECT_TRUE(state.selectSection(AppSection::distinctions));
    state.openDistinction(AppDistinctionSection::psa);
    EXPECT_EQ(asked, 1);

    // An empty guard of another owner leaves this one in place; its own removes it.
    QObject other;
    state.setSectionEndingGuard(&other, {});
    // openImage leaves distinctions, so the kept guard is asked a second time.
    EXPECT_TRUE(state.openImage(u"I1"_s));
    EXPECT_EQ(asked, 2);
    // Clearing with the same owner removes the guard; the next change is not asked.
    state.setSectionEndingGuard(owner.get(), {});
    EXPECT_TRUE(state.selectSection(AppSection::salons));
    EXPECT_EQ(asked, 2);

    // A guard whose owner is gone is not asked.
    state.setSectionEndingGuard(owner.get(), [&asked](const QList<AppSection> &) {
        ++asked;
        return false;
    });
    // Destroying the owner drops the guard, so neither the section change nor settling every
    // section asks it, and its false answer has no effect.
    owner.reset();
    EXPECT_TRUE(state.selectSection(AppSection::images));
    // settleSectionsEnding over every section returns true once no guard is left.
    EXPECT_TRUE(state.settleSectionsEnding(allCases<AppSection>()));
    EXPECT_EQ(asked, 2);
}

TEST(AppNavigationState, NoSectionIsShownWhileADatabaseResetRunsAndTheGuardIsNotAsked)
{
    AppNavigationState state;
    QObject owner;
    int asked = 0;
    state.setSectionEndingGuard(&owner, [&asked](const QList<AppSection> &) {
        ++asked;
        return true;
    });
    state.beginDatabaseReset();
    // During a reset, section changes fail without the guard being asked, and openSalonEntry
    // writes no request.
    EXPECT_FALSE(state.selectSection(AppSection::images));
    EXPECT_FALSE(state.openImage(u"I1"_s));
    state.openSalonEntry(u"S1"_s, u"E1"_s);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(state.requestedImageID() || state.requestedSalonID());
    EXPECT_EQ(state.selectedSection(), AppSection::salons);
}

TEST(AppNavigationState, EnumerationsReadTheirTextsExactly)
{
    // Raw texts must match in case and spacing exactly; any difference gives no value.
    EXPECT_EQ(fromRawValue<AppDistinctionSection>(u"FIAP"_s), AppDistinctionSection::fiap);
    EXPECT_FALSE(fromRawValue<AppDistinctionSection>(u"fiap"_s));
    EXPECT_FALSE(fromRawValue<AppDistinctionSection>(u" FIAP"_s));
    EXPECT_EQ(fromRawValue<AppDistinctionsWorkspace>(u"League Tables"_s),
              AppDistinctionsWorkspace::leagueTables);
    EXPECT_FALSE(fromRawValue<AppDistinctionsWorkspace>(u"League tables"_s));
    EXPECT_EQ(fromRawValue<AppSection>(u"Distinctions"_s), AppSection::distinctions);
    EXPECT_FALSE(fromRawValue<AppSection>(u"salons"_s));

    QStringList sections;
    // allCases lists sections and federations in the order checked here, read back through their
    // raw texts.
    for (AppSection section : allCases<AppSection>())
        sections << rawValue(section);
    EXPECT_EQ(sections, (QStringList{u"Salons"_s, u"Images"_s, u"Distinctions"_s}));
    QStringList federations;
    for (AppDistinctionSection section : allCases<AppDistinctionSection>())
        federations << rawValue(section);
    EXPECT_EQ(federations, (QStringList{u"FIAP"_s, u"PSA"_s, u"IAAP"_s, u"GPU"_s, u"BPE"_s, u"UKICPG"_s}));
}

} // namespace

#include "workspaces/DraftFlagBinding.h"

namespace {

TEST(DraftFlagBinding, WritesItsOwnFlagAndLowersItWhenDestroyedWithTheDraftOpen)
{
    AppNavigationState state;
    {
        // The salon binding writes only the salon flag; raising it locks section changes as the
        // setter would.
        auto salon = DraftFlagBinding::salonDraft(state);
        salon.setValue(true);
        EXPECT_TRUE(state.isEditingSalonDraft());
        EXPECT_FALSE(state.isEditingImageDraft());
        EXPECT_FALSE(state.canChangeSection());
    }
    // Leaving the scope with the flag up lowers it again.
    EXPECT_FALSE(state.isEditingSalonDraft());
    EXPECT_TRUE(state.canChangeSection());

    // A binding whose flag is already down announces nothing when it goes.
    QSignalSpy spy(&state, &AppNavigationState::changed);
    {
        // An image binding that never raised its flag announces nothing when destroyed.
        auto image = DraftFlagBinding::imageDraft(state);
    }
    EXPECT_EQ(spy.count(), 0);
}

TEST(DraftFlagBinding, OutlivingTheNavigationStateIsHarmless)
{
    auto state = std::make_unique<AppNavigationState>();
    // Once the state is destroyed the binding reads false, and setValue can still be called on it.
    auto binding = DraftFlagBinding::imageDraft(*state);
    binding.setValue(true);
    state.reset();
    EXPECT_FALSE(binding.value());
    binding.setValue(true);
}

} // namespace
