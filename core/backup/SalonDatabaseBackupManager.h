#pragma once

// The backup and restore service: complete, verified JSON backups of the record store (manual,
// and the safety backup every destructive operation takes first), restores staged for the next
// start through a pending-restore file, restores from the automatic-backups folder, and starting
// a new empty database. One instance lives on the main thread for the application's life; it
// keeps no state between calls, everything it knows is on disk.
//
// Folders: GenericDataLocation + "/Velorine" (the application folder), its sub-folder
// "Automatic Backups" (safety backups) and "Pending Restore.velorinebackup" in the application
// folder. Alerts and panels go through the presenters given at construction.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "backup/BackupDecoder.h"
#include "backup/BackupDocument.h"
#include "backup/BackupEncoder.h"
#include "backup/BackupError.h"

class AlertPresenter;
class BusyIndicator;
class DatabaseResetNavigation;
class FilePanelPresenter;
class ModelContainer;
class ModelContext;
class QFileDevice;
class QTemporaryFile;

// The three record counts of a store or a backup.
struct RecordCounts {
    qint64 images = 0;
    qint64 salons = 0;
    qint64 entries = 0;
};

// A backup file as it was written: the SHA-256 of its bytes and the counts of its records.
struct WrittenBackup {
    QByteArray sha256;
    RecordCounts counts;
};

// What the user is told, at the next start and until the user has seen it, of a staged restore
// that was set aside: the path the file was moved to and the sentence.
struct RestoreNotice {
    QString keptPath;
    QString text;
};

// How a start of a new database ended. A location means the new database was started;
// resetStarted tells whether the navigation reset had begun (the caller then ends it).
struct NewDatabaseOutcome {
    std::optional<QString> safetyBackupLocation;
    bool resetStarted = false;
};

class SalonDatabaseBackupManager
{
public:
    // terminateApplication is called once a restore has been staged, to end the application; it
    // returns false when the application goes on (a window refused to close).
    SalonDatabaseBackupManager(AlertPresenter &alerts, FilePanelPresenter &panels,
                               std::function<bool()> terminateApplication);
    ~SalonDatabaseBackupManager();

    // The feedback shown while a backup or a new database is being made; none by default.
    void setBusyIndicator(BusyIndicator *indicator) { m_busy = indicator; }
    // Settles the unsaved changes of every edit session before a restore is staged (Save, Don't
    // Save or Cancel): true when the application may end. Without it there is nothing to settle.
    void setUnsavedWorkSettling(std::function<bool()> settle) { m_settleUnsavedWork = std::move(settle); }

    // --- The backup document

    // A document of the whole store: every image, salon and entry in store order, their stored
    // values unchanged, with a new backup id, the current time and this build's versions.
    // Photographs not yet read from the store are read while the document is encoded, through
    // readings of their own that touch no record (so on any thread), as the file is then: the
    // document must be encoded before the store is written again. Called from a work beside the
    // records' thread, it copies the records there a slice at a time (RecordSlices).
    static BackupDocument makeBackupDocument(ModelContext &context);
    static BackupEncoder makeEncoder() { return {}; }
    // See validateBackupDocument.
    static std::optional<BackupError> validate(const BackupDocument &document) { return validateBackupDocument(document); }
    // A document of the whole store, encoded into a temporary file in `folder` and verified
    // (verifyBackupFile). Null with the error set on failure; `written` describes the file. The
    // document is made, its photographs are read, and it is encoded, written and read back, beside
    // the windows (BusyIndicator::runBeside), the records copied on their thread a slice at a time
    // between turns of its loop. A wait cancelled because the application is ending stops the work
    // and fails, leaving no file.
    static std::unique_ptr<QTemporaryFile> makeVerifiedBackupFile(ModelContext &context, const QString &folder,
                                                                  BackupError *error, WrittenBackup *written = nullptr);
    // A document of the whole store, validated, encoded into a new temporary file in `folder`
    // while its bytes are hashed, and flushed to disk; not yet read back. Null with the error
    // set on failure.
    static std::unique_ptr<QTemporaryFile> writeBackupFile(ModelContext &context, const QString &folder,
                                                           WrittenBackup *written, BackupError *error);
    // One streaming pass over a written backup file: decodes it (photographs checked, not
    // kept) and validates it, checks its record counts, and checks that its bytes hash to what
    // was written. The document read, or none with the error set.
    static std::optional<BackupDocument> verifyBackupFile(const QString &path, const WrittenBackup &written,
                                                          BackupError *error);
    // Decodes a backup file with a fresh decoder and validates it.
    static std::optional<BackupDocument> readBackupFile(const QString &path, BackupDecoder::Thumbnails thumbnails,
                                                        BackupError *error);
    // "Development" when the build carries no version (or build number), else the stamped text.
    static QString currentAppVersion();
    static QString currentAppBuild();

    // --- Backups

