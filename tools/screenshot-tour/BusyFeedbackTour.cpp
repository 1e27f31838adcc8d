// The progress window of long work (a backup, a new database, a restore), over the main window.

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

const bool registered = TourSteps::add(95, QStringLiteral("busy feedback"), &busyFeedbackTour);

} // namespace
