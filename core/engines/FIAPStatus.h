#pragma once

// The results of the FIAP status evaluation and of the search for application works.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "engines/FIAPAudit.h"
#include "engines/FIAPDistinction.h"
#include "engines/FIAPRequirement.h"
#include "engines/FIAPResultRecord.h"

class ImageModel;

struct FIAPStatus {
    // The records that count after the per-work cap, in record order.
    QList<FIAPResultRecord> records;
    // Every record the audit included, capped or not, in record order.
    QList<FIAPResultRecord> recordedRecords;
    // One work per master image with included records, ordered by image title.
    QList<FIAPWorkEligibility> workEligibility;
    // The highest requirement row the counts reach; none when they reach none.
    FIAPDistinction currentDistinction = FIAPDistinction::none;
    std::optional<FIAPRequirementProgress> targetProgress;
    std::optional<FIAPApplicationWorkProgress> applicationWorkProgress;

    // The number of distinct countries among records.
    qint64 countryCount() const;
    // The number of distinct master images among records.
    qint64 workCount() const;
    // The records of every work that do not count: beyond the cap or without a patronage year.
    qint64 cappedResultCount() const;
};

// A FIAP status and the audit of the same entries, made together.
struct FIAPStatusAndAudit {
    FIAPStatus status;
    FIAPAudit audit;
};

// A work that meets the per-work minimums of an application; its identity is imageID.
struct FIAPApplicationEligibleWork {
    QString imageID;
    QString imageTitle;
    // The master image, whose photograph the views draw through the thumbnail cache (a work keeps
    // no photograph's bytes); null without an image.
    const ImageModel *image = nullptr;
    // The number of the work's records of the requirement's kind.
    qint64 qualifyingResultCount = 0;
    // The number of distinct countries among those records.
    qint64 qualifyingCountryCount = 0;
    FIAPRequirementResultMetric resultMetric = FIAPRequirementResultMetric::acceptances;
    FIAPApplicationWorkRequirement requirement;

    const QString &id() const { return imageID; }
};