    // The manual backup behind "Back Up Database…": saves the context, makes a verified backup,
    // asks where to put it, writes it, reads it back and reports. Shows its own alerts. The backup
    // is made, written and read back beside the windows, which repaint and answer meanwhile; no
    // user input reaches them until it has ended. Beside the chosen destination it needs only its
    // own size (saveVerifiedBackup); a full disk is named in the alert.
    void backUpDatabase(ModelContainer &container);

    // Writes a backup of the context to a hidden temporary file in the automatic-backups folder,
    // reads it back and validates it, and only then names it "<prefix> yyyy-MM-dd
    // HH-mm.velorinebackup" (" 2", " 3", … before the extension when that name is taken, so an
    // earlier safety backup is never replaced); returns its path. The context is not saved here.
    // On failure no record has been changed and no file is left.
    static std::optional<QString> createSafetyBackup(ModelContext &context, const QString &prefix, BackupError *error);

    // --- Folders and names

    // The application folder, created first (with its parents) when create is true.
    static std::optional<QString> applicationFolder(bool create, BackupError *error);
    // The automatic-backups folder, created with the application folder when missing.
    static std::optional<QString> automaticBackupsFolder(BackupError *error);
    // The automatic-backups folder when it exists as a folder; creates nothing. Absent without
    // an error when there is none; the error is set only when the data folder cannot be found.
    static std::optional<QString> existingAutomaticBackupsFolder(std::optional<BackupError> *error);
    // The regular files directly in the folder whose extension is "velorinebackup" in any
    // letter case, hidden files included, in the order the folder lists them.
    static std::optional<QStringList> automaticBackupFiles(const QString &folder, BackupError *error);
    static QString pendingRestorePath(const QString &applicationFolder);
    // Removes the hidden temporary files that backups, safety backups and restores being staged
    // leave when they are interrupted (the application killed, the computer stopped), from every
    // folder they are written in: the application folder and its automatic-backups folder. Call it
    // only while no backup is being written (at start-up, holding the application folder's lock).
    static void removeInterruptedFiles(const QString &applicationFolder);

    static QString safetyBackupFileName(const QString &prefix, const QDateTime &now = QDateTime::currentDateTime());
    static QString defaultBackupFileName(const QDateTime &now = QDateTime::currentDateTime());
    // "3 March 2026 at 14:05" in local time.
    static QString backupCreatedText(const QDateTime &date);
    // The size of a file in decimal units ("2.3 MB"), or "Unknown".
    static QString backupFileSizeText(const QString &path);

    // A critical alert whose text is the error's description, with one "OK" button.
    void showErrorAlert(const QString &title, const BackupError &error);

    // --- Restore

    // "Restore Database…" (no folder, every file) and "Restore Automatic Backup…" (the
    // automatic-backups folder, backup files only): choose a backup and stage it. Shows its own
    // alerts.
    void restoreDatabase(const std::optional<QString> &startingFolder, bool restrictToBackupFiles);
    void restoreAutomaticBackup();
    // Reads the chosen file once, into a private copy beside the pending-restore file, validates
    // that copy and asks for confirmation; then settles the unsaved work, puts the copy in place as
    // the pending-restore file (the bytes validated, whatever happens to the chosen file
    // meanwhile), says so and ends the application. Nothing is staged when the user cancels,
    // unsaved work is not settled (the user is told) or anything fails; when the application does
    // not end after all, the staged file is withdrawn and the user is told.
    std::optional<BackupError> prepareRestore(const QString &path);

    // At start-up: when a pending-restore file exists, reads and checks it, writes a verified
    // safety backup of the current records ("Velorine Before Restore …", unless the store is
    // empty), replaces every record with its records and removes it. A failure up to and while
    // replacing the records leaves the old records: when the safety backup could not be made the
    // file stays for the next start and the error is safetyBackupFailed; when the file could not
    // be read, checked or applied it is set aside (setAsidePendingRestore), so that it is not
    // tried again at every start, and the error is restoreSetAside (restoreLeftStaged when it
    // could not be moved: it then stays, and the next start tries it again). Other errors name the file,
    // which stays: the application folder could not be found, or the replacement was saved (the
    // records are the restored ones) but the rewritten store failed its check or the file could
    // not be removed; the next start then applies the file again.
    static std::optional<BackupError> applyPendingRestoreIfNeeded(ModelContainer &container);
    // The notices of staged restores set aside (see setAsidePendingRestore) that the user has not
    // seen yet, oldest first; a notice whose file is no longer where it was moved is left out.
    // They are kept in the application folder, so that an end of the process before the user has
    // seen one loses none.
    static QList<RestoreNotice> unseenRestoreNotices(const QString &applicationFolder);
    // Forgets the notices of the files moved to `keptPaths`, once the user has seen them (and those
    // whose file is gone).
    static void forgetRestoreNotices(const QString &applicationFolder, const QStringList &keptPaths);
    // The rename that moves a staged restore aside: the reason it failed, or none when the file
    // took the new name. By default the system's (QFile::rename); a test puts one that fails as the
    // system does (refused, the disk full) in its place, and an empty one back.
    using SetAsideRename = std::function<std::optional<QString>(const QString &from, const QString &to)>;
    static void setSetAsideRenameForTesting(SetAsideRename rename);
    // Replaces every record of the context with the records of a validated document, in one
    // transaction that also checks the counts; on failure the context is rolled back.
    static std::optional<BackupError> restore(const BackupDocument &document, ModelContext &context);

