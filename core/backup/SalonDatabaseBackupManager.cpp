#include "backup/SalonDatabaseBackupManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "backup/BackupDocumentReader.h"
#include "platform/AlertPresenter.h"
#include "platform/AtomicFile.h"
#include "platform/BuildInfo.h"
#include "platform/BusyIndicator.h"
#include "platform/FileError.h"
#include "platform/FilePanelPresenter.h"
#include "platform/KeptFileMove.h"
#include "platform/HashingDevice.h"
#include "platform/Sha256.h"
#include "platform/WorkerThread.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "store/RecordSlices.h"

namespace {

using namespace Qt::Literals::StringLiterals;

const QString backupExtension = u"velorinebackup"_s;
// Every file the service writes starts under a hidden temporary name of this form, in the folder
// where it ends up, and is renamed (or removed) once it is complete.
const QString temporaryFilePrefix = u".velorine-backup-"_s;
const QString automaticBackupsFolderName = u"Automatic Backups"_s;

QString versionOrDevelopment(const QVariant &stamped)
{
    const QString text = stamped.typeId() == QMetaType::QString ? stamped.toString() : QString();
    return text.isEmpty() ? u"Development"_s : text;
}

bool hasBackupExtension(const QString &path)
{
    return QFileInfo(path).suffix().compare(backupExtension, Qt::CaseInsensitive) == 0;
}

BackupError storeError(const StoreError &error)
{
    return BackupError::store(error.description());
}

// Creates a folder with its parents; an error when it cannot be made or something that is not a
// folder is in the way.
std::optional<BackupError> makeFolder(const QString &path)
{
    QDir().mkpath(path);
    if (!QFileInfo(path).isDir())
        return BackupError::fileSystem(u"Velorine could not create the folder “%1”."_s.arg(QDir::toNativeSeparators(path)));
    return std::nullopt;
}

// A backup whose bytes could not be written or flushed to the disk.
BackupError writeFailure(const QString &reason)
{
    return BackupError::fileSystem(u"Velorine could not write the backup: %1"_s.arg(reason));
}

// Writes what is buffered to disk before the file is renamed into place.
// Flushes the file to the disk; the system's reason when that failed.
std::optional<QString> syncToDisk(QFileDevice &file)
{
    if (!file.flush())
        return file.errorString();
    if (::fsync(file.handle()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return std::nullopt;
}

// The sentence for a write into `folder` that failed with `reason` because the disk that holds the
// folder is full (or the user's share of it is used up): which disk, and how much the backup needs
// there when that is known. None for any other failure.
std::optional<BackupError> diskFullFailure(const QString &reason, const QString &folder, std::optional<qint64> needed)
{
    // Some writes that stop short are reported without the system's reason; a disk left with
    // (next to) no room tells what stopped them.
    const QStorageInfo disk(folder);
    const bool full = reason.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))
                      || reason.contains(QString::fromLocal8Bit(std::strerror(EDQUOT)))
                      || (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < (qint64(1) << 16));
    if (!full)
        return std::nullopt;
    const QString mount = disk.isValid() ? disk.rootPath() : folder;
    QString text = u"The backup could not be written: the disk mounted at “%1”, which holds “%2”, is full."_s.arg(
        QDir::toNativeSeparators(mount), QDir::toNativeSeparators(folder));
    if (needed)
        text += u" The backup needs %1 there."_s.arg(
            QLocale().formattedDataSize(*needed, 1, QLocale::DataSizeSIFormat));
    return BackupError::fileSystem(text + u" Free some space on that disk, or choose a folder on another disk, and "
                                          u"try again."_s);
}

// The refusal, before anything is written, of a backup of `needed` bytes that the disk holding
// `folder` has no room for; none when it has (or cannot tell).
std::optional<BackupError> noRoomFor(qint64 needed, const QString &folder)
{
    const QStorageInfo disk(folder);
    if (!disk.isValid() || disk.bytesAvailable() < 0 || disk.bytesAvailable() >= needed)
        return std::nullopt;
    const QLocale locale;
    return BackupError::fileSystem(
        u"There is not enough space for the backup on the disk mounted at “%1”, which holds “%2”: the backup needs "
        u"%3 there, and %4 are free. Free some space on that disk, or choose a folder on another disk, and try "
        u"again."_s.arg(QDir::toNativeSeparators(disk.rootPath()), QDir::toNativeSeparators(folder),
                        locale.formattedDataSize(needed, 1, QLocale::DataSizeSIFormat),
                        locale.formattedDataSize(disk.bytesAvailable(), 1, QLocale::DataSizeSIFormat)));
}

// A backup stopped half-way because Velorine is ending; nothing of it was kept.
BackupError backupStopped()
{
    return BackupError::fileSystem(u"The backup was stopped because Velorine is quitting; nothing was written."_s);
}

// A backup holds no photograph that a restore would refuse: a store that has one (restored by an
// earlier version, which read larger ones) is refused before anything is written, with what to do.
std::optional<BackupError> photographTooLargeForABackup(ModelContext &context)
{
    std::optional<StoreError> failure;
    const QList<ImageModel *> large =
        context.imagesWithPhotographLargerThan(ImageModel::maximumPhotographBytes, failure);
    if (failure)
        return storeError(*failure);
    if (large.isEmpty())
        return std::nullopt;
    const QString limit = BackupDecoder::photographLimitText(ImageModel::maximumPhotographBytes);
    const QString which = large.size() == 1
                              ? u"the photograph of the image “%1” is"_s.arg(large.first()->title())
                              : u"the photographs of %1 images, “%2” among them, are"_s.arg(large.size()).arg(
                                    large.first()->title());
    return BackupError::unwritable(u"%1 larger than the %2 that a backup can hold, so no backup was made. Add "
                                   u"the image again with a photograph of at most %2, move its entries to the new "
                                   u"image and delete the old one, then try again."_s.arg(which, limit));
}

} // namespace

