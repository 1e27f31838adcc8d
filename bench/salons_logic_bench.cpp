// Time of the Salons section's logic at a large career (2,000 salons, 5,000 images and 50,000
// entries, held in memory): the list status of every salon, the fitted widths of the entries
// table over every entry, sorting the entries of a 1,000-entry salon by each column, and the
// order of a salon list of 8,000 salons.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QRandomGenerator>
#include <memory>
#include <vector>

#include "BenchmarkMain.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "models/Vocabulary.h"
#include "workspaces/salons/SalonEntryRow.h"
#include "workspaces/salons/SalonEntrySortColumn.h"
#include "workspaces/salons/SalonListStatus.h"
#include "workspaces/salons/SalonsSection.h"

namespace {

// Holds a generated career in memory only, without a store. Shared pointers own every image, salon
// and entry, and the fixed seed makes each run build the same records.
class Career
{
public:
    Career()
    {
        QRandomGenerator random(20261212);
        const QDateTime start(QDate(2018, 1, 1), QTime(12, 0), Qt::UTC);
        for (int i = 0; i < 5000; ++i)
            m_images.push_back(ImageModel::create({.id = QStringLiteral("IMG-%1").arg(i),
                                                   .title = QStringLiteral("Photograph %1").arg(i),
                                                   .dateAdded = start}));
        // Salon i closes i days after the start, so the 2,000 salons span 2,000 consecutive days.
        for (int i = 0; i < 2000; ++i)
            m_salons.push_back(SalonModel::create({.id = QStringLiteral("SAL-%1").arg(i),
                                                   .name = QStringLiteral("Salon %1").arg(i),
                                                   .closingDate = start.addDays(i)}));
        const QList<EntryStatus> &statuses = resultPickerOrder();
        const QList<EntryClass> &classes = allCases<EntryClass>();
        // The first salon holds 1,000 entries; the rest share the others.
        for (int i = 0; i < 50000; ++i) {
            // Entries 0 to 999 go to the first salon, and the rest go round salons 1 to 1999. For
            // example, entry 1000 goes to salon 1001 and entry 1999 to salon 1, about 25 entries
            // each.
            SalonModel *salon = i < 1000 ? m_salons.front().get() : m_salons[1 + (i % 1999)].get();
            // About three entries in four get a score from 0 to 49 and the rest stay unscored, so
            // sorting and widths meet both cases.
            const bool scored = random.bounded(4) != 0;
            // One entry in three has an empty submitted title. Classes and statuses are drawn at
            // random from their full lists.
            m_entries.push_back(EntryModel::create(
                {.id = QStringLiteral("ENT-%1").arg(i),
                 .submittedTitle = random.bounded(3) == 0 ? QString() : QStringLiteral("Entry title %1").arg(random.bounded(5000)),
                 .entryClassValue = rawValue(classes[random.bounded(classes.size())]),
                 .psaDivisionValue = random.bounded(2) ? QStringLiteral("PID") : QString(),
                 .score = scored ? std::optional<qint64>(random.bounded(50)) : std::nullopt,
                 .statusValue = rawValue(statuses[random.bounded(statuses.size())]),
                 .imageTypeValue = random.bounded(2) ? QStringLiteral("Pr") : QStringLiteral("PI"),
                 .entryDate = start,
                 .image = m_images[static_cast<std::size_t>(random.bounded(5000))].get(),
                 .salon = salon}));
        }
        // m_allEntries borrows raw pointers from m_entries, which stay valid for as long as this
        // object lives.
        for (const auto &entry : m_entries)
            m_allEntries.append(entry.get());
    }

