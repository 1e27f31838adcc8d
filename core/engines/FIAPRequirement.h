#pragma once

// The fixed numbers of the FIAP distinctions: which results a requirement counts, the rows of the
// requirement table, the per-work minimums of an application, and the progress made against them.

#include <QString>

#include "engines/FIAPDistinction.h"

// Which results a requirement counts: every accepted result, or only the FIAP awards among them.
enum class FIAPRequirementResultMetric { acceptances, awards };

// One row of the requirement table.
struct FIAPRequirement {
    FIAPDistinction distinction = FIAPDistinction::none;
    FIAPRequirementResultMetric resultMetric = FIAPRequirementResultMetric::acceptances;
    qint64 requiredResults = 0;
    qint64 requiredCountries = 0;
    qint64 requiredWorks = 0;

    friend bool operator==(const FIAPRequirement &, const FIAPRequirement &) = default;
};

// The counts reached against one requirement row, over the records of the row's metric.
struct FIAPRequirementProgress {
    FIAPRequirement requirement;
    qint64 results = 0;
    qint64 countries = 0;
    qint64 works = 0;

    // True when results, countries and works all reach the row's requirements.
    bool isAchieved() const;

    // "<code> requirements achieved", or "Need " and the shortfalls, e.g.
    // "Need 3 acceptances, 1 country, 2 works".
    QString progressText() const;

    friend bool operator==(const FIAPRequirementProgress &, const FIAPRequirementProgress &) = default;
};

// The per-work minimums of an application for a target distinction.
struct FIAPApplicationWorkRequirement {
    FIAPDistinction target = FIAPDistinction::none;
    qint64 requiredWorks = 0;
    qint64 minimumAcceptancesPerWork = 0;
    qint64 minimumAwardsPerWork = 0;
    qint64 minimumCountriesPerWork = 0;

    // True when each work needs at least one FIAP award; otherwise the requirement counts
    // acceptances.
    bool isAwardBased() const { return minimumAwardsPerWork >= 1; }

    // e.g. "5 photographs required — each ≥2 acceptances in ≥3 countries".
    QString summaryText() const;

    friend bool operator==(const FIAPApplicationWorkRequirement &, const FIAPApplicationWorkRequirement &) = default;
};

// How many works meet the per-work minimums of a target.
struct FIAPApplicationWorkProgress {
    FIAPApplicationWorkRequirement requirement;
    qint64 qualifyingWorks = 0;

    friend bool operator==(const FIAPApplicationWorkProgress &, const FIAPApplicationWorkProgress &) = default;
};
