// The Help and Quick Start windows: Help on Welcome, searching "crown points", a search with no
// result and the Keyboard Shortcuts page (also at the window's minimum size, where texts wrap);
// Distinctions and Help & Support for the blocks the others lack; Quick Start on Getting Started
// and on Import Existing Records.

#include <QLineEdit>

#include "TourSteps.h"
#include "app/AppServices.h"
#include "app/VelorineApplication.h"
#include "help/HelpSearchField.h"
#include "help/HelpSidebarList.h"
#include "help/HelpView.h"
#include "help/QuickStartView.h"
#include "platform/WindowRegistry.h"

namespace {

void helpTour(TourContext &tour)
{
    auto *help = qobject_cast<HelpView *>(tour.velorine.services().windows->openWindow(WindowIdentifiers::help));
    tour.ok &= help != nullptr;
    if (!help)
        return;
    tour.settle();
    tour.save(help, QStringLiteral("help-welcome"));

    QLineEdit *search = help->searchField()->lineEdit();
    search->setText(QStringLiteral("crown points"));
    tour.settle();
    tour.save(help, QStringLiteral("help-search-crown-points"));

    search->setText(QStringLiteral("xyz"));
    tour.settle();
    tour.save(help, QStringLiteral("help-no-topics"));

    search->clear();
    help->topicList()->setCurrentRow(int(allCases<HelpTopic>().indexOf(HelpTopic::shortcuts)));
    tour.settle();
    tour.save(help, QStringLiteral("help-keyboard-shortcuts"));

    help->resize(help->minimumSize());
    tour.settle();
    tour.save(help, QStringLiteral("help-keyboard-shortcuts-minimum-size"));

    // The blocks the four pages above do not show: federation tags, numbered steps, contact links.
    help->resize(960, 700);
    for (HelpTopic topic : {HelpTopic::distinctions, HelpTopic::support}) {
        help->topicList()->setCurrentRow(int(allCases<HelpTopic>().indexOf(topic)));
        tour.settle();
        tour.save(help, QStringLiteral("help-") + HelpTopics::caseName(topic).toLower());
    }
    help->close();
}

void quickStartTour(TourContext &tour)
{
    auto *quickStart =
        qobject_cast<QuickStartView *>(tour.velorine.services().windows->openWindow(WindowIdentifiers::quickStart));
    tour.ok &= quickStart != nullptr;
    if (!quickStart)
        return;
    tour.settle();
    tour.save(quickStart, QStringLiteral("quick-start-getting-started"));

    quickStart->topicList()->setCurrentRow(int(allCases<QuickStartTopic>().indexOf(QuickStartTopic::importing)));
    tour.settle();
    tour.save(quickStart, QStringLiteral("quick-start-import-existing-records"));
    quickStart->close();
}

const bool helpRegistered = TourSteps::add(80, QStringLiteral("help"), &helpTour);
const bool quickStartRegistered = TourSteps::add(81, QStringLiteral("quick start"), &quickStartTour);

} // namespace