SalonDatabaseBackupManager::SalonDatabaseBackupManager(AlertPresenter &alerts, FilePanelPresenter &panels,
                                                       std::function<bool()> terminateApplication)
    : m_alerts(alerts), m_panels(panels), m_terminateApplication(std::move(terminateApplication)),
      m_newDatabaseRunning(std::make_shared<bool>(false))
{
}

SalonDatabaseBackupManager::~SalonDatabaseBackupManager() = default;

QString SalonDatabaseBackupManager::currentAppVersion()
{
    return versionOrDevelopment(BuildInfo::shortVersion());
}

QString SalonDatabaseBackupManager::currentAppBuild()
{
    return versionOrDevelopment(BuildInfo::buildNumber());
}

BackupDocument SalonDatabaseBackupManager::makeBackupDocument(ModelContext &context)
{
    BackupDocument document;
    document.backupID = QUuid::createUuid();
    document.createdAt = QDateTime::currentDateTimeUtc();
    document.formatVersion = 1;
    document.appName = u"Velorine"_s;
    document.appVersion = currentAppVersion();
    document.appBuild = currentAppBuild();
    document.systemVersion = QSysInfo::prettyProductName();

    // Stored photographs are read from the file one at a time while the document is encoded, and
    // not kept: a backup never pulls every photograph into memory at once. Each is checked
    // against the checksum stored with it, so that a photograph damaged on disk fails the backup
    // instead of being copied into it. They are read through readings of their own that touch no
    // record, so that the document may be encoded on any thread.
    struct Photograph {
        std::function<std::optional<QByteArray>()> reading;
        std::optional<QByteArray> bytes;
        QString title;
    };
    QList<Photograph> photographs;

    // The records are copied on their own thread, a slice at a time: called from a work beside the
    // windows, they repaint and answer between the slices.
    RecordSlices::copy(
        context,
        [&](const RecordLists &lists) {
            photographs.clear();
            document.images.clear();
            document.salons.clear();
            document.entries.clear();
            photographs.reserve(lists.images.size());
            document.images.reserve(lists.images.size());
            document.salons.reserve(lists.salons.size());
            document.entries.reserve(lists.entries.size());
        },
        [&](const RecordLists &lists, qsizetype from, qsizetype count) {
            for (qsizetype index = from; index < std::min(from + count, lists.images.size()); ++index) {
                const ImageModel *image = lists.images.at(index);
                const bool deferred = context.hasStoredThumbnail(image);
                const std::optional<QByteArray> bytes = deferred ? std::nullopt : image->thumbnailData();
                document.images.append({.id = image->id(), .title = image->title(),
                                        .originalFilename = image->originalFilename(), .thumbnailData = bytes,
                                        .notes = image->notes(), .dateAdded = image->dateAdded(),
                                        .thumbnailDeferred = deferred});
                photographs.append(
                    {deferred ? context.verifiedPhotographReading(image) : nullptr, bytes, image->title()});
            }
            for (qsizetype index = from; index < std::min(from + count, lists.salons.size()); ++index) {
                const SalonModel *salon = lists.salons.at(index);
                document.salons.append(
                    {.id = salon->id(), .name = salon->name(), .countryValue = salon->countryValue(),
                     .closingDate = salon->closingDate(), .judgingDate = salon->judgingDate(),
                     .resultsDate = salon->resultsDate(), .hasFIAPPatronage = salon->hasFIAPPatronage(),
                     .fiapReference = salon->fiapReference(), .hasPSAPatronage = salon->hasPSAPatronage(),
                     .psaReference = salon->psaReference(), .hasIAAPPatronage = salon->hasIAAPPatronage(),
                     .iaapReference = salon->iaapReference(), .iaapTypeValue = salon->iaapTypeValue(),
                     .hasGPUPatronage = salon->hasGPUPatronage(), .gpuReference = salon->gpuReference(),
                     .hasBPEPatronage = salon->hasBPEPatronage(), .bpeReference = salon->bpeReference(),
                     .hasUKICPGPatronage = salon->hasUKICPGPatronage(),
                     .ukicpgReference = salon->ukicpgReference(), .notes = salon->notes()});
            }
            for (qsizetype index = from; index < std::min(from + count, lists.entries.size()); ++index) {
                const EntryModel *entry = lists.entries.at(index);
                document.entries.append(
                    {.id = entry->id(), .submittedTitle = entry->submittedTitle(),
                     .entryClassValue = entry->entryClassValue(), .customEntryClass = entry->customEntryClass(),
                     .psaDivisionValue = entry->psaDivisionValue(), .psaStarPathValue = entry->psaStarPathValue(),
                     .score = entry->score(), .statusValue = entry->statusValue(),
                     .imageTypeValue = entry->imageTypeValue(), .entryDate = entry->entryDate(),
                     .notes = entry->notes(),
                     .imageID = entry->image() ? std::optional(entry->image()->id()) : std::nullopt,
                     .salonID = entry->salon() ? std::optional(entry->salon()->id()) : std::nullopt});
            }
        });

    document.deferredThumbnail = [photographs = std::move(photographs)](
                                     qsizetype index, std::optional<BackupError> &error) -> std::optional<QByteArray> {
        const Photograph &photograph = photographs.at(index);
        if (!photograph.reading)
            return photograph.bytes;
        try {
            return photograph.reading();
        } catch (const StoreError &failure) {
            error = BackupError::store(failure.description())
                        .withContext(u"The photograph of “%1” could not be read."_s.arg(photograph.title));
            return std::nullopt;
        }
    };
    return document;
}

