// Restore and new database: the parts of SalonDatabaseBackupManager that replace records.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QThread>
#include <QTemporaryFile>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "backup/DatabaseResetNavigation.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "models/Country.h"
#include "models/SalonScope.h"
#include "models/Vocabulary.h"
#include "platform/AlertPresenter.h"
#include "platform/AtomicFile.h"
#include "platform/BusyIndicator.h"
#include "platform/DeferredRelease.h"
#include "platform/FilePanelPresenter.h"
#include "platform/KeptFileMove.h"
#include "platform/TextServices.h"
#include "platform/WorkerThread.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"

namespace {

using namespace Qt::Literals::StringLiterals;

template <typename E>
bool isRawValue(const QString &text)
{
    return fromRawValue<E>(text).has_value();
}

QString restoredCountry(const QString &stored)
{
    const QString trimmed = TextServices::trimmed(stored);
    if (const auto country = Country::canonical(trimmed))
        return country->rawValue();
    return trimmed;
}

std::shared_ptr<SalonModel> restoredSalon(const SalonRecord &record)
{
    const auto reference = [](bool patronage, const QString &text) { return patronage ? text : QString(); };
    SalonModel::Fields fields{
        .id = record.id,
        .name = record.name,
        .countryValue = restoredCountry(record.countryValue),
        .closingDate = record.closingDate,
        .judgingDate = record.judgingDate,
        .resultsDate = record.resultsDate,
        .hasFIAPPatronage = record.hasFIAPPatronage,
        .fiapReference = reference(record.hasFIAPPatronage, record.fiapReference),
        .hasPSAPatronage = record.hasPSAPatronage,
        .psaReference = reference(record.hasPSAPatronage, record.psaReference),
        .hasIAAPPatronage = record.hasIAAPPatronage,
        .iaapReference = reference(record.hasIAAPPatronage, record.iaapReference),
        .iaapTypeValue = record.iaapTypeValue,
        .hasGPUPatronage = record.hasGPUPatronage,
        .gpuReference = reference(record.hasGPUPatronage, record.gpuReference),
        .hasBPEPatronage = record.hasBPEPatronage,
        .bpeReference = reference(record.hasBPEPatronage, record.bpeReference),
        .hasUKICPGPatronage = record.hasUKICPGPatronage,
        .ukicpgReference = reference(record.hasUKICPGPatronage, record.ukicpgReference),
        .notes = record.notes,
    };
    // A scope text that names no scope is replaced; one that names a scope is kept as backed up.
    if (!isRawValue<IAAPEventType>(record.iaapTypeValue))
        fields.iaapTypeValue = rawValue(defaultSalonScope(fields));
    return SalonModel::create(std::move(fields));
}

std::shared_ptr<EntryModel> restoredEntry(const EntryRecord &record, ImageModel *image, SalonModel *salon)
{
    QString title = TextServices::trimmed(record.submittedTitle);
    if (title.isEmpty() && image)
        title = TextServices::trimmed(image->title());
    const QString entryClass =
        isRawValue<EntryClass>(record.entryClassValue) ? record.entryClassValue : rawValue(EntryClass::openColour);
    const bool other = fromRawValue<EntryClass>(entryClass) == EntryClass::other;
    return EntryModel::create({
        .id = record.id,
        .submittedTitle = title,
        .entryClassValue = entryClass,
        .customEntryClass = other ? TextServices::trimmed(record.customEntryClass.value_or(QString())) : QString(),
        .psaDivisionValue = isRawValue<PSADivision>(record.psaDivisionValue) ? record.psaDivisionValue : QString(),
        .psaStarPathValue = isRawValue<PSAStarPath>(record.psaStarPathValue) ? record.psaStarPathValue : QString(),
        .score = record.score,
        .statusValue = isRawValue<EntryStatus>(record.statusValue) ? record.statusValue : rawValue(EntryStatus::pending),
        .imageTypeValue = record.imageTypeValue == u"Pr" ? u"Pr"_s : u"PI"_s,
        .entryDate = record.entryDate,
        .notes = record.notes,
        .image = image,
        .salon = salon,
    });
}

} // namespace

