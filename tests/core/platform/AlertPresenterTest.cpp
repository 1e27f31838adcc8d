/*
 * Checks that the one-button informational and critical alerts each record one request with their
 * style, title, message and a single OK button.
 */
#include <gtest/gtest.h>

#include "platform/ScriptedPresenters.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(AlertPresenter, OneButtonAlertsCarryTheirStyleTitleAndMessage)
{
    ScriptedAlertPresenter alerts;
    alerts.showInformationalAlert(u"Backup Verified"_s, u"Done."_s);
    alerts.showCriticalAlert(u"CSV Import Failed"_s, u"Velorine could not complete the import."_s);
    ASSERT_EQ(alerts.requests.size(), 2);
    const struct {
        AlertStyle style;
        QString title;
        QString message;
    } expected[] = {
        {AlertStyle::informational, u"Backup Verified"_s, u"Done."_s},
        {AlertStyle::critical, u"CSV Import Failed"_s, u"Velorine could not complete the import."_s},
    };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(alerts.requests[i].style, expected[i].style);
        // The title is carried in the request's message field and the message in its informative
        // text.
        EXPECT_EQ(alerts.requests[i].message, expected[i].title);
        EXPECT_EQ(alerts.requests[i].informativeText, expected[i].message);
        ASSERT_EQ(alerts.requests[i].buttons.size(), 1);
        EXPECT_EQ(alerts.requests[i].buttons[0].title, u"OK"_s);
    }
}

} // namespace
