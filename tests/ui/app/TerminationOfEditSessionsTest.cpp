#include <gtest/gtest.h>

#include <QScopeGuard>
#include <array>

#include <QTimer>
#include <csignal>
#include <vector>

#include "app/AppActions.h"
#include "platform/TerminationSignalWatcher.h"
#include "ui/app/EditSessionFixture.h"

using namespace Qt::Literals::StringLiterals;
using namespace EditSessionFixture;

// Every kind of edit session the unsaved-work registry knows, ended by every signal that ends a
// program and by the pairs that come together, as the application wires them: the first signal
// settles the work as a session end without leave to ask does, and what comes after it changes
// nothing. What was typed is stored, or the log says why it could not be; no alert is shown, so
// nothing is answered in the user's name.

namespace {

const char *signalName(int number)
{
    switch (number) {
    case SIGTERM: return "TERM";
    case SIGHUP: return "HUP";
    case SIGINT: return "INT";
    }
    return "?";
}

} // namespace

TEST(TerminationOfEditSessions, EverySignalSettlesEveryKindOfEditSessionWithoutAnsweringForTheUser)
{
    const std::vector<std::vector<int>> sequences{
        {SIGTERM}, {SIGHUP}, {SIGINT}, {SIGTERM, SIGHUP}, {SIGHUP, SIGTERM}, {SIGINT, SIGHUP}};
    for (const SessionCase &c : sessionCases()) {
        for (const std::vector<int> &sequence : sequences) {
            std::string name = c.name;
            for (const int number : sequence)
                name += std::string(" ") + signalName(number);
            SCOPED_TRACE(name);
            EditingApplication velorine;
            c.open(velorine);
            settle();
            ASSERT_TRUE(velorine.app.unsavedWork.hasUnsavedChanges());

            // A watcher that heard a signal leaves the signals ignored, as the process is ending:
            // they are given back for the next case once it has gone.
            std::array<struct sigaction, TerminationSignalWatcher::signalNumbers.size()> dispositions{};
            for (std::size_t index = 0; index < dispositions.size(); ++index)
                sigaction(TerminationSignalWatcher::signalNumbers[index], nullptr, &dispositions[index]);
            const auto giveBack = qScopeGuard([&dispositions] {
                for (std::size_t index = 0; index < dispositions.size(); ++index)
                    sigaction(TerminationSignalWatcher::signalNumbers[index], &dispositions[index], nullptr);
            });
            TerminationSignalWatcher watcher;
            ASSERT_TRUE(watcher.isWatching());
            int endings = 0;
            const AppServices services = velorine.app.services();
            QObject::connect(&watcher, &TerminationSignalWatcher::received, [&endings, services] {
                ++endings;
                AppActions::endOnTermination(services);
            });
            for (const int number : sequence)
                ASSERT_EQ(raise(number), 0);
            // The same signals again while the work is settled.
            QCoreApplication::processEvents();
            for (const int number : sequence)
                ASSERT_EQ(raise(number), 0);
            // The application's own loop, which the ending ends with status 0.
            QTimer watchdog;
            watchdog.setSingleShot(true);
            QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
            watchdog.start(30000);
            EXPECT_EQ(QCoreApplication::exec(), 0);
            watchdog.stop();
            settle();

            EXPECT_EQ(endings, 1);
            EXPECT_FALSE(velorine.app.unsavedWork.hasUnsavedChanges());
            EXPECT_TRUE(velorine.app.alerts.requests.isEmpty());
            const QString log = velorine.app.loggedLines.join(u'\n');
            const bool saved = log.contains(u"Velorine was ended without leave to ask and saved the changes to "_s +
                                            c.subject + u'.');
            const bool dropped =
                log.contains(u"Velorine was ended without leave to ask and could not save the changes to "_s +
                             c.subject + u"; they were not kept."_s);
            EXPECT_NE(saved, dropped) << log.toStdString();
            // A session whose saving asks nothing more is stored.
            if (c.answersOfItsSave.isEmpty()) {
                EXPECT_TRUE(saved) << log.toStdString();
            }
            c.check(velorine, saved);
        }
    }
}
