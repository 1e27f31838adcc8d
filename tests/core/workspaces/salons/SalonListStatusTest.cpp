/*
 * Tests the status shown for each salon in the salon list. The status is worked out from the
 * closing date, read against a fixed today, and from the statuses of the salon's entries. The
 * tests also check the label and symbol name each status shows.
 */
#include <gtest/gtest.h>

#include "core/workspaces/salons/SalonsTestStore.h"
#include "workspaces/salons/SalonListStatus.h"

namespace {

// A fixed today keeps every closing date in the cases at a known distance from it.
const QDate today(2026, 6, 10);

QDateTime localMoment(int month, int day, int hour = 12, int minute = 0)
{
    // Builds the moment in local time and stores it as UTC, so each case names a local calendar
    // day and hour whatever the machine's time zone.
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::LocalTime).toUTC();
}

class SalonListStatusTest : public SalonsStoreTest
{
};

TEST_F(SalonListStatusTest, StatusFollowsClosingDayEntriesAndResults)
{
    struct Case {
        const char *name;
        std::optional<QDateTime> closing;
        QStringList statuses;
        SalonListStatus expected;
    };
    // Today is 10 June. A closing day from the 10th through the 17th (0 to 7 days ahead) is
    // closing soon, and the 18th is open. The hour on the closing day, even 00:00, does not
    // matter. After closing, any entry not judged, including lower-case "pending" and an empty
    // status, means awaiting results. Without a closing date the status is unknown whether or not
    // entries exist.
    const QList<Case> cases{
        {"closing today", localMoment(6, 10), {"Acceptance"}, SalonListStatus::closingSoon},
        {"closing in seven days", localMoment(6, 17), {"Pending"}, SalonListStatus::closingSoon},
        {"closing in eight days", localMoment(6, 18), {"Pending"}, SalonListStatus::open},
        {"today at 23:59", localMoment(6, 10, 23, 59), {"Pending"}, SalonListStatus::closingSoon},
        {"today at midnight", localMoment(6, 10, 0, 0), {"Pending"}, SalonListStatus::closingSoon},
        {"closed with a pending entry", localMoment(6, 9), {"Acceptance", "Pending"}, SalonListStatus::awaitingResults},
        {"closed, lower-case pending", localMoment(6, 9), {"Acceptance", "pending"}, SalonListStatus::awaitingResults},
        {"closed, empty status", localMoment(6, 9), {"Acceptance", ""}, SalonListStatus::awaitingResults},
        {"closed, all judged", localMoment(6, 9), {"Acceptance", "Rejected", "FIAP Gold Medal"},
         SalonListStatus::resultsEntered},
        {"closed, no entries", localMoment(3, 1), {}, SalonListStatus::noEntries},
        {"no closing date, no entries", std::nullopt, {}, SalonListStatus::closingDateUnknown},
        {"no closing date with entries", std::nullopt, {"Pending"}, SalonListStatus::closingDateUnknown},
    };
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    for (const Case &c : cases) {
        // Each case gets its own salon, so entries never carry over between cases. The one image
        // is shared.
        SalonModel *salon = addSalon({.name = QString::fromUtf8(c.name), .closingDate = c.closing});
        for (const QString &status : c.statuses)
            addEntry(salon, image, status);
        EXPECT_EQ(salonListStatus(*salon, today), c.expected) << c.name;
    }
}

// Status texts that share their data are answered from the text looked up last; a text changed
// from a shared one is a text of its own.
TEST_F(SalonListStatusTest, SharedAndChangedStatusTextsEachGiveTheirOwnResult)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    const QString accepted = QStringLiteral("Acceptance");
    // Writing to the copy gives it data of its own, so `changed` becomes a new, unknown text while
    // `accepted` still reads "Acceptance".
    QString changed = accepted;
    changed[0] = u'X';
    const struct {
        QList<QString> statuses;
        SalonListStatus expected;
    } cases[] = {
        {{accepted, accepted}, SalonListStatus::resultsEntered},
        {{accepted, changed}, SalonListStatus::awaitingResults},
        {{changed}, SalonListStatus::awaitingResults},
        {{accepted}, SalonListStatus::resultsEntered},
        {{accepted, QString()}, SalonListStatus::awaitingResults},
        {{accepted}, SalonListStatus::resultsEntered},
    };
    for (const auto &c : cases) {
        SalonModel *salon = addSalon({.name = QStringLiteral("Closed"), .closingDate = localMoment(6, 1)});
        for (const QString &status : c.statuses)
            addEntry(salon, image, status);
        EXPECT_EQ(salonListStatus(*salon, today), c.expected) << c.statuses.join(u',').toStdString();
    }
}

TEST_F(SalonListStatusTest, LabelsAndSymbols)
{
    // Only closing soon and awaiting results have their labels checked, while all six statuses
    // have their symbol names checked.
    EXPECT_EQ(salonListStatusLabel(SalonListStatus::closingSoon), QStringLiteral("Closing within 7 days"));
    EXPECT_EQ(salonListStatusSymbol(SalonListStatus::closingSoon), QStringLiteral("exclamationmark.circle.fill"));
    EXPECT_EQ(salonListStatusLabel(SalonListStatus::awaitingResults), QStringLiteral("Closed \u2014 awaiting results"));
    EXPECT_EQ(salonListStatusSymbol(SalonListStatus::awaitingResults), QStringLiteral("clock.fill"));
    EXPECT_EQ(salonListStatusSymbol(SalonListStatus::open), QStringLiteral("circle.fill"));
    EXPECT_EQ(salonListStatusSymbol(SalonListStatus::resultsEntered), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(salonListStatusSymbol(SalonListStatus::noEntries), QStringLiteral("circle"));
    EXPECT_EQ(salonListStatusSymbol(SalonListStatus::closingDateUnknown), QStringLiteral("questionmark.circle"));
}

} // namespace
