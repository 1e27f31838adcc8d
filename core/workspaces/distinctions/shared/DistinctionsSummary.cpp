/*
 * Builds the Distinctions summary from every record: each federation's engine runs once over the
 * entries and its result becomes the sidebar's status and figure texts. One pass over the entries
 * then counts the Career Overview figures and collects the accepting salons, and a second pass
 * over those salons counts their distinct countries. The FIAP target comes from the two stored
 * settings first, and its evaluation is kept behind a shared pointer.
 */
#include "workspaces/distinctions/shared/DistinctionsSummary.h"

#include <QSet>

#include "documents/FIAPDossierSupport.h"
#include "engines/BPEEngine.h"
#include "engines/FIAPEngine.h"
#include "engines/GPUEngine.h"
#include "engines/IAAPEngine.h"
#include "engines/PSAEngine.h"
#include "engines/UKICPGEngine.h"
#include "models/EntryModel.h"
#include "models/SalonCountryReader.h"
#include "models/SalonModel.h"
#include "workspaces/distinctions/shared/EntryFigures.h"

namespace {

// The star level in words: its raw value joined with the noun " Star" through countedText.
QString psaStarWords(PSAStarLevel level)
{
    return countedText(rawValue(level), QStringLiteral(" Star"));
}

} // namespace

std::optional<FIAPDistinction> fiapTargetDistinction(const QString &awardedRawValue, const QString &firstTargetRawValue)
{
    // An unreadable awarded text is treated as FIAPDistinction::none.
    const FIAPDistinction awarded = fromRawValue<FIAPDistinction>(awardedRawValue).value_or(FIAPDistinction::none);
    // Any first target other than exactly AFIAP, an unreadable text included, starts from NFIAP.
    const FIAPDistinction firstTarget = fromRawValue<FIAPDistinction>(firstTargetRawValue) == FIAPDistinction::afiap
        ? FIAPDistinction::afiap
        : FIAPDistinction::nfiap;
    return nextApplicationTarget(awarded, firstTarget);
}

QString fiapHonourText(const QString &awardedRawValue)
{
    const std::optional<FIAPDistinction> awarded = fromRawValue<FIAPDistinction>(awardedRawValue);
    // An unreadable text and an explicit none both give "None yet".
    if (!awarded || *awarded == FIAPDistinction::none)
        return QStringLiteral("None yet");
    return shortCode(*awarded);
}

