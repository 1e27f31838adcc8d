// The FIAP card and application workflow at realistic sizes: the card's figures over 50,000
// entries beside the two engine calls they are made of, and the evidence review and dossier
// readiness over 1,500 qualifying records in 300 works.

#include <benchmark/benchmark.h>

#include <QDate>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "RecordsInMemory.h"
#include "engines/FIAPEngine.h"
#include "platform/UserDefaults.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceReview.h"
#include "workspaces/distinctions/fiap/FIAPApplicationStoredChoices.h"
#include "workspaces/distinctions/fiap/FIAPDossierStep.h"
#include "workspaces/distinctions/fiap/FIAPProgressCardModel.h"

namespace {

using Career = RecordsInMemory;

// entryCount entries of `works` images in salons over 40 countries; `acceptedOnly` makes every
// result an acceptance with a 2025 reference, so each counts.
std::unique_ptr<Career> makeCareer(qsizetype entryCount, qsizetype works, bool acceptedOnly)
{
    // The career owns its images, salons and entry records. career->entries lists raw pointers to
    // the entry records, appended in creation order.
    auto career = std::make_unique<Career>();
    // A fixed seed makes the non-accepted careers the same on every run.
    QRandomGenerator random(20260101);
    const qsizetype salonCount = 800;
    for (qsizetype i = 0; i < works; ++i) {
        // Titles alternate by parity between two words, and the even ones start with a non-ASCII
        // letter. Image 3, for example, is "Morning Light 3".
        career->images.push_back(ImageModel::create({.id = QStringLiteral("IMG-%1").arg(i),
                                                     .title = QStringLiteral("%1 Light %2").arg(i % 2 ? u"Morning" : u"\u00C9vening").arg(i)}));
    }
    // Salon i is in country i % 12.
    const QStringList countries{QStringLiteral("Wales"), QStringLiteral("France"), QStringLiteral("Spain"),
                                QStringLiteral("Italy"), QStringLiteral("Serbia"), QStringLiteral("India"),
                                QStringLiteral("China"), QStringLiteral("Brazil"), QStringLiteral("Austria"),
                                QStringLiteral("Germany"), QStringLiteral("Poland"), QStringLiteral("Greece")};
    for (qsizetype i = 0; i < salonCount; ++i) {
        // With acceptedOnly every salon is in 2025; otherwise years cycle from 2015 to 2028, so
        // salon 15 is in 2016. Days run only to 28, so every month gives a valid date. Without
        // acceptedOnly, every tenth salon lacks FIAP patronage.
        const int year = acceptedOnly ? 2025 : 2015 + int(i % 14);
        career->salons.push_back(SalonModel::create({
            .id = QStringLiteral("SAL-%1").arg(i),
            .name = QStringLiteral("Salon %1 of %2").arg(i).arg(year),
            .countryValue = countries.at(i % countries.size()),
            .closingDate = QDateTime(QDate(year, 1 + int(i % 12), 1 + int(i % 28)), QTime(12, 0), Qt::UTC),
            .hasFIAPPatronage = acceptedOnly || i % 10 != 0,
            .fiapReference = QStringLiteral("%1/%2").arg(year).arg(i),
        }));
    }
    // "Acceptance" is listed twice, so random draws pick it with weight 2 in 6.
    const QStringList results{QStringLiteral("Acceptance"), QStringLiteral("Acceptance"), QStringLiteral("Rejected"),
                              QStringLiteral("FIAP Gold Medal"), QStringLiteral("FIAP Ribbon"), QStringLiteral("Pending")};
    // With acceptedOnly the choice is deterministic: every ninth entry is a ribbon, and entry i
    // uses image i % works and salon i % salonCount. With 1,500 entries and 300 works, each work
    // gets 5 entries, salons 0 to 699 get two entries and the rest get one.
    for (qsizetype i = 0; i < entryCount; ++i) {
        career->entryRecords.push_back(EntryModel::create({
            .id = QStringLiteral("ENT-%1").arg(i),
            .entryClassValue = QStringLiteral("Open Colour"),
            .statusValue = acceptedOnly ? (i % 9 == 0 ? QStringLiteral("FIAP Ribbon") : QStringLiteral("Acceptance"))
                                        : results.at(random.bounded(int(results.size()))),
            .imageTypeValue = QStringLiteral("PI"),
            .entryDate = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC),
            .image = career->images.at(acceptedOnly ? i % works : random.bounded(int(works))).get(),
            .salon = career->salons.at(acceptedOnly ? i % salonCount : random.bounded(int(salonCount))).get(),
        }));
        career->entries.append(career->entryRecords.back().get());
    }
    return career;
}

void BM_FIAPCardEngineCalls(benchmark::State &state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // The works are entries / 20, so 50,000 entries spread over 2,500 images.
    const std::unique_ptr<Career> career = makeCareer(state.range(0), state.range(0) / 20, false);
    for (auto _ : state) {
        FIAPStatus status = FIAPEngine::status(career->entries, FIAPDistinction::nfiap);
        FIAPAudit audit = FIAPEngine::audit(career->entries);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(audit);
    }
}

void BM_FIAPCardModel(benchmark::State &state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const std::unique_ptr<Career> career = makeCareer(state.range(0), state.range(0) / 20, false);
    // The temporary folder holds the defaults file and is removed when the benchmark returns.
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.conf")));
    AppNavigationState navigation;
    // The card is built once, and `now` is fixed before the loop. Each iteration times only
    // figures() on the same input.
    const FIAPProgressCardModel card(career->entries, {}, navigation, defaults);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto _ : state) {
        FIAPProgressCardFigures figures = card.figures(now);
        benchmark::DoNotOptimize(figures);
    }
}

// The evidence step and the dossier step's readiness as they are drawn: the works, the selected
// works with their representatives, the figures and whether the dossier can be generated.
void BM_FIAPEvidenceAndReadiness(benchmark::State &state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // 1,500 accepted entries over 300 works, all with 2025 references, so every record qualifies.
    const std::unique_ptr<Career> career = makeCareer(1500, 300, true);
    const FIAPStatus status = FIAPEngine::status(career->entries, FIAPDistinction::nfiap);
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.conf")));
    QStringList chosen;
    // The chosen works are images 0, 7, 14, 21 and 28.
    for (qsizetype i = 0; i < 5; ++i)
        chosen.append(career->images.at(i * 7)->id());
    FIAPApplicationEvidenceReview review(FIAPDistinction::nfiap, status, chosen, defaults);
    review.storeRepresentativeChoices();
    const FIAPDossierStep step(review, defaults);
    // The counter is set once, before the loop, from the review's qualifying records.
    state.counters["qualifying"] = double(review.qualifyingRecords().size());
    for (auto _ : state) {
        QList<FIAPApplicationEvidenceWork> works = review.evidenceWorks();
        QList<FIAPApplicationEvidenceReview::Tile> tiles = review.pageCTiles();
        QList<FIAPDossierSubmissionRepresentative> representatives = review.submissionRepresentatives();
        bool ready = step.canGenerateDossier(true);
        benchmark::DoNotOptimize(works);
        benchmark::DoNotOptimize(tiles);
        benchmark::DoNotOptimize(representatives);
        benchmark::DoNotOptimize(ready);
    }
}

} // namespace

// Arg(50000) becomes state.range(0) in both card benchmarks.
BENCHMARK(BM_FIAPCardEngineCalls)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FIAPCardModel)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FIAPEvidenceAndReadiness)->Unit(benchmark::kMillisecond);

// Uses the library's plain main with no Qt application object, which is why each benchmark sets
// the default locale itself.
BENCHMARK_MAIN();
