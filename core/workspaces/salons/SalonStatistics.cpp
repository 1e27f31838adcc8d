/*
 * Counts a salon's entries by status from their stored status texts and derives the acceptance
 * rate. It also formats that rate for display.
 */
#include "workspaces/salons/SalonStatistics.h"

#include <QLocale>

#include "models/Vocabulary.h"

SalonStatistics SalonStatistics::fromStatusValues(const QList<QString> &statusValues)
{
    SalonStatistics statistics;
    statistics.entryCount = statusValues.size();
    for (const QString &value : statusValues) {
        const auto status = fromRawValue<EntryStatus>(value);
        if (!status || *status == EntryStatus::pending)
            continue;
        if (*status == EntryStatus::rejected)
            ++statistics.rejectedCount;
        else if (*status == EntryStatus::acceptance)
            ++statistics.acceptanceCount;
        else
            ++statistics.awardCount;
    }
    const qint64 judged = statistics.acceptanceCount + statistics.awardCount + statistics.rejectedCount;
    // Pending is derived as entries minus judged, so unknown texts count as pending too.
    statistics.pendingCount = std::max<qint64>(0, statistics.entryCount - judged);
    // Example: 3 accepted, 1 award and 2 rejected give 4 / 6, shown by acceptanceRateText as
    // "66.7%".
    if (judged >= 1)
        statistics.acceptanceRate =
            static_cast<double>(statistics.acceptanceCount + statistics.awardCount) / static_cast<double>(judged);
    return statistics;
}

QString acceptanceRateText(double rate)
{
    const QLocale locale;
    return locale.toString(rate * 100.0, 'f', 1) + locale.percent();
}
