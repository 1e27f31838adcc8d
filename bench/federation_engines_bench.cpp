// Time of the PSA, GPU, BPE, IAAP and UKICPG engines and the post-nominal letters over a career
// of 50,000 entries.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>
#include <memory>
#include <vector>

#include "BenchmarkMain.h"
#include "engines/BPEEngine.h"
#include "engines/GPUEngine.h"
#include "engines/IAAPEngine.h"
#include "engines/PSAEngine.h"
#include "engines/UKICPGEngine.h"
#include "engines/DistinctionLetters.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"

namespace {

// Entry i uses image i % imageCount. Since 50,000 = 4,000 × 12 + 2,000, images 0 to 1999 get 13
// entries each and the rest get 12.
constexpr qsizetype entryCount = 50000;
constexpr qsizetype salonCount = 1500;
constexpr qsizetype imageCount = 4000;

// A synthetic career: salons of every scope and patronage mix, images entered many times, every
// result, class, image type and star path.
class Career
{
public:
    Career()
    {
        // A fixed seed makes the career identical on every run, so timings stay comparable.
        QRandomGenerator random(20260101);
        // The empty QString stands for a salon with no IAAP scope recorded.
        const QStringList scopes = {QStringLiteral("International"), QStringLiteral("National"),
                                    QStringLiteral("Interclub"), QStringLiteral("Club"), QString()};
        // Salon i closes i × 3 days after this start, is judged 7 days later and has its results
        // 14 days later. For example, salon 10 closes on day 30.
        const QDateTime start(QDate(2015, 1, 1), QTime(12, 0), Qt::UTC);
        for (qsizetype i = 0; i < salonCount; ++i) {
            // Bit 0x100 drops the closing date. Bits 1, 2, 4, 8, 16 and 32 independently set FIAP,
            // PSA, IAAP, GPU, BPE and UKICPG patronage, so each patronage lands on about half the
            // salons. For example, flags 0x105 give no closing date, with FIAP and IAAP patronage.
            const quint32 flags = random.generate();
            m_salons.push_back(SalonModel::create({
                .id = QStringLiteral("salon-%1").arg(i),
                .name = QStringLiteral("Salon %1").arg(i),
                .countryValue = QStringLiteral("Wales"),
                .closingDate = (flags & 0x100) ? std::nullopt : std::optional(start.addDays(i * 3)),
                .judgingDate = start.addDays(i * 3 + 7),
                .resultsDate = start.addDays(i * 3 + 14),
                .hasFIAPPatronage = (flags & 1) != 0,
                .hasPSAPatronage = (flags & 2) != 0,
                .hasIAAPPatronage = (flags & 4) != 0,
                .iaapTypeValue = scopes[static_cast<qsizetype>(random.bounded(scopes.size()))],
                .hasGPUPatronage = (flags & 8) != 0,
                .hasBPEPatronage = (flags & 16) != 0,
                .hasUKICPGPatronage = (flags & 32) != 0,
            }));
        }
        for (qsizetype i = 0; i < imageCount; ++i)
            m_images.push_back(ImageModel::create(
                {.id = QStringLiteral("image-%1").arg(i), .title = QStringLiteral("Image title %1").arg(i)}));
        const QStringList classes = {QStringLiteral("Open Colour"), QStringLiteral("Open Mono"),
                                     QStringLiteral("Nature"), QStringLiteral("Portrait"),
                                     QStringLiteral("Other")};
        // Paths and divisions are parallel lists indexed by the same pathIndex. Index 2 pairs "ND"
        // with "ND", index 5 pairs "N/A" with an empty division, and index 6 pairs an empty path
        // with "PID".
        const QStringList paths = {QStringLiteral("PIDC"),
                                   QStringLiteral("PIDM"),
                                   QStringLiteral("ND"),
                                   QStringLiteral("PTDD"),
                                   QStringLiteral("PPDC"),
                                   QStringLiteral("N/A"),
                                   QString()};
        const QStringList divisions = {QStringLiteral("PID"), QStringLiteral("PID"), QStringLiteral("ND"),
                                       QStringLiteral("PTD"), QStringLiteral("PPD"), QString(),
                                       QStringLiteral("PID")};
        for (qsizetype i = 0; i < entryCount; ++i) {
            // The status is drawn uniformly over all cases of EntryStatus.
            const auto statusIndex = static_cast<qsizetype>(random.bounded(allCases<EntryStatus>().size()));
            const auto pathIndex = static_cast<qsizetype>(random.bounded(paths.size()));
            // Every fifth entry has no submitted title. The others carry the title of their own
            // linked image; entry 4001, for example, gets "Image title 1" and image 1. Entries are
            // 600 s apart, so the 50,000 entries span about 347 days, and about one in three is
            // "Pr".
            m_entries.push_back(EntryModel::create({
                .id = QStringLiteral("entry-%1").arg(i),
                .submittedTitle =
                    (i % 5 == 0) ? QString() : QStringLiteral("Image title %1").arg(i % imageCount),
                .entryClassValue = classes[static_cast<qsizetype>(random.bounded(classes.size()))],
                .psaDivisionValue = divisions[pathIndex],
                .psaStarPathValue = paths[pathIndex],
                .statusValue = rawValue(allCases<EntryStatus>()[statusIndex]),
                .imageTypeValue = random.bounded(3) == 0 ? QStringLiteral("Pr") : QStringLiteral("PI"),
                .entryDate = start.addSecs(i * 600),
                .image = m_images[static_cast<size_t>(i % imageCount)].get(),
                .salon = m_salons[static_cast<size_t>(random.bounded(static_cast<int>(salonCount)))].get(),
            }));
            // Raw pointers into the entries owned by m_entries. They stay valid for the Career's
            // lifetime, which is static.
            m_list.append(m_entries.back().get());
        }
    }