std::optional<BackupError> SalonDatabaseBackupManager::restore(const BackupDocument &document, ModelContext &context)
{
    // Deletions and insertions are saved together, with the counts checked inside the same
    // transaction: any failure leaves the old records exactly as they were.
    context.removeAll();

    QHash<QString, ImageModel *> images;
    images.reserve(document.images.size());
    // Images whose photograph the document reads only when asked: each is read while its image
    // is written, and only one is held at a time.
    QHash<const ImageModel *, qsizetype> deferredPhotographs;
    for (qsizetype index = 0; index < document.images.size(); ++index) {
        const ImageRecord &record = document.images.at(index);
        auto image = ImageModel::create({.id = record.id, .title = record.title,
                                         .originalFilename = record.originalFilename,
                                         .thumbnailData = record.thumbnailDeferred ? std::nullopt : record.thumbnailData,
                                         .notes = record.notes, .dateAdded = record.dateAdded});
        if (record.thumbnailDeferred)
            deferredPhotographs.insert(image.get(), index);
        context.insert(image);
        images.insert(record.id, image.get());
    }
    QHash<QString, SalonModel *> salons;
    salons.reserve(document.salons.size());
    for (const SalonRecord &record : document.salons) {
        auto salon = restoredSalon(record);
        context.insert(salon);
        salons.insert(record.id, salon.get());
    }
    for (const EntryRecord &record : document.entries) {
        BusyIndicator::pulse();
        ImageModel *image = record.imageID ? images.value(*record.imageID) : nullptr;
        SalonModel *salon = record.salonID ? salons.value(*record.salonID) : nullptr;
        context.insert(restoredEntry(record, image, salon));
    }

    std::optional<BackupError> photographError;
    const auto photographs = [&](const ImageModel &image) -> std::optional<ModelContext::SourcedPhotograph> {
        const auto index = deferredPhotographs.constFind(&image);
        if (index == deferredPhotographs.cend() || !document.deferredThumbnail)
            return std::nullopt;
        BusyIndicator::pulse();
        std::optional<QByteArray> bytes = document.deferredThumbnail(*index, photographError);
        if (photographError)
            throw StoreError(StoreError::Kind::other, u"restoring the photographs"_s, photographError->description());
        if (!bytes)
            return std::nullopt;
        return ModelContext::SourcedPhotograph{
            *std::move(bytes), document.deferredThumbnailSha256 ? document.deferredThumbnailSha256(*index) : QByteArray()};
    };
    const auto saveError = context.save(
        [&document](const StoreCounts &counts) {
            return counts.images == document.images.size() && counts.salons == document.salons.size()
                   && counts.entries == document.entries.size();
        },
        photographs);
    if (saveError) {
        context.rollback();
        if (photographError)
            return photographError;
        if (saveError->kind() == StoreError::Kind::countMismatch)
            return BackupError::restoreVerificationFailed();
        return BackupError::store(saveError->description());
    }
    // The photographs are in the file now; the records need not hold them for the whole run.
    context.releaseStoredThumbnails();
    return std::nullopt;
}

