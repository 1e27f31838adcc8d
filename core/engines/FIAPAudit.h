#pragma once

// What the FIAP audit reports: the entries left out and why, the findings to review, and the
// split of one work's records by the per-work cap.

#include <QList>
#include <QString>
#include <QStringList>

#include "engines/FIAPResultRecord.h"
#include "models/RawValueEnum.h"

class EntryModel;

// Why an entry does not count for FIAP; the first reason that applies, in this order.
enum class FIAPExclusionReason {
    notAccepted,
    missingSalon,
    noFIAPPatronage,
    missingCountry,
    missingImage,
    missingImageTitle,
};

QString rawValue(FIAPExclusionReason value);
template <> const QList<FIAPExclusionReason> &allCases<FIAPExclusionReason>();

// An entry the audit left out.
struct FIAPExcludedRecord {
    EntryModel *entry = nullptr;
    // The entry's FIAP title, "Untitled image" when that is empty, or "No image" without an image.
    QString imageTitle;
    // The trimmed salon name, "Unnamed salon" when blank, or "No salon" without a salon.
    QString salonName;
    FIAPExclusionReason reason = FIAPExclusionReason::notAccepted;

    // The record's identity: the entry's id.
    QString id() const;
};

enum class FIAPValidationSeverity { info, warning, error };

QString rawValue(FIAPValidationSeverity value);
template <> const QList<FIAPValidationSeverity> &allCases<FIAPValidationSeverity>();

// One finding about a master image's records.
struct FIAPValidationMessage {
    // A new identifier for every message.
    QString id;
    FIAPValidationSeverity severity = FIAPValidationSeverity::info;
    QString imageID;
    QString imageTitle;
    QString message;
    QStringList details;
};

struct FIAPAudit {
    QList<FIAPResultRecord> includedRecords;
    QList<FIAPExcludedRecord> excludedRecords;
    QList<FIAPValidationMessage> validationMessages;
};

// One work (master image) after the per-work cap.
struct FIAPWorkEligibility {
    QString imageID;
    QString imageTitle;
    // Every record of the work, in cap order.
    QList<FIAPResultRecord> recordedRecords;
    // The records that count, in record order.
    QList<FIAPResultRecord> eligibleRecords;
    // The records beyond the cap and those without a patronage year, in record order.
    QList<FIAPResultRecord> cappedRecords;
};