    // --- New database

    // "Start New Database…": saves, counts, asks, makes a verified safety backup, begins the
    // navigation reset, lets the window redraw (one turn of the event loop, then 150 ms), deletes
    // every record and reports. completion is called once with the outcome: before this returns
    // when nothing was deleted and the reset has not begun, else from the event loop once the
    // records are cleared (or could not be). Returns false, doing nothing, while an earlier start
    // is still running.
    bool startNewDatabase(ModelContainer &container, DatabaseResetNavigation &navigation,
                          std::function<void(const NewDatabaseOutcome &)> completion);
    static RecordCounts recordCounts(ModelContext &context);
    bool confirmNewDatabase(const RecordCounts &counts);
    // Deletes every record and saves; rolls back on failure.
    static std::optional<BackupError> deleteAllRecords(ModelContext &context);

private:
    // A private copy of the regular file at `path`, read with ordinary reads into a new hidden
    // temporary file in `folder` and flushed to disk. Null with the error set on failure.
    static std::unique_ptr<QTemporaryFile> copyToPrivateFile(const QString &path, const QString &folder,
                                                             BackupError *error);
    // After a staged restore could not end the application: removes the pending-restore file and
    // tells the user.
    void withdrawStagedRestore(const QString &pendingPath);
    // writeBackupFile without its flush to disk: the file's bytes are handed to the system.
    static std::unique_ptr<QTemporaryFile> encodeBackupFile(ModelContext &context, const QString &folder,
                                                            WrittenBackup *written, BackupError *error);
    // A new, open hidden temporary file in `folder`; null with the error set when none could be made.
    static std::unique_ptr<QTemporaryFile> createBackupFile(const QString &folder, BackupError *error);
    // Validates the document and encodes it into the open file while its bytes are hashed, and hands
    // them to the system; `written` then describes the file. The failure, if any. Touches no record:
    // it may run on any thread.
    static std::optional<BackupError> encodeDocument(const BackupDocument &document, QTemporaryFile &file,
                                                     WrittenBackup &written);
    // Puts a written backup's bytes on the disk while it is read back and checked against what was
    // written (verifyBackupFile). The failure, if any.
    static std::optional<BackupError> syncAndVerify(QFileDevice &file, const WrittenBackup &written);
    // Puts the verified backup at `target` (a link is followed): moved or copied into a hidden
    // temporary file beside the destination, read back there (readBack, the document read) and
    // renamed over the destination. The failure, if any; the destination is then as it was, and
    // no temporary file is left beside it.
    static std::optional<BackupError> saveVerifiedBackup(QTemporaryFile &verified, const QString &target,
                                                         const WrittenBackup &written,
                                                         std::optional<BackupDocument> &readBack);
    // Runs backup work beside the windows (BusyIndicator::runBeside), turning what it throws into
    // `outcome` (the sentence `failure` with the reason for %1). False when it was stopped because
    // the application is ending.
    static bool runBackupWork(const char *threadName, std::optional<BackupError> &outcome,
                              const std::function<void()> &work,
                              const QString &failure = QStringLiteral("Velorine could not write the backup: %1"));
    // Names a verified backup file in `folder` as createSafetyBackup does; its path, or none with
    // the error set (the file then stays temporary).
    static std::optional<QString> nameSafetyBackup(QTemporaryFile &file, const QString &folder, const QString &prefix,
                                                   BackupError *error);
    // Moves a file into `folder` under the first free name that nameSafetyBackup would give it,
    // through `rename` (true when the file took the name; false with the reason when it did not).
    // Its path, or none with the error set.
    static std::optional<QString> moveUnderFreeName(const QString &folder, const QString &prefix,
                                                    const std::function<bool(const QString &, QString &)> &rename,
                                                    BackupError *error);
    // Sets aside a staged restore that could not be applied: the pending-restore file is moved into
    // the automatic-backups folder as "Restore Not Applied yyyy-MM-dd HH-mm.velorinebackup", and
    // its notice is kept until the user has seen it (unseenRestoreNotices). The error to report:
    // restoreSetAside with `failure` as its cause, or restoreLeftStaged with `failure` and the
    // reason when the file could not be moved (it then stays staged, and no notice is kept).
    static BackupError setAsidePendingRestore(const QString &pendingPath, const BackupError &failure);

    AlertPresenter &m_alerts;
    FilePanelPresenter &m_panels;
    BusyIndicator *m_busy = nullptr;
    std::function<bool()> m_terminateApplication;
    std::function<bool()> m_settleUnsavedWork;
    // True while a new-database start runs. The pending steps of a start hold it weakly: it is
    // gone once the manager is, and they then show nothing.
    std::shared_ptr<bool> m_newDatabaseRunning;
};