std::optional<BackupDocument> SalonDatabaseBackupManager::readBackupFile(const QString &path,
                                                                         BackupDecoder::Thumbnails thumbnails,
                                                                         BackupError *error)
{
    auto document = BackupDecoder(thumbnails).decodeFile(path, error);
    if (!document)
        return std::nullopt;
    if (const auto invalid = validate(*document)) {
        if (error)
            *error = *invalid;
        return std::nullopt;
    }
    return document;
}

std::unique_ptr<QTemporaryFile> SalonDatabaseBackupManager::writeBackupFile(ModelContext &context,
                                                                            const QString &folder,
                                                                            WrittenBackup *written,
                                                                            BackupError *error)
{
    auto file = encodeBackupFile(context, folder, written, error);
    if (!file)
        return nullptr;
    if (const auto reason = syncToDisk(*file)) {
        if (error)
            *error = writeFailure(*reason);
        return nullptr;
    }
    return file;
}

std::unique_ptr<QTemporaryFile> SalonDatabaseBackupManager::encodeBackupFile(ModelContext &context,
                                                                             const QString &folder,
                                                                             WrittenBackup *written,
                                                                             BackupError *error)
{
    const auto fail = [error](const BackupError &failure) {
        if (error)
            *error = failure;
        return std::unique_ptr<QTemporaryFile>();
    };
    if (const auto tooLarge = photographTooLargeForABackup(context))
        return fail(*tooLarge);
    const BackupDocument document = makeBackupDocument(context);
    BackupError failure = BackupError::invalidBackup();
    auto file = createBackupFile(folder, &failure);
    if (!file)
        return fail(failure);
    WrittenBackup description;
    if (const auto encoding = encodeDocument(document, *file, description))
        return fail(*encoding);
    if (written)
        *written = description;
    return file;
}

