/*
 * Makes a DistinctionsSummary ahead of time and hands it over only while it still matches the
 * current records. prepare reads the records from the main context and settings when no changes
 * are pending, and keeps them with the summary made from them. take removes that pair and returns
 * the summary only if no changes are pending and the records it is given equal those kept. Each
 * didChange of the main context is connected to discard.
 */
#include "distinctions/shell/DistinctionsSummaryAhead.h"

#include <utility>

#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"

DistinctionsSummaryAhead::DistinctionsSummaryAhead(const AppServices &services, QObject *parent)
    : QObject(parent), m_services(services)
{
    // A save or a rollback may have changed any record in place.
    if (m_services.container)
        connect(&m_services.container->mainContext(), &ModelContext::didChange, this, &DistinctionsSummaryAhead::discard);
}

// Without a container the lists stay empty and imageCount is 0. Without defaults each setting
// takes its declared fallback, so complete Records are always returned.
DistinctionsSummaryAhead::Records DistinctionsSummaryAhead::currentRecords(const AppServices &services)
{
    Records records;
    if (services.container) {
        const ModelContext &context = services.container->mainContext();
        records.images = context.fetchImages();
        records.input.salons = context.fetchSalons();
        records.input.entries = context.fetchEntries();
    }
    records.input.imageCount = records.images.size();
    const UserDefaults *defaults = services.defaults;
    records.input.awardedFIAPDistinctionRawValue = defaults
        ? PhotographerSettings::awardedFIAPDistinction.read(*defaults)
        : PhotographerSettings::awardedFIAPDistinction.fallback();
    records.input.firstFIAPApplicationTargetRawValue = defaults
        ? PhotographerSettings::firstFIAPApplicationTarget.read(*defaults)
        : PhotographerSettings::firstFIAPApplicationTarget.fallback();
    return records;
}

bool DistinctionsSummaryAhead::hasPendingChanges() const
{
    // With no container there is nothing pending, so this is false.
    return m_services.container && m_services.container->mainContext().hasChanges();
}

void DistinctionsSummaryAhead::prepare()
{
    // Reset first, so that a prepare which returns early leaves nothing behind for a later take.
    m_prepared.reset();
    // Pending changes may yet be discarded, and the records changed in place go back without a
    // change of the lists.
    if (!m_services.container || hasPendingChanges())
        return;
    Records records = currentRecords(m_services);
    DistinctionsSummary summary = DistinctionsSummary::make(records.input);
    m_prepared = Prepared{std::move(records), std::move(summary)};
}

std::optional<DistinctionsSummary> DistinctionsSummaryAhead::take(const Records &records)
{
    // exchange makes each prepared summary single-use: it is cleared whether or not it matches.
    std::optional<Prepared> prepared = std::exchange(m_prepared, std::nullopt);
    if (!prepared || hasPendingChanges())
        return std::nullopt;
    const Records &made = prepared->records;
    // Each listed field must be equal. One difference, such as one more entry or a changed FIAP
    // setting, returns nothing and the caller makes its own summary.
    if (made.images != records.images || made.input.imageCount != records.input.imageCount
        || made.input.salons != records.input.salons || made.input.entries != records.input.entries
        || made.input.awardedFIAPDistinctionRawValue != records.input.awardedFIAPDistinctionRawValue
        || made.input.firstFIAPApplicationTargetRawValue != records.input.firstFIAPApplicationTargetRawValue)
        return std::nullopt;
    return std::move(prepared->summary);
}
