#pragma once

// One backup of the whole record store: a header and plain copies of every image, salon and
// entry. An entry names its image and salon by their identifiers.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

#include "backup/BackupError.h"

struct ImageRecord {
    QString id{};
    QString title{};
    QString originalFilename{};
    std::optional<QByteArray> thumbnailData{};
    QString notes{};
    QDateTime dateAdded{};
    // True when the photograph is not held here but read through the document's
    // deferredThumbnail while the document is encoded, one image at a time.
    bool thumbnailDeferred = false;

    friend bool operator==(const ImageRecord &, const ImageRecord &) = default;
};

struct SalonRecord {
    QString id{};
    QString name{};
    QString countryValue{};
    std::optional<QDateTime> closingDate{};
    std::optional<QDateTime> judgingDate{};
    std::optional<QDateTime> resultsDate{};
    bool hasFIAPPatronage = false;
    QString fiapReference{};
    bool hasPSAPatronage = false;
    QString psaReference{};
    bool hasIAAPPatronage = false;
    QString iaapReference{};
    QString iaapTypeValue{};
    bool hasGPUPatronage = false;
    QString gpuReference{};
    bool hasBPEPatronage = false;
    QString bpeReference{};
    bool hasUKICPGPatronage = false;
    QString ukicpgReference{};
    QString notes{};

    friend bool operator==(const SalonRecord &, const SalonRecord &) = default;
};

struct EntryRecord {
    QString id{};
    QString submittedTitle{};
    QString entryClassValue{};
    std::optional<QString> customEntryClass{};
    QString psaDivisionValue{};
    QString psaStarPathValue{};
    std::optional<qint64> score{};
    QString statusValue{};
    QString imageTypeValue{};
    QDateTime entryDate{};
    QString notes{};
    std::optional<QString> imageID{};
    std::optional<QString> salonID{};

    friend bool operator==(const EntryRecord &, const EntryRecord &) = default;
};

// The records hold only values that may be moved in memory as they stand (implicitly shared texts,
// bytes and dates, and optionals of them): a list of fifty thousand of them grows by moving its
// block, not by copying every record into a new one while the old block is still held.
Q_DECLARE_TYPEINFO(ImageRecord, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(SalonRecord, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(EntryRecord, Q_RELOCATABLE_TYPE);

struct BackupDocument {
    qint64 formatVersion = 1;
    QUuid backupID{};
    QDateTime createdAt{};
    QString appName{};
    QString appVersion{};
    QString appBuild{};
    QString systemVersion{};
    QList<ImageRecord> images{};
    QList<SalonRecord> salons{};
    QList<EntryRecord> entries{};
    // Reads the photograph of the image at an index, for records whose thumbnailDeferred is set.
    // A photograph that cannot be read sets the error, and the encoding fails with it.
    std::function<std::optional<QByteArray>(qsizetype imageIndex, std::optional<BackupError> &error)>
        deferredThumbnail{};
    // When set: the SHA-256 of the photograph that deferredThumbnail last returned for the image
    // at an index, worked out beside the reading; empty when it is not known.
    std::function<QByteArray(qsizetype imageIndex)> deferredThumbnailSha256{};

    friend bool operator==(const BackupDocument &a, const BackupDocument &b)
    {
        return a.formatVersion == b.formatVersion && a.backupID == b.backupID && a.createdAt == b.createdAt
               && a.appName == b.appName && a.appVersion == b.appVersion && a.appBuild == b.appBuild
               && a.systemVersion == b.systemVersion && a.images == b.images && a.salons == b.salons
               && a.entries == b.entries;
    }
};

// Checks a decoded document, in this order: the app name is exactly "Velorine", the format
// version is 1, the app version and build are not empty (invalidBackup); image identifiers and
// salon identifiers are unique, then entry identifiers (duplicateIdentifiers); every imageID and
// salonID present names a record of the document (brokenRelationship). None when it is valid.
std::optional<BackupError> validateBackupDocument(const BackupDocument &document);
