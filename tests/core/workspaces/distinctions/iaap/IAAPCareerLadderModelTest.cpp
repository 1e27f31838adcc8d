/*
 * Checks the IAAP career ladder model, which turns a current honour and an optional next honour
 * into twelve steps and a progress fraction, and lays those steps out as markers on a horizontal
 * track of a given width. Each step carries a state, badge and label colours, and a semibold flag.
 * The states helper flattens the steps so a whole ladder can be compared in one assertion. The
 * first test pins states and colours for the unranked, lowest, a middle and the top honour. The
 * second pins track geometry, including widths too narrow for any track.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "workspaces/distinctions/iaap/IAAPCareerLadderModel.h"

using namespace Qt::Literals::StringLiterals;
using State = IAAPCareerLadderModel::StepState;

namespace {

// Collects the state of each step in ladder order, so a whole ladder compares against one list.
QList<State> states(const IAAPCareerLadderModel &ladder)
{
    QList<State> result;
    for (const IAAPCareerLadderModel::Step &step : ladder.steps())
        result.append(step.state);
    return result;
}

} // namespace

TEST(IAAPCareerLadderModel, StepStatesFollowTheCurrentAndNextHonours)
{
    // With no honour there is no current step: only the first step is next, the other eleven are
    // later, and the fraction stays 0.
    const IAAPCareerLadderModel none(IAAPLevel::noHonour, IAAPLevel::novice);
    EXPECT_EQ(none.steps().size(), 12);
    EXPECT_FALSE(none.currentPosition().has_value());
    EXPECT_EQ(none.progressFraction(), 0.0);
    QList<State> expected(12, State::later);
    expected[0] = State::next;
    EXPECT_EQ(states(none), expected);
    // The next step's badge and a later step's badge share the secondary hue but differ in
    // intensity, 0.58 against 0.38.
    EXPECT_EQ(none.steps().at(0).badgeColor, (ProgressColorRole{ProgressHue::secondary, 0.58}));
    EXPECT_EQ(none.steps().at(1).badgeColor, (ProgressColorRole{ProgressHue::secondary, 0.38}));
    for (const IAAPCareerLadderModel::Step &step : none.steps()) {
        EXPECT_EQ(step.labelColor, (ProgressColorRole{ProgressHue::secondary, 1.0}));
        EXPECT_FALSE(step.isSemibold);
    }

    // Holding the first honour puts the current position at index 0, and the fraction is still 0
    // because no step lies behind it.
    const IAAPCareerLadderModel novice(IAAPLevel::novice, IAAPLevel::junior);
    EXPECT_EQ(novice.currentPosition(), 0);
    EXPECT_EQ(novice.progressFraction(), 0.0);
    EXPECT_EQ(novice.steps().at(0).badgeColor, (ProgressColorRole{ProgressHue::orange, 1.0}));
    EXPECT_EQ(novice.steps().at(0).labelColor, (ProgressColorRole{ProgressHue::primary, 1.0}));
    EXPECT_TRUE(novice.steps().at(0).isSemibold);

    // Master sits at index 9: the nine honours below are passed, Grand Master at 10 is next and
    // the last step is later.
    const IAAPCareerLadderModel master(IAAPLevel::master, IAAPLevel::grandMaster);
    expected = QList<State>(9, State::passed);
    expected << State::current << State::next << State::later;
    EXPECT_EQ(states(master), expected);
    // A passed step keeps a full secondary badge but its label drops to 0.78; only the current
    // step gets the orange badge.
    EXPECT_EQ(master.steps().at(3).badgeColor, (ProgressColorRole{ProgressHue::secondary, 1.0}));
    EXPECT_EQ(master.steps().at(3).labelColor, (ProgressColorRole{ProgressHue::primary, 0.78}));
    EXPECT_EQ(master.steps().at(9).badgeColor, (ProgressColorRole{ProgressHue::orange, 1.0}));
    EXPECT_EQ(master.steps().at(10).badgeColor, (ProgressColorRole{ProgressHue::secondary, 0.58}));
    EXPECT_EQ(master.steps().at(11).badgeColor, (ProgressColorRole{ProgressHue::secondary, 0.38}));
    // The fraction is the current index over the eleven gaps between twelve steps, here 9 / 11.
    EXPECT_DOUBLE_EQ(master.progressFraction(), 9.0 / 11.0);
    EXPECT_EQ(master.steps().at(10).shortName, u"Grand Master"_s);
    EXPECT_EQ(master.steps().at(10).badgeImageName, u"IAAPGrandMaster"_s);

    // The top honour with no next one leaves every lower step passed and gives 11 / 11, that is
    // 1.0.
    const IAAPCareerLadderModel doyen(IAAPLevel::doyen, std::nullopt);
    expected = QList<State>(11, State::passed);
    expected << State::current;
    EXPECT_EQ(states(doyen), expected);
    EXPECT_EQ(doyen.progressFraction(), 1.0);
}

TEST(IAAPCareerLadderModel, TrackMarkersAndFillFollowTheWidth)
{
    const IAAPCareerLadderModel master(IAAPLevel::master, IAAPLevel::grandMaster);
    // The width is 18 on each side plus 110, so the track between the first and last marker
    // centres is 110 long.
    const ProgressTrackGeometry track = master.track(18 * 2 + 110);
    EXPECT_EQ(track.trackLength, 110);
    // Fill reaches the current marker: 110 × 9 / 11 = 90.
    EXPECT_DOUBLE_EQ(track.fillLength, 90);
    ASSERT_EQ(track.markers.size(), 12);
    // Markers sit 110 / 11 = 10 apart from x 18, so marker 9 is at 18 + 90 = 108 and marker 11 at
    // 128; the current marker is size 13, the others 10.
    EXPECT_EQ(track.markers.at(0), (ProgressTrackMarker{18, 10, {ProgressHue::secondary, 1.0}}));
    EXPECT_EQ(track.markers.at(9), (ProgressTrackMarker{108, 13, {ProgressHue::orange, 1.0}}));
    EXPECT_EQ(track.markers.at(11), (ProgressTrackMarker{128, 10, {ProgressHue::secondary, 0.18}}));
    EXPECT_EQ(track.centreY, 7);

    // Widths below the two 18 margins leave no room for a track, so length and fill drop to 0 and
    // every marker stacks at x 18; 35.9 probes just under 36.
    for (double width : {0.0, 20.0, 35.9}) {
        const ProgressTrackGeometry narrow = master.track(width);
        EXPECT_EQ(narrow.trackLength, 0);
        EXPECT_EQ(narrow.fillLength, 0);
        for (const ProgressTrackMarker &marker : narrow.markers)
            EXPECT_EQ(marker.centreX, 18);
    }

    // Without a current honour nothing is filled and every marker, the next one included, takes
    // the faint 0.18 secondary colour.
    const ProgressTrackGeometry unranked = IAAPCareerLadderModel(IAAPLevel::noHonour, IAAPLevel::novice).track(300);
    EXPECT_EQ(unranked.fillLength, 0);
    for (const ProgressTrackMarker &marker : unranked.markers)
        EXPECT_EQ(marker.color, (ProgressColorRole{ProgressHue::secondary, 0.18}));
}