std::optional<BackupError> SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(ModelContainer &container)
{
    BackupError error = BackupError::invalidBackup();
    const auto folder = applicationFolder(true, &error);
    if (!folder)
        return error;
    const QString pending = pendingRestorePath(*folder);
    if (!QFileInfo::exists(pending))
        return std::nullopt;

    const QString context = u"The pending restore “%1” could not be applied."_s.arg(QDir::toNativeSeparators(pending));
    // The photographs go from the file to the store one at a time; the staged file is read and
    // checked first. The records the restore replaces are kept in a verified safety backup, as
    // before every other operation that replaces or removes records; an empty store has nothing
    // to keep.
    ModelContext &records = container.mainContext();
    const RecordCounts current = recordCounts(records);
    std::optional<BackupDocument> document;
    // A staged file that cannot be applied, with the records left as they were, is set aside:
    // tried again at every start, it would fail in the same way every time.
    const auto notApplied = [&](const BackupError &failure) {
        return setAsidePendingRestore(pending, failure.withContext(context));
    };
    if (current.images + current.salons + current.entries == 0) {
        document = readBackupFile(pending, BackupDecoder::Thumbnails::deferred, &error);
        if (!document)
            return notApplied(error);
    } else {
        BusyIndicator::step(u"Making a safety backup of the current records…"_s);
        // The staged file is read and checked on a thread of its own while the safety backup is
        // written and read back: the two work on different files, and the reading makes only the
        // document's plain values, no record object. The safety backup takes its name only once
        // the staged file has passed, so a damaged one leaves no safety backup behind at each
        // start, and a staged file that fails is reported before a safety backup that fails.
        std::optional<BackupDocument> staged;
        // Without a thread to spare, the staged file is read here first.
        WorkerThread reading("restore-read", [&] {
            staged = readBackupFile(pending, BackupDecoder::Thumbnails::deferred, &error);
        });
        BackupError backupError = BackupError::invalidBackup();
        const auto backups = automaticBackupsFolder(&backupError);
        std::unique_ptr<QTemporaryFile> safety;
        if (backups)
            safety = makeVerifiedBackupFile(records, *backups, &backupError);
        try {
            reading.join();
        } catch (...) {
            staged.reset();
            error = BackupError::fileSystem(u"The file “%1” could not be read: %2"_s.arg(
                pending, failureDescription(std::current_exception())));
        }
        if (!staged)
            return notApplied(error);
        // The staged file stays: it is tried again at the next start, when the current records
        // may be backed up (the user is told why at each start that cannot).
        if (!safety || !nameSafetyBackup(*safety, *backups, u"Velorine Before Restore"_s, &backupError))
            return BackupError::safetyBackupFailed(backupError);
        document = std::move(staged);
    }
    BusyIndicator::step(u"Restoring the backup…"_s);
    if (const auto failure = restore(*document, records)) {
        // The document's own descriptor of the staged file goes before the file is moved.
        document.reset();
        return notApplied(*failure);
    }
    // Every page of the store was rewritten: the whole file is checked before it is relied on,
    // and before the staged backup goes.
    if (const auto damaged = container.checkIntegrity())
        return BackupError::store(damaged->description()).withContext(context);
    // The staged backup is removed at once; the system frees its pages and blocks behind the
    // start, once the document's own descriptor of it is closed too.
    const DeferredRelease release(pending);
    QFile file(pending);
    if (!file.remove())
        return BackupError::fileSystem(u"Velorine could not remove “%1”: %2"_s.arg(QDir::toNativeSeparators(pending),
                                                                                     file.errorString()))
            .withContext(context);
    document.reset();
    return std::nullopt;
}

namespace {

// The rename that sets a staged restore aside; QFile's unless a test stands in for it.
SalonDatabaseBackupManager::SetAsideRename &setAsideRename()
{
    static SalonDatabaseBackupManager::SetAsideRename rename;
    return rename;
}

// The file of the notices of restores set aside that the user has not seen yet.
QString restoreNoticesPath(const QString &applicationFolder)
{
    return QDir(applicationFolder).filePath(u"Restore Notices.json"_s);
}

QList<RestoreNotice> readRestoreNotices(const QString &path)
{
    QFile file(path);
    QList<RestoreNotice> notices;
    // A notices file of a few notices; one much larger is not Velorine's.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return notices;
    const QJsonArray array = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        const QString kept = object.value(u"kept"_s).toString();
        const QString text = object.value(u"text"_s).toString();
        if (!kept.isEmpty() && !text.isEmpty())
            notices.append({kept, text});
    }
    return notices;
}

bool writeRestoreNotices(const QString &path, const QList<RestoreNotice> &notices)
{
    if (notices.isEmpty())
        return QFile::remove(path) || !QFileInfo::exists(path);
    QJsonArray array;
    for (const RestoreNotice &notice : notices)
        array.append(QJsonObject{{u"kept"_s, notice.keptPath}, {u"text"_s, notice.text}});
    return !AtomicFile::write(path, QJsonDocument(array).toJson(), AtomicFile::Visibility::privateToUser);
}

} // namespace

void SalonDatabaseBackupManager::setSetAsideRenameForTesting(SetAsideRename rename)
{
    setAsideRename() = std::move(rename);
}