DistinctionsSummary DistinctionsSummary::make(const DistinctionsSummaryInput &input)
{
    DistinctionsSummary summary;
    const QList<EntryModel *> &entries = input.entries;

    // FIAP: the awarded distinction and the progress towards the next target.
    const std::optional<FIAPDistinction> target =
        fiapTargetDistinction(input.awardedFIAPDistinctionRawValue, input.firstFIAPApplicationTargetRawValue);
    // statusAndAudit runs even without a target; its targetProgress is read below only when the
    // target and the progress are both present.
    auto evaluation = std::make_shared<FIAPTargetEvaluation>(
        FIAPTargetEvaluation{.target = target, .evaluated = FIAPEngine::statusAndAudit(entries, target)});
    summary.fiapEvaluation = evaluation;
    const FIAPStatus &fiap = evaluation->evaluated.status;
    const QString fiapHonour = fiapHonourText(input.awardedFIAPDistinctionRawValue);
    summary.statusTexts.insert(DistinctionsSection::fiap, fiapHonour);
    // For example 7 results of 15 required awards read "7 / 15 awards"; without them the figure is
    // the count of FIAP records, still labelled acceptances.
    if (target && fiap.targetProgress) {
        const FIAPRequirementProgress &progress = *fiap.targetProgress;
        const QString metric = progress.requirement.resultMetric == FIAPRequirementResultMetric::awards
            ? QStringLiteral("awards")
            : QStringLiteral("acceptances");
        summary.figureTexts.insert(DistinctionsSection::fiap, QStringLiteral("%1 / %2 %3")
                                                                  .arg(progress.results)
                                                                  .arg(progress.requirement.requiredResults)
                                                                  .arg(metric));
    } else {
        summary.figureTexts.insert(DistinctionsSection::fiap, QString::number(fiap.records.size()) + QStringLiteral(" acceptances"));
    }

    // PSA: the paths with a star, and the PID colour and monochrome acceptances.
    const PSAPathStatusSummary psa = PSAEngine::pathStatuses(entries);
    qint64 starredPaths = 0;
    qint64 pidColour = 0;
    qint64 pidMonochrome = 0;
    QStringList psaLines;
    // The PIDC and PIDM counts are taken before the star test, so they are reported even for paths
    // without a star; only starred paths add a line and a count.
    for (const PSAStarPathStatus &status : psa.statuses) {
        if (status.path == PSAStarPath::pidColour)
            pidColour = status.acceptances;
        if (status.path == PSAStarPath::pidMonochrome)
            pidMonochrome = status.acceptances;
        if (status.currentStar == PSAStarLevel::none)
            continue;
        ++starredPaths;
        psaLines << displayName(status.path) + QStringLiteral(" — ") + psaStarWords(status.currentStar);
    }
    summary.statusTexts.insert(DistinctionsSection::psa, starredPaths == 0
                                                             ? QStringLiteral("No Stars")
                                                             : countedText(starredPaths, QStringLiteral(" Star path")));
    summary.figureTexts.insert(DistinctionsSection::psa,
                               QStringLiteral("PIDC %1 · PIDM %2").arg(pidColour).arg(pidMonochrome));

    const IAAPStatus iaap = IAAPEngine::status(entries);
    summary.statusTexts.insert(DistinctionsSection::iaap, rawValue(iaap.currentLevel));
    summary.figureTexts.insert(DistinctionsSection::iaap, QString::number(iaap.totalPoints) + QStringLiteral(" pts"));

    const GPUStatus gpu = GPUEngine::status(entries);
    summary.statusTexts.insert(DistinctionsSection::gpu, rawValue(gpu.currentLevel));
    summary.figureTexts.insert(DistinctionsSection::gpu, QString::number(gpu.totalPoints) + QStringLiteral(" pts"));

    const BPEStatus bpe = BPEEngine::status(entries);
    summary.statusTexts.insert(DistinctionsSection::bpe, rawValue(bpe.currentLevel));
    summary.figureTexts.insert(DistinctionsSection::bpe, QString::number(bpe.careerPoints) + QStringLiteral(" pts"));

    const UKICPGStatus ukicpg = UKICPGEngine::status(entries);
    summary.statusTexts.insert(DistinctionsSection::ukicpg, rawValue(ukicpg.currentLevel));
    summary.figureTexts.insert(DistinctionsSection::ukicpg,
                               QString::number(ukicpg.totalAcceptances) + QStringLiteral(" acceptances"));

    // Career Overview over the whole store.
    summary.masterImages = input.imageCount;
    summary.salons = input.salons.size();
    summary.entries = entries.size();
    // The countries of the salons with an accepted entry: each salon's country is worked out once,
    // not once for each of its entries.
    QSet<const SalonModel *> acceptingSalons;
    // An entry with no known status or a pending one counts nowhere; a rejection counts as judged
    // only; every other status is an acceptance, and any but plain acceptance is an award as well.
    for (const EntryModel *entry : entries) {
        const std::optional<EntryStatus> status = knownStatus(*entry);
        if (!status || *status == EntryStatus::pending)
            continue;
        ++summary.judged;
        if (*status == EntryStatus::rejected)
            continue;
        ++summary.acceptances;
        if (*status != EntryStatus::acceptance)
            ++summary.awards;
        // Entries without a salon still count as acceptances but add no country; the set keeps
        // each salon once, while salons above counts every salon in the store.
        if (const SalonModel *salon = entry->salon())
            acceptingSalons.insert(salon);
    }
    QSet<QString> countries;
    SalonCountryReader salonCountries;
    // Country texts are compared in Unicode normalization form C, so one name composed two ways
    // counts once; a salon whose country cannot be read adds nothing.
    for (const SalonModel *salon : std::as_const(acceptingSalons)) {
        if (const std::optional<Country> &country = salonCountries.country(*salon))
            countries.insert(country->rawValue().normalized(QString::NormalizationForm_C));
    }
    summary.countries = countries.size();
    // For example 20 acceptances of 30 judged give 0.667; no judged entry gives 0 instead of
    // dividing by zero.
    summary.successRate = summary.judged == 0 ? 0.0 : double(summary.acceptances) / double(summary.judged);
    summary.successRateText = percentageText(summary.successRate);

    // FIAP's line reuses its status text; PSA shows "No Stars yet" when no path has a star, where
    // its status text reads "No Stars".
    summary.honours = {
        {QStringLiteral("FIAP"), {fiapHonour}},
        {QStringLiteral("PSA"), psaLines.isEmpty() ? QStringList{QStringLiteral("No Stars yet")} : psaLines},
        {QStringLiteral("IAAP"), {rawValue(iaap.currentLevel)}},
        {QStringLiteral("GPU"), {rawValue(gpu.currentLevel)}},
        {QStringLiteral("BPE"), {rawValue(bpe.currentLevel)}},
        {QStringLiteral("UKICPG"), {rawValue(ukicpg.currentLevel)}},
    };
    return summary;
}