    const std::vector<std::shared_ptr<SalonModel>> &salons() const { return m_salons; }
    const QList<EntryModel *> &allEntries() const { return m_allEntries; }

private:
    std::vector<std::shared_ptr<ImageModel>> m_images;
    std::vector<std::shared_ptr<SalonModel>> m_salons;
    std::vector<std::shared_ptr<EntryModel>> m_entries;
    QList<EntryModel *> m_allEntries;
};

Career &career()
{
    static Career instance;
    return instance;
}

void BM_EveryListStatus(benchmark::State &state)
{
    // A fixed day keeps the count of open salons the same whatever day the benchmark runs.
    const QDate today(2024, 6, 10);
    for (auto _ : state) {
        int open = 0;
        for (const auto &salon : career().salons())
            open += salonListStatus(*salon, today) == SalonListStatus::open ? 1 : 0;
        // Passing the count here keeps the compiler from dropping the loop as unused work.
        benchmark::DoNotOptimize(open);
    }
}
BENCHMARK(BM_EveryListStatus)->Unit(benchmark::kMillisecond);

void BM_FittedColumnWidths(benchmark::State &state)
{
    // The measurer is made once, outside the timed loop, so only the fitting is timed.
    const RecordTableTextMeasurer measure = systemFontTextMeasurer();
    for (auto _ : state)
        benchmark::DoNotOptimize(SalonEntryColumnWidths::fitted(career().allEntries(), measure));
}
BENCHMARK(BM_FittedColumnWidths)->Unit(benchmark::kMillisecond);

void BM_SortThousandEntries(benchmark::State &state)
{
    // The first argument indexes the sort columns from 0 to 5, and the second, 1 or 0, becomes the
    // flag given to sortEntryRows. Together they make twelve runs.
    const auto column = allCases<SalonEntrySortColumn>().at(state.range(0));
    const QList<SalonEntryRow> rows = SalonEntryRow::rowsOf(career().salons().front()->entries());
    for (auto _ : state) {
        // Each iteration sorts a fresh copy of the same unsorted rows, and copying them is timed
        // together with the sort.
        QList<SalonEntryRow> copy = rows;
        sortEntryRows(copy, column, state.range(1) != 0);
        benchmark::DoNotOptimize(copy.data());
    }
    // Names each run after the column's raw value, so the twelve rows of the table can be told
    // apart.
    state.SetLabel(rawValue(column).toStdString());
}
BENCHMARK(BM_SortThousandEntries)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1, 0}})->Unit(benchmark::kMillisecond);

// Unlike the sort above, this also times building the 1,000 rows from the salon's entries before
// sorting them by score.
void BM_BuildAndSortThousandRows(benchmark::State &state)
{
    for (auto _ : state) {
        QList<SalonEntryRow> rows = SalonEntryRow::rowsOf(career().salons().front()->entries());
        sortEntryRows(rows, SalonEntrySortColumn::score, true);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_BuildAndSortThousandRows)->Unit(benchmark::kMillisecond);

// The list's order of 8,000 salons read in no particular order, closing on 1,500 days (so that
// names decide between the salons of one day) or undated.
void BM_SalonListOrder(benchmark::State &state)
{
    // The 8,000 salons are built before the timed loop, so only salonListOrder is timed.
    QRandomGenerator random(20261214);
    const QDateTime start(QDate(2015, 1, 1), QTime(12, 0), Qt::UTC);
    std::vector<std::shared_ptr<SalonModel>> salons;
    QList<SalonModel *> listed;
    for (int i = 0; i < 8000; ++i) {
        // Days run from 0 to 1599, so about 1,500 salons in 1,600 get a closing date and the rest
        // get none.
        const int day = int(random.bounded(1600));
        // One name in three spells the word in lower case, so the ordering meets names that differ
        // only by case.
        salons.push_back(SalonModel::create(
            {.id = QStringLiteral("SAL-%1").arg(i),
             .name = QStringLiteral("Salon of %1 %2").arg(random.bounded(3) ? QStringLiteral("Photography")
                                                                             : QStringLiteral("photography"))
                         .arg(random.bounded(100000)),
             .closingDate = day < 1500 ? std::optional(start.addDays(day)) : std::nullopt}));
        listed.append(salons.back().get());
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(salonListOrder(listed).data());
}
BENCHMARK(BM_SalonListOrder)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The career is built here, by the first call to career(), rather than inside any benchmark's
    // timed loop.
    return runBenchmarks<QGuiApplication>(argc, argv, [] { career(); });
}
