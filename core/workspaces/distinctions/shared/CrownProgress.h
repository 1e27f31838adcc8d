#pragma once

// The crown arithmetic the GPU and BPE summary panels share: how many crowns a point total
// reaches, which is next, and how far the total has come between the two thresholds.

#include <QList>
#include <QString>
#include <optional>

// The state of crown milestone n against the crowns reached R and the next crown N, tried in
// this order: current (n = R, R ≥ 1), passed (n < R), next (n = N), later.
enum class CrownMilestoneState { current, passed, next, later };

// One statistic tile of a summary panel.
struct SummaryStatistic {
    QString title;
    qint64 value = 0;
    QString detail;

    bool operator==(const SummaryStatistic &) const = default;
};

struct CrownProgress {
    // The number of thresholds the points reach, counted from 1; 0 below the first.
    int crownsReached = 0;
    // crownsReached + 1 while a threshold is left; none when every one is reached.
    std::optional<int> nextCrownNumber;
    // The threshold of the highest crown reached; 0 with none.
    qint64 previousThreshold = 0;
    // The threshold of the next crown; none when there is no next crown.
    std::optional<qint64> nextThreshold;
    // (points − previous) ÷ max(next − previous, 1), clamped to 0 … 1; 1 without a next crown.
    double fraction = 1.0;
    // next − points, never below 0; 0 without a next crown.
    qint64 pointsMissing = 0;

    // Thresholds are ascending; the scan runs from the last one down.
    CrownMilestoneState milestoneState(int crownNumber) const;

    static CrownProgress make(qint64 points, const QList<qint64> &thresholds);
};