std::unique_ptr<QTemporaryFile> SalonDatabaseBackupManager::createBackupFile(const QString &folder, BackupError *error)
{
    auto file = std::make_unique<QTemporaryFile>(QDir(folder).filePath(temporaryFilePrefix + u"XXXXXX"_s));
    if (file->open())
        return file;
    if (error)
        *error = BackupError::fileSystem(
            u"Velorine could not create a file in “%1”: %2"_s.arg(QDir::toNativeSeparators(folder), file->errorString()));
    return nullptr;
}

std::optional<BackupError> SalonDatabaseBackupManager::encodeDocument(const BackupDocument &document,
                                                                      QTemporaryFile &file, WrittenBackup &written)
{
    // A document that breaks a rule is never written.
    if (const auto invalid = validate(document))
        return invalid;
    // The bytes are hashed on their way to the file, so the file is never read to learn them.
    HashingDevice hashing(file);
    const auto failure = makeEncoder().encode(document, hashing);
    const bool stored = hashing.finish();
    const QString folder = QFileInfo(file.fileName()).absolutePath();
    // A write the file refused stops the encoder too: the disk's sentence is the one to give.
    if (!stored)
        return diskFullFailure(hashing.errorString(), folder, std::nullopt)
            .value_or(failure.value_or(
                BackupError::fileSystem(u"The backup could not be written: %1"_s.arg(hashing.errorString()))));
    if (failure)
        return failure;
    if (!file.flush())
        return diskFullFailure(file.errorString(), folder, std::nullopt).value_or(writeFailure(file.errorString()));
    written = {hashing.result(), {document.images.size(), document.salons.size(), document.entries.size()}};
    return std::nullopt;
}

std::optional<BackupDocument> SalonDatabaseBackupManager::verifyBackupFile(const QString &path,
                                                                           const WrittenBackup &written,
                                                                           BackupError *error)
{
    Sha256 hash;
    // The check of the bytes on disk begins: the busy indicator moves before a long read.
    BusyIndicator::pulse();
    auto document = BackupDecoder(BackupDecoder::Thumbnails::checkOnly).decodeFile(path, error, &hash);
    if (!document)
        return std::nullopt;
    std::optional<BackupError> failure = validate(*document);
    if (!failure && (document->images.size() != written.counts.images || document->salons.size() != written.counts.salons
                     || document->entries.size() != written.counts.entries))
        failure = BackupError::fileSystem(u"Velorine could not verify the backup “%1”: it holds other records than "
                                          u"were written."_s.arg(QDir::toNativeSeparators(path)));
    if (!failure && hash.result() != written.sha256)
        failure = BackupError::fileSystem(u"Velorine could not verify the backup “%1”: the bytes read back differ "
                                          u"from the bytes written."_s.arg(QDir::toNativeSeparators(path)));
    if (failure) {
        if (error)
            *error = *failure;
        return std::nullopt;
    }
    return document;
}

std::unique_ptr<QTemporaryFile> SalonDatabaseBackupManager::makeVerifiedBackupFile(ModelContext &context,
                                                                                   const QString &folder,
                                                                                   BackupError *error,
                                                                                   WrittenBackup *written)
{
    const auto fail = [error](const BackupError &failure) {
        if (error)
            *error = failure;
        return std::unique_ptr<QTemporaryFile>();
    };
    if (const auto tooLarge = photographTooLargeForABackup(context))
        return fail(*tooLarge);
    BackupError failure = BackupError::invalidBackup();
    auto file = createBackupFile(folder, &failure);
    if (!file)
        return fail(failure);
    WrittenBackup description;
    std::optional<BackupError> outcome;
    // The records are copied into plain values on the records' thread, a slice at a time between
    // turns of its loop; the photographs are read, and the document encoded, written and read
    // back (and let go of), beside it.
    const bool ended = runBackupWork("backup-write", outcome, [&] {
        const BackupDocument document = makeBackupDocument(context);
        outcome = encodeDocument(document, *file, description);
        if (!outcome)
            outcome = syncAndVerify(*file, description);
    });
    if (!ended)
        return fail(backupStopped());
    if (outcome)
        return fail(*outcome);
    if (written)
        *written = description;
    return file;
}

