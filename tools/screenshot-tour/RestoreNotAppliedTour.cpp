// The alert over the main window after a start whose staged restore was not applied because the
// current records could not be backed up first.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "TourSteps.h"
#include "app/MainWindow.h"
#include "backup/BackupError.h"
#include "platform/QtAlertPresenter.h"
#include "workspaces/AppStartup.h"

namespace {

void restoreNotAppliedTour(TourContext &tour)
{
    const QString folder = QStringLiteral("/home/ana/.local/share/Velorine");
    const BackupError reason = BackupError::safetyBackupFailed(BackupError::fileSystem(
        QStringLiteral("Velorine could not create the folder “%1/Automatic Backups”.").arg(folder)));
    const AlertRequest alert = AppStartup::restoreNotAppliedAlert(
        reason, folder + QStringLiteral("/Pending Restore.velorinebackup"));
    tour.window->activateWindow();
    bool saved = false;
    QTimer::singleShot(300, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            saved = tour.save(box, QStringLiteral("start-up-restore-not-applied"));
            box->done(0);
        }
    });
    QtAlertPresenter().runModal(alert);
    tour.ok &= saved;
}

const bool restoreNotAppliedRegistered =
    TourSteps::add(97, QStringLiteral("restore not applied"), &restoreNotAppliedTour);

} // namespace
