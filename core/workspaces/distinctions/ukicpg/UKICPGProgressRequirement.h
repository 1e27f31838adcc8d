#pragma once

// One level of the UKICPG journey as the summary panel shows it: the level number, its name
// without suffix, and the qualifying results and award placements it asks for.

#include <QList>
#include <QString>

struct UKICPGProgressRequirement {
    int level = 1;
    QString name;
    qint64 acceptances = 0;
    qint64 awards = 0;

    bool operator==(const UKICPGProgressRequirement &) const = default;

    // The ten levels, Novice (L1) to God Like (L10), with the engine's thresholds.
    static const QList<UKICPGProgressRequirement> &levelTable();
};
