#include "workspaces/distinctions/shared/DistinctionsSummaryAhead.h"

#include <QHash>
#include <utility>
#include <vector>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/UserDefaults.h"
#include "platform/WorkerThread.h"
#include "settings/PhotographerSettings.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"

namespace {

// The most records of each class copied in one turn of the event loop: a few milliseconds.
constexpr qsizetype sliceSize = 2000;
// How long after a save, a rollback or a change of the FIAP settings the summary is made again:
// a burst of them makes it once.
constexpr int afterChangesMilliseconds = 250;

// The records' values as copied, a list per slice: each slice is a block of its own, so that no
// one block of them is large.
template <typename Fields>
using Slices = QList<QList<Fields>>;

// Records made of the copies, linked as the records themselves are.
struct CopiedRecords {
    std::vector<std::shared_ptr<ImageModel>> images;
    std::vector<std::shared_ptr<SalonModel>> salons;
    std::vector<std::shared_ptr<EntryModel>> entries;

    CopiedRecords() = default;
    CopiedRecords(const CopiedRecords &) = delete;
    CopiedRecords &operator=(const CopiedRecords &) = delete;
    ~CopiedRecords()
    {
        // The images and salons let go of their entries' links first, so that no entry then
        // searches a list to leave it.
        images.clear();
        salons.clear();
        entries.clear();
    }
};

// Gives every record of the FIAP evaluation the entry it stands for; false when one names an entry
// that is not a copy.
bool nameTheRecords(FIAPStatusAndAudit &evaluated, const QHash<const EntryModel *, EntryModel *> &records)
{
    bool complete = true;
    const auto name = [&](EntryModel *&entry) {
        const auto found = records.constFind(entry);
        if (found == records.cend())
            complete = false;
        else
            entry = found.value();
    };
    const auto nameAll = [&](QList<FIAPResultRecord> &list) {
        for (FIAPResultRecord &record : list)
            name(record.entry);
    };
    // Every list of the status and the audit that holds an entry.
    nameAll(evaluated.status.records);
    nameAll(evaluated.status.recordedRecords);
    for (FIAPWorkEligibility &work : evaluated.status.workEligibility) {
        nameAll(work.recordedRecords);
        nameAll(work.eligibleRecords);
        nameAll(work.cappedRecords);
    }
    nameAll(evaluated.audit.includedRecords);
    for (FIAPExcludedRecord &excluded : evaluated.audit.excludedRecords)
        name(excluded.entry);
    return complete;
}

} // namespace

struct DistinctionsSummaryAhead::Copy {
    quint64 generation = 0;
    Records records;
    Slices<ImageModel::Fields> images;
    Slices<SalonModel::Fields> salons;
    Slices<EntryModel::Fields> entries;
    // The first record of each list not copied yet.
    qsizetype next = 0;
};

namespace {

// The summary of records made of the copied values, its records naming the records themselves;
// none when a copy links a record that was not copied. Touches no record: it runs beside them.
template <typename Copy>
std::optional<DistinctionsSummary> summaryOfTheCopies(const Copy &copy)
{
    const DistinctionsSummaryAhead::Records &records = copy.records;
    CopiedRecords copies;
    QHash<const ImageModel *, ImageModel *> images;
    QHash<const SalonModel *, SalonModel *> salons;
    QHash<const EntryModel *, EntryModel *> entries;
    images.reserve(records.images.size());
    salons.reserve(records.input.salons.size());
    entries.reserve(records.input.entries.size());
    DistinctionsSummaryInput input = records.input;
    qsizetype index = 0;
    for (const QList<ImageModel::Fields> &slice : copy.images) {
        for (const ImageModel::Fields &fields : slice) {
            copies.images.push_back(ImageModel::create(fields));
            images.insert(records.images.at(index++), copies.images.back().get());
        }
    }
    index = 0;
    for (const QList<SalonModel::Fields> &slice : copy.salons) {
        for (const SalonModel::Fields &fields : slice) {
            copies.salons.push_back(SalonModel::create(fields));
            input.salons[index] = copies.salons.back().get();
            salons.insert(records.input.salons.at(index++), copies.salons.back().get());
        }
    }
    index = 0;
    for (const QList<EntryModel::Fields> &slice : copy.entries) {
        for (EntryModel::Fields fields : slice) {
            if (fields.image) {
                fields.image = images.value(fields.image);
                if (!fields.image)
                    return std::nullopt;
            }
            if (fields.salon) {
                fields.salon = salons.value(fields.salon);
                if (!fields.salon)
                    return std::nullopt;
            }
            copies.entries.push_back(EntryModel::create(std::move(fields)));
            input.entries[index] = copies.entries.back().get();
            entries.insert(copies.entries.back().get(), records.input.entries.at(index++));
        }
    }
    DistinctionsSummary summary = DistinctionsSummary::make(input);
    // The evaluation was made here and is shared with nobody yet.
    auto evaluation = std::const_pointer_cast<FIAPTargetEvaluation>(summary.fiapEvaluation);
    if (!evaluation || !nameTheRecords(evaluation->evaluated, entries))
        return std::nullopt;
    return summary;
}

} // namespace

DistinctionsSummaryAhead::DistinctionsSummaryAhead(ModelContainer *container, const UserDefaults *defaults,
                                                   QObject *parent)
    : QObject(parent), m_container(container), m_defaults(defaults)
{
    m_afterChanges.setSingleShot(true);
    m_afterChanges.setInterval(afterChangesMilliseconds);
    connect(&m_afterChanges, &QTimer::timeout, this, &DistinctionsSummaryAhead::prepare);
    // A save or a rollback may have changed any record in place.
    if (m_container)
        connect(&m_container->mainContext(), &ModelContext::didChange, this, &DistinctionsSummaryAhead::changed);
    if (m_defaults) {
        connect(m_defaults, &UserDefaults::changed, this, [this](const QString &key) {
            if (key == PhotographerSettings::awardedFIAPDistinction.name()
                || key == PhotographerSettings::firstFIAPApplicationTarget.name())
                changed();
        });
    }
}

