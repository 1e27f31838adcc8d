#pragma once

// One requirement meter of the FIAP card: a count against an optional requirement.

#include <QString>
#include <optional>

struct FIAPDashboardMetric {
    QString title;
    qint64 current = 0;
    // Absent when there is no requirement to meet.
    std::optional<qint64> required;

    // The count alone without a requirement, else "current / required".
    QString valueText() const;
    // Met unless a requirement exists and the count is below it.
    bool isMet() const;
    // 1 without a requirement or for a requirement below 1, else current / required held to 0…1.
    double fraction() const;
};
