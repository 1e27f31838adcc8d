#include "workspaces/salons/SalonListStatus.h"

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "models/Vocabulary.h"

#include <QHash>

namespace {

// Whether an entry's stored result leaves it waiting: pending, or a text that is no result. The
// stored texts are nearly always a result's exact raw value, found in one look-up; any other text
// goes through fromRawValue, which also takes canonically equivalent spellings.
bool awaitsResult(const QString &statusValue)
{
    // Entries loaded from the file share one string per stored text: the text looked up last is
    // recognised by its data without being hashed again. It is held here, so its data cannot be
    // freed and reused for another text while it is remembered.
    thread_local QString lastText;
    thread_local bool lastAwaits = false;
    if (!lastText.isNull() && statusValue.constData() == lastText.constData() && statusValue.size() == lastText.size())
        return lastAwaits;
    static const QHash<QString, EntryStatus> exact = [] {
        QHash<QString, EntryStatus> table;
        for (const EntryStatus status : allCases<EntryStatus>())
            table.insert(rawValue(status), status);
        return table;
    }();
    const auto found = exact.constFind(statusValue);
    const std::optional<EntryStatus> status =
        found != exact.cend() ? std::optional(*found) : fromRawValue<EntryStatus>(statusValue);
    lastText = statusValue;
    lastAwaits = !status || *status == EntryStatus::pending;
    return lastAwaits;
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
    if (!closingDay.isValid() || !today.isValid())
        return SalonListStatus::closingSoon;
    if (closingDay >= today)
        return today.daysTo(closingDay) < 8 ? SalonListStatus::closingSoon : SalonListStatus::open;
    // The entries lie scattered over the heap: all their status texts are asked for at once, so
    // that the waits for memory overlap instead of following each other.
    for (const EntryModel *entry : salon.entries())
        prefetchForReading(&entry->statusValue());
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
