#pragma once

// UKICPG levels: acceptances and awards at UKICPG-patronised salons, and the level they reach on
// the ten-step ladder.

#include <QList>
#include <QString>
#include <optional>

#include "models/RawValueEnum.h"

class EntryModel;

// A UKICPG level. The raw value is its title ("Novice (L1)").
enum class UKICPGLevel {
    unranked,
    level1,
    level2,
    level3,
    level4,
    level5,
    level6,
    level7,
    level8,
    level9,
    level10
};

QString rawValue(UKICPGLevel value);
template <> const QList<UKICPGLevel> &allCases<UKICPGLevel>();

// The letters written after a name ("UKICPG-3"); none for unranked.
std::optional<QString> postNominalLetters(UKICPGLevel value);

// One step of the ladder.
struct UKICPGRequirement {
    UKICPGLevel level = UKICPGLevel::level1;
    qint64 requiredAcceptances = 0;
    qint64 requiredAwards = 0;

    bool operator==(const UKICPGRequirement &) const = default;
};

struct UKICPGStatus {
    qint64 totalAcceptances = 0;
    qint64 totalAwards = 0;
    UKICPGLevel currentLevel = UKICPGLevel::unranked;
    // Absent once level10 is reached.
    std::optional<UKICPGRequirement> nextRequirement;
};

namespace UKICPGEngine {

// The ladder, level1 first.
const QList<UKICPGRequirement> &ladder();

// Entries at a UKICPG-patronised salon (of any scope) whose stored result is a result other
// than Pending and Rejected, in input order.
QList<EntryModel *> qualifyingEntries(const QList<EntryModel *> &entries);

// Every qualifying entry is an acceptance; medals, ribbons, HMs and diplomas are also awards.
UKICPGStatus status(const QList<EntryModel *> &entries);

} // namespace UKICPGEngine