BackupError SalonDatabaseBackupManager::setAsidePendingRestore(const QString &pendingPath, const BackupError &failure)
{
    BackupError notMoved = BackupError::invalidBackup();
    const auto folder = automaticBackupsFolder(&notMoved);
    if (!folder)
        return BackupError::restoreLeftStaged(failure, notMoved);
    // The notice is kept on disk before the file moves, so that an end of the process at any
    // moment from the move on (killed, the computer stopped, the alert never answered) leaves it
    // for the next start. A notice whose file did not move is never shown: the file it names is
    // not there.
    const QString notices = restoreNoticesPath(QFileInfo(pendingPath).absolutePath());
    const QList<RestoreNotice> earlier = unseenRestoreNotices(QFileInfo(pendingPath).absolutePath());
    const auto kept = moveUnderFreeName(
        *folder, u"Restore Not Applied"_s,
        [&](const QString &candidate, QString &reason) {
            QList<RestoreNotice> kept = earlier;
            kept.append({candidate, BackupError::restoreSetAside(failure, candidate).description()});
            writeRestoreNotices(notices, kept);
            if (const SetAsideRename &rename = setAsideRename()) {
                if (const auto refused = rename(pendingPath, candidate)) {
                    reason = *refused;
                    return false;
                }
                return true;
            }
            // Moved whole, or left whole where it was (never through a copy that removes the
            // staged file before the copy is known to be whole).
            if (const auto refused = KeptFileMove::move(pendingPath, candidate)) {
                reason = *refused;
                return false;
            }
            return true;
        },
        &notMoved);
    if (!kept) {
        writeRestoreNotices(notices, earlier);
        return BackupError::restoreLeftStaged(failure, notMoved);
    }
    return BackupError::restoreSetAside(failure, *kept);
}

QList<RestoreNotice> SalonDatabaseBackupManager::unseenRestoreNotices(const QString &applicationFolder)
{
    QList<RestoreNotice> unseen;
    for (const RestoreNotice &notice : readRestoreNotices(restoreNoticesPath(applicationFolder))) {
        if (QFileInfo::exists(notice.keptPath))
            unseen.append(notice);
    }
    return unseen;
}

void SalonDatabaseBackupManager::forgetRestoreNotices(const QString &applicationFolder, const QStringList &keptPaths)
{
    const QString path = restoreNoticesPath(applicationFolder);
    QList<RestoreNotice> left;
    for (const RestoreNotice &notice : readRestoreNotices(path)) {
        if (!keptPaths.contains(notice.keptPath) && QFileInfo::exists(notice.keptPath))
            left.append(notice);
    }
    writeRestoreNotices(path, left);
}

void SalonDatabaseBackupManager::restoreDatabase(const std::optional<QString> &startingFolder,
                                                 bool restrictToBackupFiles)
{
    OpenPanelRequest request;
    request.title = u"Restore Velorine Database"_s;
    request.prompt = u"Choose Backup"_s;
    request.startingFolder = startingFolder.value_or(QString());
    if (restrictToBackupFiles)
        request.allowedExtensions = {u"velorinebackup"_s};
    const auto chosen = m_panels.runOpenPanel(request);
    if (!chosen || chosen->isEmpty())
        return;
    if (const auto error = prepareRestore(*chosen))
        showErrorAlert(u"Restore Could Not Be Prepared"_s, *error);
}

void SalonDatabaseBackupManager::restoreAutomaticBackup()
{
    const QString failedTitle = u"Automatic Backups Could Not Be Opened"_s;
    const QString noneTitle = u"No Automatic Backups Found"_s;
    std::optional<BackupError> folderError;
    const auto folder = existingAutomaticBackupsFolder(&folderError);
    if (folderError) {
        showErrorAlert(failedTitle, *folderError);
        return;
    }
    if (!folder) {
        m_alerts.showInformationalAlert(noneTitle, u"Velorine has not created any automatic safety backups yet."_s);
        return;
    }
    BackupError error = BackupError::invalidBackup();
    const auto files = automaticBackupFiles(*folder, &error);
    if (!files) {
        showErrorAlert(failedTitle, error);
        return;
    }
    if (files->isEmpty()) {
        m_alerts.showInformationalAlert(
            noneTitle, u"The automatic backup folder does not contain any .velorinebackup files.\n\n"_s
                           + QDir::toNativeSeparators(*folder));
        return;
    }
    restoreDatabase(*folder, true);
}

