/*
 * Judges progress against one requirement row and writes it, along with the per-work minimums of
 * an application, as short English text.
 */
#include "engines/FIAPRequirement.h"

#include <QStringList>

bool FIAPRequirementProgress::isAchieved() const
{
    return results >= requirement.requiredResults && countries >= requirement.requiredCountries
        && works >= requirement.requiredWorks;
}

QString FIAPRequirementProgress::progressText() const
{
    if (isAchieved())
        return shortCode(requirement.distinction) + QStringLiteral(" requirements achieved");

    // Only counts still short by at least one are listed. When the row is not achieved at least
    // one count is short, so parts is never empty. Example: 7 of 10 acceptances, 5 of 6 countries
    // and 3 of 3 works give "Need 3 acceptances, 1 country".
    QStringList parts;
    const qint64 missingResults = requirement.requiredResults - results;
    if (missingResults >= 1) {
        // The noun follows the row's metric, and an s is added for every shortfall except one.
        const QString noun = requirement.resultMetric == FIAPRequirementResultMetric::awards
            ? QStringLiteral(" award")
            : QStringLiteral(" acceptance");
        parts << QString::number(missingResults) + noun + (missingResults == 1 ? QString() : QStringLiteral("s"));
    }
    const qint64 missingCountries = requirement.requiredCountries - countries;
    if (missingCountries >= 1) {
        parts << QString::number(missingCountries)
                + (missingCountries == 1 ? QStringLiteral(" country") : QStringLiteral(" countries"));
    }
    const qint64 missingWorks = requirement.requiredWorks - works;
    if (missingWorks >= 1)
        parts << QString::number(missingWorks) + QStringLiteral(" work") + (missingWorks == 1 ? QString() : QStringLiteral("s"));
    return QStringLiteral("Need ") + parts.join(QStringLiteral(", "));
}

QString FIAPApplicationWorkRequirement::summaryText() const
{
    // Example: 5 works, 1 award per work and 3 countries give "5 photographs required — each ≥1
    // award in ≥3 countries".
    const QString head = QString::number(requiredWorks) + QStringLiteral(" photographs required \u2014 each \u2265");
    const QString countriesPart = QStringLiteral(" in \u2265") + QString::number(minimumCountriesPerWork) + QStringLiteral(" countries");
    if (isAwardBased()) {
        return head + QString::number(minimumAwardsPerWork) + QStringLiteral(" award")
            + (minimumAwardsPerWork == 1 ? QString() : QStringLiteral("s")) + countriesPart;
    }
    return head + QString::number(minimumAcceptancesPerWork) + QStringLiteral(" acceptances") + countriesPart;
}
