#include "workspaces/AppStartup.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

#include "backup/SalonDatabaseBackupManager.h"
#include "platform/FileError.h"
#include "platform/FilePermissions.h"
#include "platform/FolderWritability.h"
#include "platform/WorkerThread.h"
#include "store/ModelContainer.h"

namespace AppStartup {

QString storeLocationLines(const QString &storePath)
{
    return QStringLiteral("Database store location:\n") + storePath + u'\n';
}

QString fatalMessage(const QString &storePath, const QString &errorDescription)
{
    return QStringLiteral("Velorine could not open or restore its database.\n\nStore location:\n") +
           storePath + QStringLiteral("\n\nError:\n") + errorDescription +
           QStringLiteral("\n\nThe database has not been automatically deleted.");
}

AlertRequest restoreNotAppliedAlert(const BackupError &reason, const QString &pendingRestorePath)
{
    AlertRequest alert;
    alert.style = AlertStyle::warning;
    alert.message = QStringLiteral("Restore Was Not Applied");
    // A restore set aside says where its file went.
    alert.informativeText = reason.description();
    if (reason.kind() != BackupError::Kind::restoreSetAside)
        alert.informativeText +=
            QStringLiteral(
                "\n\nThe restore stays staged, and Velorine tries it again each time it opens. To cancel it, "
                "remove “%1”.")
                .arg(QDir::toNativeSeparators(pendingRestorePath));
    return alert;
}

std::optional<QString> prepareApplicationFolder(const QString &storePath)
{
    const QString folder = QFileInfo(storePath).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder “%1” could not be created.").arg(QDir::toNativeSeparators(folder));
    QDir directory(folder);
    // Backups are written to hidden temporary files first; one that is still here was interrupted
    // (the application was killed or the computer stopped) and is of no use.
    SalonDatabaseBackupManager::removeInterruptedFiles(folder);

    // Files of earlier versions may have been made readable by everyone; only Velorine's own
    // files are touched.
    FilePermissions::makePrivate(folder);
    for (const QString &path : {storePath, storePath + QStringLiteral("-wal"), storePath + QStringLiteral("-shm"),
                                SalonDatabaseBackupManager::pendingRestorePath(folder)})
        FilePermissions::makePrivate(path);
    const QString automatic = directory.filePath(QStringLiteral("Automatic Backups"));
    if (QFileInfo(automatic).isDir()) {
        FilePermissions::makePrivate(automatic);
        for (const QFileInfo &item : QDir(automatic).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (item.suffix().compare(QLatin1String("velorinebackup"), Qt::CaseInsensitive) == 0)
                FilePermissions::makePrivate(item.filePath());
        }
    }
    return std::nullopt;
}

void prepareSettingsFolder(const QString &settingsFolder)
{
    if (!QFileInfo(settingsFolder).isDir())
        return;
    FilePermissions::makePrivate(settingsFolder);
    // Every file, whatever its name (the defaults and the window scenes are ".ini", the file
    // panels' folders ".conf", a lock file has its own suffix). makePrivate leaves a link alone,
    // so a file elsewhere that a link here names keeps its mode.
    for (const QFileInfo &item : QDir(settingsFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        FilePermissions::makePrivate(item.filePath());
}

std::optional<QString> writabilityProblem(const QString &storePath)
{
    const QFileInfo store(storePath);
    const QString folder = store.absolutePath();
    if (const auto cause = FolderWritability::problem(folder))
        return QStringLiteral("Nothing can be written in the folder “%1”, so no change could be saved. %2")
            .arg(QDir::toNativeSeparators(folder), *cause);
    for (const QString &path : {storePath, storePath + QStringLiteral("-wal"), storePath + QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path) && ::access(QFile::encodeName(path).constData(), R_OK | W_OK) != 0)
            return QStringLiteral("The file “%1” cannot be written, so no change could be saved. %2")
                .arg(QDir::toNativeSeparators(path), FileError::systemReason(errno));
    }
    return std::nullopt;
}

AlertRequest readOnlyAlert(const QString &reason)
{
    AlertRequest alert;
    alert.style = AlertStyle::warning;
    alert.message = QStringLiteral("The Records Were Opened Read-Only");
    alert.informativeText =
        reason + QStringLiteral("\n\nYou can look at the records and back them up to another disk, but no change "
                                "can be saved. Quit Velorine, put the cause right, and open Velorine again.");
    return alert;
}

namespace {

// Opens the records read-only because of `reason`, changing nothing on the disk.
Result openReadOnly(const QString &storePath, const QString &reason, IntegrityVerdict verdict)
{
    StoreError storeError;
    std::unique_ptr<ModelContainer> container = ModelContainer::openReadOnly(storePath, reason, &storeError);
    if (!container)
        return Result{nullptr, fatalMessage(storePath, reason + QStringLiteral("\n\n") + storeError.description()),
                      std::nullopt, {}, std::nullopt};
    if (verdict == IntegrityVerdict::awaited) {
        if (const auto failure = container->finishOpeningCheck())
            return Result{nullptr, fatalMessage(storePath, failure->description()), std::nullopt, {}, std::nullopt};
    }
    Result result{std::move(container), {}, std::nullopt, {}, reason};
    // The restores set aside earlier are told of again (forgetting them would write); a staged
    // restore, which replaces every record, waits for a start that can write them.
    BackupError unused = BackupError::invalidBackup();
    const QString folder = SalonDatabaseBackupManager::applicationFolder(false, &unused).value_or(QString());
    QStringList texts;
    for (const RestoreNotice &notice : SalonDatabaseBackupManager::unseenRestoreNotices(folder))
        texts.append(notice.text);
    const QString pending = SalonDatabaseBackupManager::pendingRestorePath(folder);
    if (QFileInfo::exists(pending))
        texts.append(QStringLiteral("A restore is staged, but it was not applied, because the records were opened "
                                    "read-only: %1\n\nThe restore stays staged, and Velorine applies it at the first "
                                    "start that can write the records. To cancel it, remove “%2”.")
                         .arg(reason, QDir::toNativeSeparators(pending)));
    if (!texts.isEmpty()) {
        AlertRequest alert;
        alert.style = AlertStyle::warning;
        alert.message = QStringLiteral("Restore Was Not Applied");
        alert.informativeText = texts.join(QStringLiteral("\n\n"));
        result.restoreNotAppliedAlert = alert;
    }
    return result;
}

// Whether a store that could not be opened for writing may still be read: the disk or the file
// refused the writing, not the store's contents.
bool mayBeReadAfter(const StoreError &failure)
{
    switch (failure.kind()) {
    case StoreError::Kind::cannotOpen:
    case StoreError::Kind::io:
    case StoreError::Kind::full: return true;
    default: return false;
    }
}

Result openAndRestore(const QString &storePath, IntegrityVerdict verdict, const std::optional<QString> &readOnlyReason)
{
    if (readOnlyReason)
        return openReadOnly(storePath, *readOnlyReason, verdict);
    const QString folder = QFileInfo(storePath).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return Result{nullptr,
                      fatalMessage(storePath, QStringLiteral("The folder “%1” could not be created. %2")
                                                  .arg(QDir::toNativeSeparators(folder),
                                                       FileError::systemReason(errno))),
                      std::nullopt, {}, std::nullopt};
    if (const auto problem = writabilityProblem(storePath))
        return openReadOnly(storePath, *problem, verdict);
    if (const auto problem = prepareApplicationFolder(storePath))
        return Result{nullptr, fatalMessage(storePath, *problem), std::nullopt, {}, std::nullopt};

    StoreError storeError;
    std::unique_ptr<ModelContainer> container = verdict == IntegrityVerdict::awaited
                                                    ? ModelContainer::open(storePath, &storeError)
                                                    : ModelContainer::openBeforeItsCheckEnds(storePath, &storeError);
    if (!container && mayBeReadAfter(storeError) && QFileInfo(storePath).isFile()) {
        // The disk refused what opening writes (the log's files, on a full disk): the records
        // are read as they are.
        Result readOnly = openReadOnly(
            storePath, QStringLiteral("The database could not be opened for writing. ") + storeError.description(),
            verdict);
        if (readOnly.container)
            return readOnly;
    }
    if (!container)
        return Result{nullptr, fatalMessage(storePath, storeError.description()), std::nullopt, {}, std::nullopt};
    // A staged restore replaces the records only in a file that passed its check.
    const QString pending = SalonDatabaseBackupManager::pendingRestorePath(QFileInfo(storePath).absolutePath());
    if (QFileInfo::exists(pending)) {
        if (const auto failure = container->finishOpeningCheck())
            return Result{nullptr, fatalMessage(storePath, failure->description()), std::nullopt, {}, std::nullopt};
    }

    const std::optional<BackupError> restoreError = SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container);
    if (restoreError && restoreError->kind() != BackupError::Kind::safetyBackupFailed
        && restoreError->kind() != BackupError::Kind::restoreSetAside
        && restoreError->kind() != BackupError::Kind::restoreLeftStaged)
        return Result{nullptr, fatalMessage(storePath, restoreError->description()), std::nullopt, {}, std::nullopt};
    // Nothing was changed, and stopping would not help: every start would stop the same way. The
    // user works on the current records meanwhile: a restore left staged can be cancelled, and
    // one set aside can be chosen again once its cause is put right. (The application folder was
    // found just now.)
    BackupError unused = BackupError::invalidBackup();
    const QString applicationFolder = SalonDatabaseBackupManager::applicationFolder(false, &unused).value_or(QString());
    Result result{std::move(container), {}, std::nullopt, {}, std::nullopt};
    // The restores set aside at this start or at an earlier one whose notice the user has not
    // seen (the application ended before), oldest first; then a restore left staged.
    QStringList texts;
    for (const RestoreNotice &notice : SalonDatabaseBackupManager::unseenRestoreNotices(applicationFolder)) {
        texts.append(notice.text);
        result.restoreNotices.append(notice.keptPath);
    }
    if (restoreError && !texts.contains(restoreError->description()))
        texts.append(restoreNotAppliedAlert(*restoreError,
                                            SalonDatabaseBackupManager::pendingRestorePath(applicationFolder))
                         .informativeText);
    if (!texts.isEmpty()) {
        AlertRequest alert;
        alert.style = AlertStyle::warning;
        alert.message = QStringLiteral("Restore Was Not Applied");
        alert.informativeText = texts.join(QStringLiteral("\n\n"));
        result.restoreNotAppliedAlert = alert;
    }
    return result;
}

} // namespace

void restoreNoticesSeen(const QStringList &keptPaths)
{
    if (keptPaths.isEmpty())
        return;
    BackupError unused = BackupError::invalidBackup();
    if (const auto folder = SalonDatabaseBackupManager::applicationFolder(false, &unused))
        SalonDatabaseBackupManager::forgetRestoreNotices(*folder, keptPaths);
}

Result openStore(const QString &storePath, QTextStream &output, IntegrityVerdict verdict,
                 const std::optional<QString> &readOnlyReason)
{
    output << storeLocationLines(storePath);
    output.flush();
    // A failure nothing foresaw (memory that ran out) ends the start as a store that cannot be
    // opened does, with its own sentence.
    try {
        return openAndRestore(storePath, verdict, readOnlyReason);
    } catch (...) {
        return Result{nullptr, fatalMessage(storePath, failureDescription(std::current_exception())),
                      std::nullopt, {}, std::nullopt};
    }
}

} // namespace AppStartup