std::optional<BackupError> SalonDatabaseBackupManager::prepareRestore(const QString &path)
{
    BackupError error = BackupError::invalidBackup();
    const auto folder = applicationFolder(true, &error);
    if (!folder)
        return error;
    // The chosen file is read once, into a private copy beside the pending-restore file. The copy
    // is what is validated, described in the confirmation and staged: a file changed while the
    // confirmation is up (by a sync client, or a backup written again under its name) cannot be
    // staged unchecked.
    // Both run beside the windows, which repaint and answer meanwhile.
    std::unique_ptr<QTemporaryFile> copy;
    // What the confirmation tells of the backup: its header and its counts. The records read are let
    // go of beside the windows, where they were read.
    std::optional<BackupDocument> document;
    RecordCounts description;
    {
        BusyIndicator::Scope busy(m_busy, u"Checking the backup…"_s);
        std::optional<BackupError> failure;
        QThread *home = QThread::currentThread();
        const bool ended = runBackupWork(
            "restore-check", failure,
            [&] {
                copy = copyToPrivateFile(path, *folder, &error);
                if (!copy)
                    return;
                copy->moveToThread(home);
                std::optional<BackupDocument> read =
                    readBackupFile(copy->fileName(), BackupDecoder::Thumbnails::checkOnly, &error);
                if (!read)
                    return;
                const RecordCounts counts{read->images.size(), read->salons.size(), read->entries.size()};
                read->images.clear();
                read->salons.clear();
                read->entries.clear();
                read->deferredThumbnail = nullptr;
                read->deferredThumbnailSha256 = nullptr;
                document = std::move(read);
                description = counts;
            },
            u"The file “%1” could not be read: %2"_s.arg(path));
        // Velorine is ending: nothing is staged, and nobody is asked.
        if (!ended)
            return std::nullopt;
        if (failure)
            return failure;
    }
    if (!copy || !document)
        return error;

    AlertRequest confirm;
    confirm.style = AlertStyle::warning;
    confirm.message = u"Restore This Velorine Backup?"_s;
    confirm.informativeText =
        u"This verified backup was created:\n\n%1\nVelorine %2 (%3)\nBackup format Version %4\n\nImages: %5\n"
        u"Salons: %6\nEntries: %7\n\nRestoring replaces the current Velorine records. The app will quit and apply "
        u"the restore safely when it is reopened."_s.arg(
            backupCreatedText(document->createdAt), document->appVersion, document->appBuild,
            QString::number(document->formatVersion), QString::number(description.images),
            QString::number(description.salons), QString::number(description.entries));
    // Restoring replaces the current records: Return chooses Cancel.
    confirm.buttons = {AlertButton{u"Restore and Quit"_s, AlertButton::Role::destructive},
                       AlertButton{u"Cancel"_s, AlertButton::Role::cancel}};
    if (m_alerts.runModal(confirm) != 0)
        return std::nullopt;

    // The quit that follows must not stop at unsaved work once the restore is staged: it is
    // settled first, and a restore the user does not quit for is never staged.
    if (m_settleUnsavedWork && !m_settleUnsavedWork()) {
        m_alerts.showInformationalAlert(
            u"Restore Was Not Staged"_s,
            u"Velorine did not quit, because unsaved changes are still open. The backup "
            u"was not staged, and the current records stay in use."_s);
        return std::nullopt;
    }
    // The validated copy replaces an earlier pending restore in one step.
    const QString pending = pendingRestorePath(*folder);
    const QByteArray from = QFile::encodeName(copy->fileName());
    if (::rename(from.constData(), QFile::encodeName(pending).constData()) != 0)
        return BackupError::fileSystem(u"Velorine could not write “%1”: %2"_s.arg(
            QDir::toNativeSeparators(pending), QString::fromLocal8Bit(std::strerror(errno))));
    copy->setAutoRemove(false);

    AlertRequest ready;
    ready.style = AlertStyle::informational;
    ready.message = u"Restore Ready"_s;
    ready.informativeText = u"Velorine will now quit.\n\nReopen it normally. The selected backup will be restored "
                            u"before the main window appears."_s;
    ready.buttons = {AlertButton{u"Quit"_s}};
    m_alerts.runModal(ready);
    if (m_terminateApplication && !m_terminateApplication())
        withdrawStagedRestore(pending);
    return std::nullopt;
}

void SalonDatabaseBackupManager::withdrawStagedRestore(const QString &pendingPath)
{
    // Staged while the application goes on, the restore would replace at the next start
    // everything done from now on.
    QFile file(pendingPath);
    if (!file.remove()) {
        showErrorAlert(
            u"Restore Could Not Be Withdrawn"_s,
            BackupError::fileSystem(
                u"Velorine could not quit, and could not remove the staged backup “%1”: %2\n\nIt replaces "
                u"the current records when Velorine next opens. To cancel the restore, remove that file."_s
                    .arg(QDir::toNativeSeparators(pendingPath), file.errorString())));
        return;
    }
    m_alerts.showInformationalAlert(
        u"Restore Was Withdrawn"_s,
        u"Velorine could not quit, so the staged backup was removed and will not be "
        u"restored. The current records stay in use."_s);
}

