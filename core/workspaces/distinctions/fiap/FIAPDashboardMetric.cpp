/*
 * Text, completion test and bar fraction for one requirement meter; an absent requirement counts
 * as met and full.
 */
#include "workspaces/distinctions/fiap/FIAPDashboardMetric.h"

#include <algorithm>

QString FIAPDashboardMetric::valueText() const
{
    if (!required)
        return QString::number(current);
    return QString::number(current) + QStringLiteral(" / ") + QString::number(*required);
}

bool FIAPDashboardMetric::isMet() const
{
    return !required || current >= *required;
}

double FIAPDashboardMetric::fraction() const
{
    // E.g. 3 of 5 gives 0.6; 7 of 5 is clamped to 1.
    if (!required || *required < 1)
        return 1.0;
    return std::clamp(static_cast<double>(current) / static_cast<double>(*required), 0.0, 1.0);
}
