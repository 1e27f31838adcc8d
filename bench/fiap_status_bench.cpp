// Evaluates the FIAP status of a synthetic career: 50,000 entries of 2,500 images in 800 salons
// across 60 countries, with a realistic mix of results, references and patronages.

#include <benchmark/benchmark.h>

#include <QDate>
#include <QLocale>
#include <QRandomGenerator>
#include <memory>
#include <vector>

#include "RecordsInMemory.h"
#include "engines/FIAPEngine.h"

namespace {

using Career = RecordsInMemory;

// Builds the list of 60 country names once and reuses it on every later call. It holds ten named
// countries, then "Country 10" to "Country 59".
const QStringList &countryNames()
{
    static const QStringList names = [] {
        QStringList list = {QStringLiteral("Wales"), QStringLiteral("France"), QStringLiteral("Spain"),
                            QStringLiteral("Italy"), QStringLiteral("Serbia"), QStringLiteral("T\u00FCrkiye"),
                            QStringLiteral("India"), QStringLiteral("China"), QStringLiteral("Brazil"),
                            QStringLiteral("Austria")};
        // The loop starts at the list's size, 10, so the generated names carry on the numbering
        // without reusing an index.
        for (int i = list.size(); i < 60; ++i)
            list << QStringLiteral("Country %1").arg(i);
        return list;
    }();
    return names;
}

// Builds an in-memory career of entryCount entries over entryCount / 20 images (2,500 for 50,000)
// and 800 salons. Each entry draws its image and its salon at random.
std::unique_ptr<Career> makeCareer(qsizetype entryCount)
{
    auto career = std::make_unique<Career>();
    // A fixed seed makes every call produce the same career, so separate runs time identical data.
    QRandomGenerator random(20260101);
    // entryCount must be at least 20, so that there is at least one image for the entries to draw
    // from.
    const qsizetype imageCount = entryCount / 20;
    const qsizetype salonCount = 800;

    for (qsizetype i = 0; i < imageCount; ++i) {
        career->images.push_back(ImageModel::create({.id = QStringLiteral("IMG-%1").arg(i),
                                                     .title = QStringLiteral("%1 Light %2").arg(i % 2 ? u"Morning" : u"\u00C9vening").arg(i)}));
    }
    for (qsizetype i = 0; i < salonCount; ++i) {
        // Years cycle over 2015 to 2028. Months stay in 1 to 12 and days in 1 to 28, so every
        // closing date exists.
        const int year = 2015 + int(i % 14);
        QString reference = QStringLiteral("%1/%2").arg(year).arg(i);
        // Every 40th salon (0, 40, 80 and so on) gets "pending" as its reference. Every 10th has
        // no FIAP patronage, so salon 0 has both traits.
        if (i % 40 == 0)
            reference = QStringLiteral("pending");
        career->salons.push_back(SalonModel::create({
            .id = QStringLiteral("SAL-%1").arg(i),
            .name = QStringLiteral("Salon %1 of %2").arg(i).arg(year),
            .countryValue = countryNames().at(i % countryNames().size()),
            .closingDate = QDateTime(QDate(year, 1 + int(i % 12), 1 + int(i % 28)), QTime(12, 0), Qt::UTC),
            .hasFIAPPatronage = i % 10 != 0,
            .fiapReference = reference,
            .iaapTypeValue = QStringLiteral("International"),
        }));
    }
    // Repeated strings weight the draw: of 15 slots, five are Acceptance, three Rejected, one
    // Pending and six awards.
    const QStringList results = {
        QStringLiteral("Acceptance"), QStringLiteral("Acceptance"), QStringLiteral("Acceptance"),
        QStringLiteral("Acceptance"), QStringLiteral("Acceptance"), QStringLiteral("Rejected"),
        QStringLiteral("Rejected"),   QStringLiteral("Rejected"),   QStringLiteral("Pending"),
        QStringLiteral("FIAP Gold Medal"), QStringLiteral("FIAP Ribbon"), QStringLiteral("IAAP Silver Medal"),
        QStringLiteral("HM (Honourable Mention)"), QStringLiteral("Certificate"), QStringLiteral("FIAP Bronze Medal"),
    };
    for (qsizetype i = 0; i < entryCount; ++i) {
        ImageModel *image = career->images.at(random.bounded(int(imageCount))).get();
        SalonModel *salon = career->salons.at(random.bounded(int(salonCount))).get();
        // Some entries carry their own title, a few in another case than the master's.
        QString submitted;
        // The multiple-of-7 test comes first, so i = 679 (7 × 97) copies the exact title. Only
        // multiples of 97 that are not multiples of 7 get the lowercased title.
        if (i % 7 == 0)
            submitted = image->title();
        else if (i % 97 == 0)
            submitted = image->title().toLower();
        career->entryRecords.push_back(EntryModel::create({
            .id = QStringLiteral("ENT-%1").arg(i),
            .submittedTitle = submitted,
            .entryClassValue = QStringLiteral("Open Colour"),
            .statusValue = results.at(random.bounded(int(results.size()))),
            .imageTypeValue = QStringLiteral("PI"),
            .entryDate = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC),
            .image = image,
            .salon = salon,
        }));
        // entries holds non-owning pointers into entryRecords, which owns the records; back() is
        // the record just added.
        career->entries.append(career->entryRecords.back().get());
    }
    return career;
}

// The career is built before the timed loop, so only the EFIAP status evaluation is measured.
void BM_FiapStatus(benchmark::State &state)
{
    // A fixed default locale lets the engine see the same locale on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const std::unique_ptr<Career> career = makeCareer(state.range(0));
    for (auto _ : state) {
        FIAPStatus status = FIAPEngine::status(career->entries, FIAPDistinction::efiap);
        benchmark::DoNotOptimize(status);
    }
    // Reports throughput as entries per second, since each iteration processes range(0) entries.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FiapAudit(benchmark::State &state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const std::unique_ptr<Career> career = makeCareer(state.range(0));
    for (auto _ : state) {
        FIAPAudit audit = FIAPEngine::audit(career->entries);
        benchmark::DoNotOptimize(audit);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// Running status at 5,000 and at 50,000 entries shows how its time scales; the audit runs only at
// 50,000.
BENCHMARK(BM_FiapStatus)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiapAudit)->Arg(50000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
