#pragma once

// One entry that counts for FIAP, as the FIAP engine and the FIAP dossier carry it.

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "models/Country.h"

class EntryModel;

struct FIAPResultRecord {
    // The entry itself (not a copy); never null in a record made by the engine.
    EntryModel *entry = nullptr;
    // The id of the entry's master image.
    QString imageID;
    // The entry's FIAP title; never empty in a record made by the engine.
    QString imageTitle;
    // The salon's country.
    Country country{QString()};
    // The salon's FIAP reference, trimmed; may be empty.
    QString patronageReference;
    // The year read from the reference; absent when it holds none.
    std::optional<qint64> patronageYear;

    // The record's identity: the entry's id.
    QString id() const;
};

// The records of each master image, keyed by image id; each list keeps the given order and every
// record is in exactly one list. The order of the keys is not meaningful.
QHash<QString, QList<FIAPResultRecord>> groupFIAPResultRecordsByImageID(const QList<FIAPResultRecord> &records);