DistinctionsSummaryAhead::~DistinctionsSummaryAhead() = default;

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

void DistinctionsSummaryAhead::setPreparesAfterChanges(bool prepares)
{
    m_preparesAfterChanges = prepares;
    if (!prepares)
        m_afterChanges.stop();
}

void DistinctionsSummaryAhead::changed()
{
    discard();
    if (m_preparesAfterChanges)
        m_afterChanges.start();
}

void DistinctionsSummaryAhead::discard()
{
    ++m_generation;
    m_prepared.reset();
    m_copy.reset();
    m_prepareWhenEnded = false;
}

void DistinctionsSummaryAhead::prepare()
{
    discard();
    // Pending changes may yet be discarded, and the records changed in place go back without a
    // change of the lists.
    if (!m_container || hasPendingChanges())
        return;
    // The engines over an earlier copy end first; this one starts then.
    if (m_engines) {
        m_prepareWhenEnded = true;
        return;
    }
    m_copy = std::make_unique<Copy>();
    m_copy->generation = m_generation;
    m_copy->records = currentRecords(m_container, m_defaults);
    copyNextSlice();
}

void DistinctionsSummaryAhead::copyNextSlice()
{
    Copy &copy = *m_copy;
    // A change made in place since the copy began: the copy is no longer of one state of the
    // records. Its save or rollback makes the summary again.
    if (hasPendingChanges()) {
        m_copy.reset();
        return;
    }
    const Records &records = copy.records;
    const qsizetype from = copy.next;
    const qsizetype to = from + sliceSize;
    if (from < records.images.size()) {
        QList<ImageModel::Fields> &slice = copy.images.emplace_back();
        slice.reserve(std::min(to, records.images.size()) - from);
        for (qsizetype index = from; index < std::min(to, records.images.size()); ++index) {
            const ImageModel *image = records.images.at(index);
            // The photograph is not copied: no engine reads it.
            slice.append({.id = image->id(), .title = image->title(), .originalFilename = image->originalFilename(),
                          .notes = image->notes(), .dateAdded = image->dateAdded()});
        }
    }
    if (from < records.input.salons.size()) {
        QList<SalonModel::Fields> &slice = copy.salons.emplace_back();
        slice.reserve(std::min(to, records.input.salons.size()) - from);
        for (qsizetype index = from; index < std::min(to, records.input.salons.size()); ++index)
            slice.append(records.input.salons.at(index)->fields());
    }
    if (from < records.input.entries.size()) {
        QList<EntryModel::Fields> &slice = copy.entries.emplace_back();
        slice.reserve(std::min(to, records.input.entries.size()) - from);
        for (qsizetype index = from; index < std::min(to, records.input.entries.size()); ++index) {
            const EntryModel *entry = records.input.entries.at(index);
            slice.append({.id = entry->id(), .submittedTitle = entry->submittedTitle(),
                          .entryClassValue = entry->entryClassValue(), .customEntryClass = entry->customEntryClass(),
                          .psaDivisionValue = entry->psaDivisionValue(), .psaStarPathValue = entry->psaStarPathValue(),
                          .score = entry->score(), .statusValue = entry->statusValue(),
                          .imageTypeValue = entry->imageTypeValue(), .entryDate = entry->entryDate(),
                          .notes = entry->notes(), .image = entry->image(), .salon = entry->salon()});
        }
    }
    copy.next = to;
    if (to < std::max({records.images.size(), records.input.salons.size(), records.input.entries.size()})) {
        // The next slice on a later turn, after what the window has to do meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this, generation = copy.generation] {
                if (m_copy && m_copy->generation == generation)
                    copyNextSlice();
            },
            Qt::QueuedConnection);
        return;
    }
    runEngines();
}

void DistinctionsSummaryAhead::runEngines()
{
    std::shared_ptr<const Copy> copy(m_copy.release());
    m_running = copy->records;
    auto made = std::make_shared<std::optional<DistinctionsSummary>>();
    // The copy is held by the work alone, which lets go of it where it ran.
    m_engines = std::make_unique<WorkerThread>("summary-ahead", [this, copy = std::move(copy), made]() mutable {
        try {
            *made = summaryOfTheCopies(*copy);
        } catch (...) {
            // Without the summary made ahead, the section makes its own.
            made->reset();
        }
        const quint64 generation = copy->generation;
        // The copies go here, where the engines ran, not on the records' thread.
        copy.reset();
        QMetaObject::invokeMethod(
            this, [this, generation, made] { enginesEnded(generation, made); }, Qt::QueuedConnection);
    });
}

void DistinctionsSummaryAhead::enginesEnded(quint64 generation, std::shared_ptr<std::optional<DistinctionsSummary>> made)
{
    m_engines.reset();
    std::optional<Records> records = std::exchange(m_running, std::nullopt);
    if (generation == m_generation && *made && records && !hasPendingChanges()) {
        m_prepared = Prepared{std::move(*records), std::move(**made)};
        Q_EMIT summaryPrepared();
    } else if (std::exchange(m_prepareWhenEnded, false)) {
        prepare();
    }
}

std::optional<DistinctionsSummary> DistinctionsSummaryAhead::take(const Records &records)
{
    std::optional<Prepared> prepared = std::exchange(m_prepared, std::nullopt);
    if (!prepared || hasPendingChanges() || prepared->records != records)
        return std::nullopt;
    return std::move(prepared->summary);
}