std::optional<BackupError> SalonDatabaseBackupManager::syncAndVerify(QFileDevice &file, const WrittenBackup &written)
{
    // The bytes on disk are decoded back and validated before anyone relies on them. The file's
    // bytes reach the disk on a thread of their own meanwhile, through its descriptor alone: the
    // read-back opens the file anew, and the file is relied on only once both have ended.
    std::optional<QString> syncFailure;
    std::optional<BackupError> failure;
    {
        const auto sync = [&syncFailure, descriptor = file.handle()] {
            if (::fsync(descriptor) != 0)
                syncFailure = QString::fromLocal8Bit(std::strerror(errno));
        };
        // Without a thread to spare, the bytes reach the disk here first.
        WorkerThread syncing("backup-sync", sync);
        BackupError error = BackupError::invalidBackup();
        if (!verifyBackupFile(file.fileName(), written, &error))
            failure = error;
        try {
            syncing.join();
        } catch (...) {
            syncFailure = failureDescription(std::current_exception());
        }
    }
    if (syncFailure)
        return diskFullFailure(*syncFailure, QFileInfo(file.fileName()).absolutePath(), std::nullopt)
            .value_or(writeFailure(*syncFailure));
    return failure;
}

bool SalonDatabaseBackupManager::runBackupWork(const char *threadName, std::optional<BackupError> &outcome,
                                               const std::function<void()> &work, const QString &failure)
{
    try {
        return BusyIndicator::runBeside(threadName, work);
    } catch (...) {
        outcome = BackupError::fileSystem(failure.arg(failureDescription(std::current_exception())));
        return true;
    }
}

std::optional<BackupError> SalonDatabaseBackupManager::saveVerifiedBackup(QTemporaryFile &verified, const QString &target,
                                                                          const WrittenBackup &written,
                                                                          std::optional<BackupDocument> &readBack)
{
    // A link chosen as the target is followed: the file it names is replaced, the link stays.
    const QFileInfo chosen(target);
    const QString destination = chosen.isSymLink() ? chosen.symLinkTarget() : chosen.absoluteFilePath();
    const QString folder = QFileInfo(destination).absolutePath();
    const auto unwritable = [&destination](const QString &reason) {
        return BackupError::fileSystem(
            u"Velorine could not write “%1”: %2"_s.arg(QDir::toNativeSeparators(destination), reason));
    };
    // The backup is put beside its destination under a hidden temporary name, read back there and
    // only then renamed over it: until then the destination keeps what it held, and the disk it is
    // on never holds the backup twice. On the disk where the verified backup waits, the backup is
    // moved there (rename(2)); onto another disk it is copied and flushed to that disk.
    BackupError failure = BackupError::invalidBackup();
    const auto staged = createBackupFile(folder, &failure);
    if (!staged)
        return diskFullFailure(failure.description(), folder, std::nullopt).value_or(failure);
    const QString stagedPath = staged->fileName();
    if (::rename(QFile::encodeName(verified.fileName()).constData(), QFile::encodeName(stagedPath).constData()) != 0) {
        const qint64 size = verified.size();
        if (const auto noRoom = noRoomFor(size, folder))
            return noRoom;
        QFile source(verified.fileName());
        if (!source.open(QIODevice::ReadOnly))
            return unwritable(source.errorString());
        QByteArray piece(1 << 20, Qt::Uninitialized);
        while (true) {
            BusyIndicator::pulse();
            const qint64 read = source.read(piece.data(), piece.size());
            if (read < 0)
                return unwritable(source.errorString());
            if (read == 0)
                break;
            for (qint64 done = 0; done < read;) {
                const ssize_t wrote = ::write(staged->handle(), piece.constData() + done, size_t(read - done));
                if (wrote < 0 && errno == EINTR)
                    continue;
                if (wrote <= 0) {
                    const QString reason = QString::fromLocal8Bit(std::strerror(wrote < 0 ? errno : ENOSPC));
                    return diskFullFailure(reason, folder, size).value_or(unwritable(reason));
                }
                done += wrote;
            }
        }
        if (::fsync(staged->handle()) != 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            return diskFullFailure(reason, folder, size).value_or(unwritable(reason));
        }
    }
    BackupError error = BackupError::invalidBackup();
    readBack = verifyBackupFile(stagedPath, written, &error);
    if (!readBack)
        return error;
    // Whatever happens now, the destination holds either what it held or the verified backup.
    BusyIndicator::pulse();
    if (::rename(QFile::encodeName(stagedPath).constData(), QFile::encodeName(destination).constData()) != 0) {
        readBack.reset();
        return unwritable(QString::fromLocal8Bit(std::strerror(errno)));
    }
    staged->setAutoRemove(false);
    return std::nullopt;
}

