#pragma once

// GPU crowns: points for results at International salons (doubled with GPU patronage), the crown
// those points reach, and whether a GPU membership is current on a given day.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "models/RawValueEnum.h"

class EntryModel;

// A GPU crown. The raw value ("GPU Crown 1") is both shown and stored in the settings.
enum class GPULevel { noCrown, crown1, crown2, crown3, crown4, crown5 };

QString rawValue(GPULevel value);
template <> const QList<GPULevel> &allCases<GPULevel>();

// The total points at which the crown is reached (0 for noCrown).
qint64 requiredPoints(GPULevel value);

// The letters written after a name ("GPU Crown1", no blank before the digit); none for noCrown.
std::optional<QString> postNominalLetters(GPULevel value);

struct GPUStatus {
    qint64 totalPoints = 0;
    GPULevel currentLevel = GPULevel::noCrown;
    // Absent from 15000 points on.
    std::optional<GPULevel> nextLevel;
};

namespace GPUEngine {

// Points, crown and next crown of the entries. Only results at salons whose scope is exactly
// "International" score: 4 for a medal or trophy, 2 for a ribbon, HM, certificate or diploma,
// 1 for an acceptance, each doubled when the salon has GPU patronage.
GPUStatus status(const QList<EntryModel *> &entries);

// True when the member flag is set and the valid-through date (seconds since 1 January 2001 UTC,
// as stored in the settings; 0 means none) falls on the as-of day or later, comparing days in
// the local time zone.
bool isMembershipCurrent(bool isMember, double validThrough, const QDateTime &asOf);

} // namespace GPUEngine
