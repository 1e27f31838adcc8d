// Time to validate, patch and write a FIAP dossier with the largest Page C the official form takes.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchmarkMain.h"
#include "documents/FIAPDossierGenerator.h"
#include "models/EntryModel.h"
#include "models/SalonModel.h"

namespace {

// The snapshot is built once, outside the timed loop, so only `FIAPDossierGenerator::generate` is
// timed. Each iteration writes to the same `output` path in the temporary folder.
void generateDossierWith1500Records(benchmark::State &state)
{
    std::vector<std::shared_ptr<SalonModel>> salons;
    std::vector<std::shared_ptr<EntryModel>> entries;
    // The salons and entries are kept in the two vectors so that the raw pointers taken with
    // `get()` stay valid while the benchmark runs. For example, result 7 gives country "Germany"
    // (7 is odd), status "FIAP Ribbon" (7 % 7 == 0), "Salon 7" and reference "2025/107".
    auto record = [&](int work, int result) {
        const QString country = result % 2 ? QStringLiteral("Germany") : QStringLiteral("Wales");
        auto salon = SalonModel::create({.id = QStringLiteral("S%1").arg(result), .name = QStringLiteral("Salon %1").arg(result % 400),
                                         .countryValue = country, .hasFIAPPatronage = true,
                                         .fiapReference = QStringLiteral("2025/%1").arg(result % 900 + 100)});
        auto entry = EntryModel::create({.id = QStringLiteral("E%1").arg(result), .entryClassValue = QStringLiteral("Nature"),
                                         .statusValue = result % 7 ? QStringLiteral("Acceptance") : QStringLiteral("FIAP Ribbon"),
                                         .imageTypeValue = QStringLiteral("PI"), .entryDate = QDateTime::currentDateTimeUtc(),
                                         .salon = salon.get()});
        FIAPResultRecord r;
        r.entry = entry.get();
        r.imageID = QStringLiteral("IMG-%1").arg(work);
        r.imageTitle = QStringLiteral("Work number %1").arg(work);
        r.country = Country(country);
        r.patronageReference = salon->fiapReference();
        salons.push_back(salon);
        entries.push_back(entry);
        return r;
    };

    FIAPDossierSnapshot snapshot;
    snapshot.targetDistinction = FIAPDistinction::efiapGold;
    snapshot.applicant = {.surname = QStringLiteral("Doe"), .givenNames = QStringLiteral("Ana"),
                          .dateOfBirth = QStringLiteral("01/02/1980"), .nationality = QStringLiteral("British"),
                          .federation = QStringLiteral("Alliance"), .address1 = QStringLiteral("1 High Street"),
                          .city = QStringLiteral("York"), .postcode = QStringLiteral("YO1 1AA"),
                          .email = QStringLiteral("ana@example.org"), .fiapLifeCardNumber = QStringLiteral("1"),
                          .fiapProfileNumber = QStringLiteral("2"), .fiapApplicationCountry = QStringLiteral("Wales"),
                          .fiapFormSex = FIAPFormSex::female};
    // Work is result % 150, so each of the 150 works appears in 10 results. Countries alternate
    // between Germany and Wales. The progress below states these same counts: 1500 results, 2
    // countries, 150 works.
    for (int result = 0; result < 1500; ++result)
        snapshot.evidenceRecords.append(record(result % 150, result));
    for (int work = 0; work < 5; ++work) {
        FIAPApplicationEligibleWork eligible;
        eligible.imageID = QStringLiteral("IMG-%1").arg(work);
        eligible.imageTitle = QStringLiteral("Work number %1").arg(work);
        snapshot.selectedSubmissionWorks.append(eligible);
        // For results 0 to 149 the work number equals the result, so evidence record `work` has
        // image ID "IMG-<work>". Each representative is therefore paired with a record of its own
        // selected work.
        snapshot.submissionRepresentatives.append({eligible.imageID, snapshot.evidenceRecords.at(work)});
    }
    FIAPRequirementProgress progress;
    progress.results = 1500;
    progress.countries = 2;
    progress.works = 150;
    snapshot.targetProgress = progress;
    snapshot.generationDate = QDateTime::currentDateTime();

    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("dossier.xlsx"));
    for (auto _ : state) {
        const FIAPDossierGenerationResult result = FIAPDossierGenerator::generate(snapshot, output);
        // Keeping `pageCRowCount` in use keeps the compiler from dropping the generation as unused
        // work.
        benchmark::DoNotOptimize(result.pageCRowCount);
    }
}

} // namespace

BENCHMARK(generateDossierWith1500Records)->Unit(benchmark::kMillisecond);

// Rows are fitted to their texts in measured fonts, which needs the GUI application.
int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
