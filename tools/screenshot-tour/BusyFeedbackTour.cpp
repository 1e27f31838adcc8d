// The progress window of long work (a backup, a new database, a restore), over the main window,
// and at start-up, before any window, at the step of a restore that backs up the records first.

#include <QThread>

#include "TourSteps.h"
#include "app/MainWindow.h"
#include "platform/QtBusyIndicator.h"

namespace {

void busyFeedbackTour(TourContext &tour)
{
    QtBusyIndicator indicator([&tour]() -> QWidget * { return tour.window; });
    BusyIndicator::Scope busy(&indicator, QStringLiteral("Backing up the database…"));
    QThread::msleep(QtBusyIndicator::progressWindowDelayMilliseconds + 20);
    BusyIndicator::pulse();
    for (int i = 0; i < 6; ++i) {
        QThread::msleep(60);
        BusyIndicator::pulse();
    }
    if (QProgressDialog *progress = indicator.progressWindow()) {
        tour.save(progress, QStringLiteral("busy-progress-window"));
    } else {
        tour.ok = false;
    }
}

void startUpStepTour(TourContext &tour)
{
    QtBusyIndicator indicator([]() -> QWidget * { return nullptr; });
    BusyIndicator::Scope busy(&indicator, QStringLiteral("Opening the Velorine database…"));
    QThread::msleep(QtBusyIndicator::progressWindowDelayMilliseconds + 20);
    BusyIndicator::pulse();
    BusyIndicator::step(QStringLiteral("Making a safety backup of the current records…"));
    for (int i = 0; i < 6; ++i) {
        QThread::msleep(60);
        BusyIndicator::pulse();
    }
    if (QProgressDialog *progress = indicator.progressWindow()) {
        tour.save(progress, QStringLiteral("busy-start-up-safety-backup"));
    } else {
        tour.ok = false;
    }
}

const bool busyFeedbackRegistered = TourSteps::add(95, QStringLiteral("busy feedback"), &busyFeedbackTour);
const bool startUpRegistered =
    TourSteps::add(96, QStringLiteral("busy feedback at start-up"), &startUpStepTour);

} // namespace
