#include "workspaces/distinctions/shared/DistinctionsSummaryAhead.h"

#include <utility>

#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"

DistinctionsSummaryAhead::DistinctionsSummaryAhead(ModelContainer *container, const UserDefaults *defaults,
                                                   QObject *parent)
    : QObject(parent), m_container(container), m_defaults(defaults)
{
    // A save or a rollback may have changed any record in place.
    if (m_container)
        connect(&m_container->mainContext(), &ModelContext::didChange, this,
                &DistinctionsSummaryAhead::discard);
}

DistinctionsSummaryAhead::Records DistinctionsSummaryAhead::currentRecords(ModelContainer *container,
                                                                           const UserDefaults *defaults)
{
    Records records;
    if (container) {
        const ModelContext &context = container->mainContext();
        records.images = context.fetchImages();
        records.input.salons = context.fetchSalons();
        records.input.entries = context.fetchEntries();
    }
    records.input.imageCount = records.images.size();
    records.input.awardedFIAPDistinctionRawValue =
        defaults ? PhotographerSettings::awardedFIAPDistinction.read(*defaults)
                 : PhotographerSettings::awardedFIAPDistinction.fallback();
    records.input.firstFIAPApplicationTargetRawValue =
        defaults ? PhotographerSettings::firstFIAPApplicationTarget.read(*defaults)
                 : PhotographerSettings::firstFIAPApplicationTarget.fallback();
    return records;
}

bool DistinctionsSummaryAhead::hasPendingChanges() const
{
    return m_container && m_container->mainContext().hasChanges();
}

void DistinctionsSummaryAhead::prepare()
{
    m_prepared.reset();
    // Pending changes may yet be discarded, and the records changed in place go back without a
    // change of the lists.
    if (!m_container || hasPendingChanges())
        return;
    Records records = currentRecords(m_container, m_defaults);
    DistinctionsSummary summary = DistinctionsSummary::make(records.input);
    m_prepared = Prepared{std::move(records), std::move(summary)};
}

std::optional<DistinctionsSummary> DistinctionsSummaryAhead::take(const Records &records)
{
    std::optional<Prepared> prepared = std::exchange(m_prepared, std::nullopt);
    if (!prepared || hasPendingChanges() || prepared->records != records)
        return std::nullopt;
    return std::move(prepared->summary);
}