RecordCounts SalonDatabaseBackupManager::recordCounts(ModelContext &context)
{
    return {context.fetchImages().size(), context.fetchSalons().size(), context.fetchEntries().size()};
}

bool SalonDatabaseBackupManager::confirmNewDatabase(const RecordCounts &counts)
{
    AlertRequest request;
    request.style = AlertStyle::critical;
    request.message = u"START A NEW DATABASE?"_s;
    request.informativeText =
        u"This will remove all current Velorine data from the active database.\n\nCurrent database contains:\n\n"
        u"%1 images\n%2 salons\n%3 entries\n\nVelorine will create a safety backup before clearing any data.\n"
        u"If the safety backup cannot be completed successfully, NOTHING will be deleted."_s.arg(counts.images)
            .arg(counts.salons)
            .arg(counts.entries);
    request.buttons = {AlertButton{u"Back Up & Start New"_s, AlertButton::Role::destructive},
                       AlertButton{u"Cancel"_s, AlertButton::Role::cancel}};
    return m_alerts.runModal(request) == 0;
}

std::optional<BackupError> SalonDatabaseBackupManager::deleteAllRecords(ModelContext &context)
{
    context.removeAll();
    if (const auto error = context.save()) {
        context.rollback();
        return BackupError::store(error->description());
    }
    return std::nullopt;
}

bool SalonDatabaseBackupManager::startNewDatabase(ModelContainer &container, DatabaseResetNavigation &navigation,
                                                  std::function<void(const NewDatabaseOutcome &)> completion)
{
    if (*m_newDatabaseRunning)
        return false;
    *m_newDatabaseRunning = true;
    const std::weak_ptr<bool> running = m_newDatabaseRunning;
    const QString failedTitle = u"New Database Was Not Started"_s;
    const auto finish = [running, completion](const NewDatabaseOutcome &outcome) {
        if (const auto flag = running.lock())
            *flag = false;
        if (completion)
            completion(outcome);
    };

    ModelContext &context = container.mainContext();
    if (const auto saveError = context.save()) {
        showErrorAlert(failedTitle, BackupError::store(saveError->description()));
        finish({});
        return true;
    }
    if (!confirmNewDatabase(recordCounts(context))) {
        finish({});
        return true;
    }
    BackupError error = BackupError::invalidBackup();
    std::optional<QString> backup;
    {
        BusyIndicator::Scope busy(m_busy, u"Making a safety backup…"_s);
        backup = createSafetyBackup(context, u"Velorine Before New Database"_s, &error);
    }
    if (!backup) {
        showErrorAlert(failedTitle, error);
        finish({});
        return true;
    }

    navigation.beginDatabaseReset();
    // One turn of the event loop, then 150 ms, so the window can show its reset placeholder
    // before the records go. The steps are not tied to the context: should it go meanwhile (the
    // store closed), the start still ends, with its reason, and the reset is ended by the caller.
    // The alerts and the busy indicator are used only while the manager, which borrows them,
    // exists.
    QPointer<ModelContext> guard(&context);
    AlertPresenter *alerts = &m_alerts;
    BusyIndicator *busyIndicator = m_busy;
    const QString location = *backup;
    const auto step = [guard, alerts, busyIndicator, location, failedTitle, finish, running] {
        const bool managerExists = !running.expired();
        const auto fail = [&](const QString &description) {
            if (managerExists)
                alerts->showErrorAlert(failedTitle, description);
            finish({std::nullopt, true});
        };
        if (!guard) {
            fail(u"The database was closed before its records could be cleared. Nothing was deleted."_s);
            return;
        }
        std::optional<BackupError> deleteError;
        {
            BusyIndicator::Scope busy(managerExists ? busyIndicator : nullptr, u"Clearing the database…"_s);
            deleteError = deleteAllRecords(*guard);
        }
        if (deleteError) {
            fail(deleteError->description());
            return;
        }
        if (managerExists)
            alerts->showInformationalAlert(
                u"New Empty Database Active"_s,
                u"Velorine cleared the active database.\n\nA safety backup was created and verified before any "
                u"records were removed.\n\n"_s
                    + QDir::toNativeSeparators(location));
        finish({location, true});
    };
    QTimer::singleShot(0, [step] { QTimer::singleShot(150, step); });
    return true;
}