std::optional<QString> SalonDatabaseBackupManager::createSafetyBackup(ModelContext &context, const QString &prefix,
                                                                      BackupError *error)
{
    const auto folder = automaticBackupsFolder(error);
    if (!folder)
        return std::nullopt;
    // The backup is read back under its hidden temporary name: a file that fails never takes a
    // backup's name, so it is never offered for a restore, and it goes with the temporary file.
    const auto file = makeVerifiedBackupFile(context, *folder, error);
    if (!file)
        return std::nullopt;
    return nameSafetyBackup(*file, *folder, prefix, error);
}

std::optional<QString> SalonDatabaseBackupManager::nameSafetyBackup(QTemporaryFile &file, const QString &folder,
                                                                    const QString &prefix, BackupError *error)
{
    const auto named = moveUnderFreeName(
        folder, prefix,
        [&file](const QString &candidate, QString &reason) {
            if (const auto refused = KeptFileMove::move(file.fileName(), candidate)) {
                reason = *refused;
                return false;
            }
            return true;
        },
        error);
    if (named)
        file.setAutoRemove(false);
    return named;
}

std::optional<QString>
SalonDatabaseBackupManager::moveUnderFreeName(const QString &folder, const QString &prefix,
                                              const std::function<bool(const QString &, QString &)> &rename,
                                              BackupError *error)
{
    QString name = safetyBackupFileName(prefix);
    if (!hasBackupExtension(name))
        name += u"."_s + backupExtension;
    const QString base = name.left(name.size() - backupExtension.size() - 1);
    // The file is moved under the first free name; a rename never replaces a file.
    for (int number = 1;; ++number) {
        const QString candidate =
            QDir(folder).filePath(number == 1 ? name : u"%1 %2.%3"_s.arg(base).arg(number).arg(backupExtension));
        if (QFileInfo::exists(candidate))
            continue;
        QString reason;
        if (!rename(candidate, reason)) {
            if (QFileInfo::exists(candidate))
                continue;
            if (error)
                *error = BackupError::fileSystem(
                    u"Velorine could not write “%1”: %2"_s.arg(QDir::toNativeSeparators(candidate), reason));
            return std::nullopt;
        }
        return candidate;
    }
}

std::optional<QString> SalonDatabaseBackupManager::applicationFolder(bool create, BackupError *error)
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataFolder.isEmpty()) {
        if (error)
            *error = BackupError::fileSystem(u"Velorine could not find the folder for application data."_s);
        return std::nullopt;
    }
    const QString folder = QDir(dataFolder).filePath(u"Velorine"_s);
    if (create) {
        if (const auto failure = makeFolder(folder)) {
            if (error)
                *error = *failure;
            return std::nullopt;
        }
    }
    return folder;
}

std::optional<QString> SalonDatabaseBackupManager::automaticBackupsFolder(BackupError *error)
{
    const auto application = applicationFolder(true, error);
    if (!application)
        return std::nullopt;
    const QString folder = QDir(*application).filePath(automaticBackupsFolderName);
    if (const auto failure = makeFolder(folder)) {
        if (error)
            *error = *failure;
        return std::nullopt;
    }
    return folder;
}

std::optional<QString> SalonDatabaseBackupManager::existingAutomaticBackupsFolder(std::optional<BackupError> *error)
{
    BackupError failure = BackupError::invalidBackup();
    const auto application = applicationFolder(false, &failure);
    if (!application) {
        if (error)
            *error = failure;
        return std::nullopt;
    }
    const QString folder = QDir(*application).filePath(automaticBackupsFolderName);
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    return folder;
}

std::optional<QStringList> SalonDatabaseBackupManager::automaticBackupFiles(const QString &folder, BackupError *error)
{
    const QDir directory(folder);
    if (!directory.exists() || !directory.isReadable()) {
        if (error)
            *error = BackupError::fileSystem(
                u"Velorine could not list the folder “%1”."_s.arg(QDir::toNativeSeparators(folder)));
        return std::nullopt;
    }
    QStringList files;
    const QFileInfoList items =
        directory.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &item : items) {
        if (item.isFile() && hasBackupExtension(item.fileName()))
            files.append(item.absoluteFilePath());
    }
    return files;
}

QString SalonDatabaseBackupManager::pendingRestorePath(const QString &applicationFolder)
{
    return QDir(applicationFolder).filePath(u"Pending Restore.velorinebackup"_s);
}

