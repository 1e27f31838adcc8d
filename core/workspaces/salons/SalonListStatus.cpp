/*
 * Decides a salon's list status from its closing day, its entries and their stored status texts,
 * and gives each status its label and badge symbol. The two-date overload of salonListStatus does
 * the work; the other converts the closing moment to a local day first.
 */
#include "workspaces/salons/SalonListStatus.h"

#include "models/EntryModel.h"
#include "models/EntryStatusLookup.h"
#include "models/SalonModel.h"
#include "models/Vocabulary.h"


namespace {

// Whether an entry's stored result leaves it waiting: pending, or a text that is no result.
bool awaitsResult(const QString &statusValue)
{
    // Any text entryStatusFromRawValue does not read as a status counts as waiting, just like
    // pending.
    const std::optional<EntryStatus> status = entryStatusFromRawValue(statusValue);
    return !status || *status == EntryStatus::pending;
}

void prefetchForReading(const void *address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

} // namespace

SalonListStatus salonListStatus(const SalonModel &salon, const QDate &today)
{
    // The closing moment is converted to the local calendar day before the day comparisons.
    return salonListStatus(salon,
                           salon.closingDate() ? std::optional(salon.closingDate()->toLocalTime().date()) : std::nullopt,
                           today);
}

SalonListStatus salonListStatus(const SalonModel &salon, const std::optional<QDate> &closingDate, const QDate &today)
{
    if (!closingDate)
        return SalonListStatus::closingDateUnknown;
    if (salon.entries().isEmpty())
        return SalonListStatus::noEntries;
    const QDate closingDay = *closingDate;
    // Invalid days cannot be compared, so they read as closingSoon.
    if (!closingDay.isValid() || !today.isValid())
        return SalonListStatus::closingSoon;
    // Example, today 1 May: closing 8 May gives daysTo 7 and closingSoon; 9 May gives 8 and open;
    // closing today gives 0 and closingSoon.
    if (closingDay >= today)
        return today.daysTo(closingDay) < 8 ? SalonListStatus::closingSoon : SalonListStatus::open;
    // The entries lie scattered over the heap: all their status texts are asked for at once, so
    // that the waits for memory overlap instead of following each other.
    for (const EntryModel *entry : salon.entries())
        prefetchForReading(&entry->statusValue());
    // The first waiting entry stops the scan; resultsEntered needs every entry to hold a result.
    for (const EntryModel *entry : salon.entries()) {
        if (awaitsResult(entry->statusValue()))
            return SalonListStatus::awaitingResults;
    }
    return SalonListStatus::resultsEntered;
}

QString salonListStatusLabel(SalonListStatus status)
{
    switch (status) {
    case SalonListStatus::open:
        return QStringLiteral("Open");
    case SalonListStatus::closingSoon:
        return QStringLiteral("Closing within 7 days");
    case SalonListStatus::awaitingResults:
        return QStringLiteral("Closed \u2014 awaiting results");
    case SalonListStatus::resultsEntered:
        return QStringLiteral("Results entered");
    case SalonListStatus::noEntries:
        return QStringLiteral("No entries");
    case SalonListStatus::closingDateUnknown:
        return QStringLiteral("Closing date unknown");
    }
    return {};
}

QString salonListStatusSymbol(SalonListStatus status)
{
    switch (status) {
    case SalonListStatus::open:
        return QStringLiteral("circle.fill");
    case SalonListStatus::closingSoon:
        return QStringLiteral("exclamationmark.circle.fill");
    case SalonListStatus::awaitingResults:
        return QStringLiteral("clock.fill");
    case SalonListStatus::resultsEntered:
        return QStringLiteral("checkmark.circle.fill");
    case SalonListStatus::noEntries:
        return QStringLiteral("circle");
    case SalonListStatus::closingDateUnknown:
        return QStringLiteral("questionmark.circle");
    }
    return {};
}
