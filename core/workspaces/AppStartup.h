#pragma once

// The start-up of the record store, in order: the store's location is printed, the container is
// opened, and a restore staged at the previous run is applied, all before any window exists. A
// failure of either step is the application's only fatal error: the caller reports the message
// and exits with a failure status; nothing is deleted, moved or recreated. A restore that fails
// with the records left as they were is not fatal: the start goes on with those records and says
// why. When the current records cannot be backed up before the restore replaces them, the
// restore stays staged for the next start; when the staged file cannot be read, checked or
// applied, it is moved among the automatic backups and not tried again by itself, and the user
// is told at each start until the alert has been answered; when it cannot be moved either, it
// stays staged, and each start says so, where the file is and how to cancel it.

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>
#include <optional>

#include "platform/AlertPresenter.h"

class BackupError;
class ModelContainer;

namespace AppStartup {

// "Database store location:" and, on the next line, the store's path.
QString storeLocationLines(const QString &storePath);
// The fatal report for a store that could not be opened or restored.
QString fatalMessage(const QString &storePath, const QString &errorDescription);

struct Result {
    // The opened container with any staged restore applied; null after a failure.
    std::unique_ptr<ModelContainer> container;
    // The fatal report when the container is null.
    QString fatalMessage;
    // When a staged restore was not applied and the records are as they were: the alert to show
    // once the main window is up.
    std::optional<AlertRequest> restoreNotAppliedAlert;
    // The restores set aside that the alert tells of: give them to restoreNoticesSeen() once the
    // user has answered it, and not before (an end of the application before then leaves them to
    // be told at the next start).
    QStringList restoreNotices;
    // Why the records were opened read-only (see openStore); none when they can be saved.
    std::optional<QString> readOnlyReason;
};

// The alert that tells the user the records were opened read-only, and why.
AlertRequest readOnlyAlert(const QString &reason);

// Forgets the notices of the restores set aside that the user has seen (Result::restoreNotices).
void restoreNoticesSeen(const QStringList &keptPaths);

// When the store's integrity check is awaited: before openStore returns, or later, by the caller
// (through the container's finishOpeningCheck()) before it relies on the store.
enum class IntegrityVerdict { awaited, left };

// Prints the location, prepares the store's folder (see below), opens the container and applies a
// staged restore (or leaves it staged, see above). Call it only while this process holds the
// application folder's lock: it removes files an interrupted backup left.
//
// The records are opened whenever they can be read. When nothing can be written (a
// `readOnlyReason` given by the caller, which could not take the lock; a store or folder that
// cannot be written; a store that cannot be opened for writing, on a full disk) they are opened
// read-only, with the reason in Result::readOnlyReason, and nothing on the disk is changed: the
// folder is not prepared, a staged restore stays staged (its alert says why), and the notices of
// restores set aside are told but not forgotten. Only a store that cannot even be read is fatal.
// With IntegrityVerdict::left the file's check may still run when the container is returned,
// unless a staged restore was applied; its failure is then reported with fatalMessage(). Nothing
// is thrown: any other failure met on the way is a fatal report too.
Result openStore(const QString &storePath, QTextStream &output, IntegrityVerdict verdict = IntegrityVerdict::awaited,
                 const std::optional<QString> &readOnlyReason = std::nullopt);

// The alert for a restore that was not applied: the reason and, for a restore set aside, where
// its file went; for one left staged, that it is tried again at every start until it is removed.
AlertRequest restoreNotAppliedAlert(const BackupError &reason, const QString &pendingRestorePath);

// Creates the store's folder if needed, makes the folder and the files Velorine keeps there (the
// store and its journals, the pending restore, the automatic backups) private to the user, and
// removes the hidden temporary files that interrupted backups and restores left there and in the
// automatic-backups folder. The failure's sentence when the folder could not be created.
std::optional<QString> prepareApplicationFolder(const QString &storePath);

// Makes the settings folder and every file in it (whatever its name; links excepted) private to
// the user, as earlier versions may have left them readable by everyone: a settings file rewritten
// later keeps the mode it has. A missing folder is no failure; nothing is created or removed.
void prepareSettingsFolder(const QString &settingsFolder);

// Why the store could not be saved to: its folder or its file (or a journal beside it) cannot be
// written, with the system's cause (a full or read-only disk, a missing permission). None when
// both can. Nothing is changed in the folder to find it out.
std::optional<QString> writabilityProblem(const QString &storePath);

} // namespace AppStartup
