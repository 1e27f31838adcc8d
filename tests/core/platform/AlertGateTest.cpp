/*
 * Checks that an AlertGate hands alerts to its presenter while open, and while a Shut scope holds
 * it logs each alert and answers -1 without showing it; nested Shut scopes keep it shut until the
 * outermost one ends.
 */
#include <gtest/gtest.h>

#include "platform/AlertGate.h"
#include "platform/ScriptedPresenters.h"

using namespace Qt::Literals::StringLiterals;

namespace alertGate {

TEST(AlertGate, OpenItPassesAlertsOnShutItLogsThemAndAnswersAsClosedWithoutAChoice)
{
    ScriptedAlertPresenter shown;
    // The presenter gives out its answers in order, so the 0 after reopening shows the shut call
    // used none of them.
    shown.answers = {1, 0};
    QStringList log;
    AlertGate gate(shown, [&](const QString &line) { log.append(line); });
    const AlertRequest question{AlertStyle::warning,
                                u"IMPORT VELORINE CSV RECORDS?"_s,
                                u"Velorine is about to add:\n\n1 new salons"_s,
                                {{u"Back Up & Import"_s}, {u"Cancel"_s, AlertButton::Role::cancel}}};
    EXPECT_EQ(gate.runModal(question), 1);
    {
        const AlertGate::Shut shut(gate);
        EXPECT_TRUE(gate.isShut());
        EXPECT_EQ(gate.runModal(question), -1);
        {
            // Shut twice, it opens only when the outer one goes.
            const AlertGate::Shut again(gate);
        }
        EXPECT_TRUE(gate.isShut());
    }
    EXPECT_FALSE(gate.isShut());
    EXPECT_EQ(gate.runModal(question), 0);
    EXPECT_EQ(shown.requests.size(), 2);
    // The one log line comes from the shut call alone; its title and message are joined by a dash
    // and each line break becomes a space.
    EXPECT_EQ(
        log,
        QStringList{u"Velorine: IMPORT VELORINE CSV RECORDS? — Velorine is about to add:  1 new salons"_s});
}

} // namespace alertGate