void SalonDatabaseBackupManager::removeInterruptedFiles(const QString &applicationFolder)
{
    for (const QString &folder :
         {applicationFolder, QDir(applicationFolder).filePath(automaticBackupsFolderName)}) {
        const QFileInfoList leftovers = QDir(folder).entryInfoList({temporaryFilePrefix + u"*"_s},
                                                                   QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &leftover : leftovers)
            QFile::remove(leftover.filePath());
    }
}

std::unique_ptr<QTemporaryFile>
SalonDatabaseBackupManager::copyToPrivateFile(const QString &path, const QString &folder, BackupError *error)
{
    const auto fail = [error](const BackupError &failure) {
        if (error)
            *error = failure;
        return std::unique_ptr<QTemporaryFile>();
    };
    const auto unreadable = [&path](const QString &reason) {
        return BackupError::fileSystem(u"The file “%1” could not be read: %2"_s.arg(path, reason));
    };
    // Only a regular file is read, and it is checked before any read: opening a named pipe or a
    // device for reading could block the application for good.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return fail(unreadable(QString::fromLocal8Bit(std::strerror(errno))));
    struct stat status;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return fail(BackupError::invalidBackup());
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    QFile source;
    if (!source.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return fail(unreadable(source.errorString()));
    }
    // A file of any size may be a backup, but one whose ends are not those of a backup document
    // (a film or a disk image chosen by mistake) is refused before it is copied.
    const auto readAt = [&source](qint64 offset, char *buffer, qint64 length, QString &reason) -> qint64 {
        const qint64 got = source.seek(offset) ? source.read(buffer, length) : -1;
        if (got < 0)
            reason = source.errorString();
        return got;
    };
    if (const auto ends = BackupDocumentReader::checkEnds(status.st_size, readAt))
        return fail(ends->kind() == BackupError::Kind::fileSystem ? unreadable(ends->description()) : *ends);
    if (!source.seek(0))
        return fail(unreadable(source.errorString()));

    auto copy = std::make_unique<QTemporaryFile>(QDir(folder).filePath(temporaryFilePrefix + u"XXXXXX"_s));
    if (!copy->open())
        return fail(BackupError::fileSystem(u"Velorine could not create a file in “%1”: %2"_s.arg(
            QDir::toNativeSeparators(folder), copy->errorString())));
    const auto unwritable = [&copy](const QString &reason) {
        return BackupError::fileSystem(u"Velorine could not copy the backup into “%1”: %2"_s.arg(
            QDir::toNativeSeparators(QFileInfo(copy->fileName()).absolutePath()), reason));
    };
    QByteArray piece(1 << 20, Qt::Uninitialized);
    qint64 copied = 0;
    while (true) {
        BusyIndicator::pulse();
        const qint64 read = source.read(piece.data(), piece.size());
        if (read < 0)
            return fail(unreadable(source.errorString()));
        if (read == 0)
            break;
        // A file that grows while it is read is being written by another program: what was
        // copied may be no backup at all, so it is not read on.
        copied += read;
        if (copied > status.st_size)
            return fail(unreadable(u"the file became longer while it was read"_s));
        // Written through the descriptor, so that a refusal is told by the system's own reason
        // (a full disk) rather than by the buffered device's, which loses it.
        for (qint64 written = 0; written < read;) {
            const ssize_t result = ::write(copy->handle(), piece.constData() + written, size_t(read - written));
            if (result < 0 && errno == EINTR)
                continue;
            if (result <= 0)
                return fail(unwritable(FileError::systemReason(result < 0 ? errno : ENOSPC)));
            written += result;
        }
    }
    // A file cut short while it was copied (a medium pulled, a share dropped, another program
    // writing it) is reported as such, not left to fail the check as a broken backup.
    if (copied < status.st_size)
        return fail(unreadable(u"the file became shorter while it was read"_s));
    if (::fsync(copy->handle()) != 0)
        return fail(unwritable(FileError::systemReason(errno)));
    return copy;
}

QString SalonDatabaseBackupManager::safetyBackupFileName(const QString &prefix, const QDateTime &now)
{
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    return u"%1 %2.%3"_s.arg(prefix, british.toString(now.toLocalTime(), u"yyyy-MM-dd HH-mm"_s), backupExtension);
}