    const QList<EntryModel *> &entries() const { return m_list; }

private:
    // The entries hold raw pointers to these images and salons, so the owners must live as long as
    // the entries. All three vectors belong to the same object.
    std::vector<std::shared_ptr<SalonModel>> m_salons;
    std::vector<std::shared_ptr<ImageModel>> m_images;
    std::vector<std::shared_ptr<EntryModel>> m_entries;
    QList<EntryModel *> m_list;
};

const Career &career()
{
    // Built once on the first call to career() and then reused by every benchmark.
    static const Career shared;
    return shared;
}

void PSAPathStatuses(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PSAEngine::pathStatuses(career().entries()));
}
BENCHMARK(PSAPathStatuses)->Unit(benchmark::kMillisecond);

void GPUStatus(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GPUEngine::status(career().entries()));
}
BENCHMARK(GPUStatus)->Unit(benchmark::kMillisecond);

void BPEStatusAndEvidence(benchmark::State &state)
{
    // Fixed award dates passed to postCrownStatus alongside BPELevel::bpe5.
    const QDateTime bpe5(QDate(2019, 6, 1), QTime(0, 0), Qt::UTC);
    const QDateTime abpe(QDate(2022, 6, 1), QTime(0, 0), Qt::UTC);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BPEEngine::status(career().entries()));
        benchmark::DoNotOptimize(BPEEngine::applicationEvidenceRows(career().entries()));
        benchmark::DoNotOptimize(
            BPEEngine::postCrownStatus(career().entries(), BPELevel::bpe5, bpe5, true, abpe, {}));
    }
}
BENCHMARK(BPEStatusAndEvidence)->Unit(benchmark::kMillisecond);

void IAAPStatus(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(IAAPEngine::status(career().entries()));
}
BENCHMARK(IAAPStatus)->Unit(benchmark::kMillisecond);

void UKICPGStatus(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(UKICPGEngine::status(career().entries()));
}
BENCHMARK(UKICPGStatus)->Unit(benchmark::kMillisecond);

void Letters(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(distinctionLetters(career().entries(), FIAPDistinction::efiapGold));
}
BENCHMARK(Letters)->Unit(benchmark::kMillisecond);

// What the Distinctions workspace computes on a refresh: every engine above plus the letters.
void AllFiveEnginesAndLetters(benchmark::State &state)
{
    const QDateTime bpe5(QDate(2019, 6, 1), QTime(0, 0), Qt::UTC);
    const QDateTime abpe(QDate(2022, 6, 1), QTime(0, 0), Qt::UTC);
    // Runs the same calls as the six benchmarks above in one iteration, so its time can be set
    // against their sum.
    for (auto _ : state) {
        benchmark::DoNotOptimize(PSAEngine::pathStatuses(career().entries()));
        benchmark::DoNotOptimize(GPUEngine::status(career().entries()));
        benchmark::DoNotOptimize(BPEEngine::status(career().entries()));
        benchmark::DoNotOptimize(BPEEngine::applicationEvidenceRows(career().entries()));
        benchmark::DoNotOptimize(
            BPEEngine::postCrownStatus(career().entries(), BPELevel::bpe5, bpe5, true, abpe, {}));
        benchmark::DoNotOptimize(IAAPEngine::status(career().entries()));
        benchmark::DoNotOptimize(UKICPGEngine::status(career().entries()));
        benchmark::DoNotOptimize(distinctionLetters(career().entries(), FIAPDistinction::efiapGold));
    }
}
BENCHMARK(AllFiveEnginesAndLetters)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The setup callback sets British English as the default locale before any benchmark runs, so
    // locale-dependent text does not vary with the machine.
    return runBenchmarks<QCoreApplication>(
        argc, argv, [] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); });
}