QString SalonDatabaseBackupManager::defaultBackupFileName(const QDateTime &now)
{
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    return u"Velorine Backup %1.%2"_s.arg(british.toString(now.toLocalTime(), u"yyyy-MM-dd HH-mm-ss"_s),
                                          backupExtension);
}

QString SalonDatabaseBackupManager::backupCreatedText(const QDateTime &date)
{
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    return british.toString(date.toLocalTime(), u"d MMMM yyyy 'at' HH:mm"_s);
}

QString SalonDatabaseBackupManager::backupFileSizeText(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return u"Unknown"_s;
    return QLocale().formattedDataSize(info.size(), 1, QLocale::DataSizeSIFormat);
}

void SalonDatabaseBackupManager::showErrorAlert(const QString &title, const BackupError &error)
{
    m_alerts.showErrorAlert(title, error.description());
}

void SalonDatabaseBackupManager::backUpDatabase(ModelContainer &container)
{
    const QString failedTitle = u"Backup Failed"_s;
    ModelContext &context = container.mainContext();
    if (const auto saveError = context.save()) {
        showErrorAlert(failedTitle, storeError(*saveError));
        return;
    }
    // The backup is made and verified before the user is asked where to put it; it waits in a
    // temporary file in the application folder (on disk, unlike a memory-backed temp folder).
    BackupError error = BackupError::invalidBackup();
    const auto folder = applicationFolder(true, &error);
    if (!folder) {
        showErrorAlert(failedTitle, error);
        return;
    }
    WrittenBackup written;
    std::unique_ptr<QTemporaryFile> verified;
    {
        BusyIndicator::Scope busy(m_busy, u"Backing up the database…"_s);
        verified = makeVerifiedBackupFile(context, *folder, &error, &written);
    }
    if (!verified) {
        showErrorAlert(failedTitle, error);
        return;
    }

    SavePanelRequest request;
    request.title = u"Back Up Velorine Database"_s;
    request.prompt = u"Create Backup"_s;
    request.suggestedName = defaultBackupFileName();
    request.canCreateDirectories = true;
    const auto chosen = m_panels.runSavePanel(request);
    if (!chosen || chosen->isEmpty())
        return;

    QString target = *chosen;
    if (!hasBackupExtension(target)) {
        target += u"."_s + backupExtension;
        // The panel asked only about the name the user typed; this one is new to the user.
        if (QFileInfo::exists(target)) {
            const QFileInfo info(target);
            AlertRequest replace;
            replace.style = AlertStyle::warning;
            replace.message = u"“%1” already exists. Do you want to replace it?"_s.arg(info.fileName());
            replace.informativeText = u"A file with the same name already exists in “%1”. Replacing it will "
                                      u"overwrite its current contents."_s.arg(info.dir().dirName());
            replace.buttons = {AlertButton{u"Replace"_s, AlertButton::Role::destructive},
                               AlertButton{u"Cancel"_s, AlertButton::Role::cancel}};
            if (m_alerts.runModal(replace) != 0)
                return;
        }
    }

    // What the alert tells of the backup read back: its header and its counts. The records read are
    // let go of beside the windows, where they were read: freeing a career's records takes a frame's
    // time several times over.
    std::optional<BackupDocument> readBack;
    RecordCounts counts;
    std::optional<BackupError> failure;
    {
        BusyIndicator::Scope busy(m_busy, u"Saving and checking the backup…"_s);
        if (!runBackupWork("backup-save", failure, [&] {
                failure = saveVerifiedBackup(*verified, target, written, readBack);
                if (readBack) {
                    counts = {readBack->images.size(), readBack->salons.size(), readBack->entries.size()};
                    readBack->images.clear();
                    readBack->salons.clear();
                    readBack->entries.clear();
                }
            }))
            failure = backupStopped();
    }
    if (failure) {
        showErrorAlert(failedTitle, *failure);
        return;
    }
    m_panels.fileSaved(request, target);
    m_alerts.showInformationalAlert(
        u"Backup Verified"_s,
        u"Velorine created and verified the backup.\n\nCreated: %1\nApp version: %2 (%3)\nBackup format: Version %4"
        u"\n\nImages: %5\nSalons: %6\nEntries: %7\nFile size: %8\n\n%9"_s.arg(
            backupCreatedText(readBack->createdAt), readBack->appVersion, readBack->appBuild,
            QString::number(readBack->formatVersion), QString::number(counts.images),
            QString::number(counts.salons), QString::number(counts.entries),
            backupFileSizeText(target), QDir::toNativeSeparators(target)));
}
