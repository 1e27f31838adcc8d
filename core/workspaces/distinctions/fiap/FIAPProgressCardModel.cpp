/*
 * Reads the three stored FIAP settings on each call and passes them, with the entries, to the FIAP
 * engine to build every text and number the progress card shows. figures() is the main path. It
 * resolves the awarded and target distinctions and takes the status and audit either from a
 * caller's evaluation or from one engine run. It then derives the earliest application date and
 * fills the texts, metrics and optional work and counts rows from those values. status() and
 * audit() each run the engine separately, so calling both costs two runs where figures() costs
 * one.
 */
#include "workspaces/distinctions/fiap/FIAPProgressCardModel.h"

#include <utility>

#include "engines/FIAPEngine.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/distinctions/shared/BritishDateFormatter.h"
#include "workspaces/distinctions/shared/DistinctionsSummary.h"

// Only stores the arguments; navigation and defaults are held by reference and must outlive the
// model, and no setting is read here.
FIAPProgressCardModel::FIAPProgressCardModel(QList<EntryModel *> entries, PresentPreflight presentPreflight,
                                             AppNavigationState &navigation, const UserDefaults &defaults)
    : m_entries(std::move(entries)), m_presentPreflight(std::move(presentPreflight)), m_navigation(navigation),
      m_defaults(defaults)
{
}

QString FIAPProgressCardModel::awardedFIAPDistinctionRawValue() const
{
    return PhotographerSettings::awardedFIAPDistinction.read(m_defaults);
}

double FIAPProgressCardModel::awardedFIAPDateInterval() const
{
    // Reads the raw number directly with a 0.0 default, so a value that was never written and a
    // stored 0 look the same.
    return m_defaults.number(PhotographerSettings::awardedFIAPDate.name(), 0.0);
}

QString FIAPProgressCardModel::firstFIAPApplicationTargetRawValue() const
{
    return PhotographerSettings::firstFIAPApplicationTarget.read(m_defaults);
}

std::optional<FIAPDistinction> FIAPProgressCardModel::targetDistinction() const
{
    // Both texts are read afresh on each call, so a changed setting shows on the next call without
    // rebuilding the model.
    return fiapTargetDistinction(awardedFIAPDistinctionRawValue(), firstFIAPApplicationTargetRawValue());
}

FIAPStatus FIAPProgressCardModel::status() const
{
    return FIAPEngine::status(m_entries, targetDistinction());
}

FIAPAudit FIAPProgressCardModel::audit() const
{
    return FIAPEngine::audit(m_entries);
}

void FIAPProgressCardModel::openImage(const QString &imageID) const
{
    m_navigation.openImage(imageID);
}

std::optional<QDateTime> FIAPProgressCardModel::awardedFIAPDate() const
{
    return PhotographerSettings::awardedFIAPDate.read(m_defaults);
}

namespace {

// Appends "s" for every count except 1; for example plural(2, "qualifying application photograph")
// gives "2 qualifying application photographs", and a count of 0 is also plural.
QString plural(qint64 count, const QString &word)
{
    return QString::number(count) + QLatin1Char(' ') + word + (count == 1 ? QString() : QStringLiteral("s"));
}

// The checks run in priority order and the first one that holds wins: no target, no configured
// progress, unmet numbers, too few application works, missing diploma date, waiting period, then
// eligible. For example, a target met with 3 of 5 works gives "Need 2 qualifying application
// photographs".
QString applicationStatusText(const FIAPProgressCardFigures &f, const QDateTime &now)
{
    if (!f.targetDistinction)
        return QStringLiteral("Maximum recorded FIAP level");
    if (!f.targetProgress)
        return QStringLiteral("Numerical requirements not configured");
    if (!f.targetProgress->isAchieved())
        return f.targetProgress->progressText();
    if (const std::optional<FIAPApplicationWorkProgress> &work = f.status.applicationWorkProgress;
        work && work->qualifyingWorks < work->requirement.requiredWorks) {
        return QStringLiteral("Need ")
            + plural(work->requirement.requiredWorks - work->qualifyingWorks, QStringLiteral("qualifying application photograph"));
    }
    // Both date checks apply only when an award is recorded; with none recorded, a met target is
    // reported as eligible at once.
    if (f.isDistinctionRecorded && !f.awardDate)
        return QStringLiteral("Diploma date required");
    if (f.isDistinctionRecorded && f.earliestApplicationDate && now < *f.earliestApplicationDate)
        return QStringLiteral("Requirements met \u2014 waiting period not complete");
    // The dereference is sound because the first check has already returned when there is no
    // target.
    return QStringLiteral("Eligible to apply for ") + shortCode(*f.targetDistinction);
}

QList<FIAPDashboardMetric> metrics(const FIAPProgressCardFigures &f)
{
    // With the target's progress, each meter has a required value; without it, the meters show
    // plain totals from the status and no requirement.
    if (const std::optional<FIAPRequirementProgress> &progress = f.targetProgress) {
        const FIAPRequirement &requirement = progress->requirement;
        // The first meter counts awards or acceptances, depending on the requirement's result
        // metric.
        const bool awards = requirement.resultMetric == FIAPRequirementResultMetric::awards;
        return {{awards ? QStringLiteral("Awards") : QStringLiteral("Acceptances"), progress->results, requirement.requiredResults},
                {QStringLiteral("Countries"), progress->countries, requirement.requiredCountries},
                {QStringLiteral("Works"), progress->works, requirement.requiredWorks}};
    }
    // Without a target, the acceptance count is the number of eligible status records.
    return {{QStringLiteral("Acceptances"), f.status.records.size(), std::nullopt},
            {QStringLiteral("Countries"), f.status.countryCount(), std::nullopt},
            {QStringLiteral("Works"), f.status.workCount(), std::nullopt}};
}

} // namespace

FIAPProgressCardFigures FIAPProgressCardModel::figures(const QDateTime &now, const FIAPTargetEvaluation *evaluated) const
{
    FIAPProgressCardFigures f;
    // A stored text that parses to no distinction reads as none, so isDistinctionRecorded is false
    // for it.
    const std::optional<FIAPDistinction> stored = fromRawValue<FIAPDistinction>(awardedFIAPDistinctionRawValue());
    f.awardedDistinction = stored.value_or(FIAPDistinction::none);
    f.isDistinctionRecorded = f.awardedDistinction != FIAPDistinction::none;
    f.awardDate = awardedFIAPDate();
    f.targetDistinction = fiapTargetDistinction(awardedFIAPDistinctionRawValue(), firstFIAPApplicationTargetRawValue());
    // A caller's evaluation is reused only when it was made for the same target (both absent
    // counts as the same); otherwise the engine runs here once for status and audit together.
    if (evaluated && evaluated->target == f.targetDistinction) {
        f.status = evaluated->evaluated.status;
        f.audit = evaluated->evaluated.audit;
    } else {
        FIAPStatusAndAudit own = FIAPEngine::statusAndAudit(m_entries, f.targetDistinction);
        f.status = std::move(own.status);
        f.audit = std::move(own.audit);
    }
    // Without a target, the status's progress is ignored, so the status text reports the maximum
    // level rather than progress.
    if (f.targetDistinction)
        f.targetProgress = f.status.targetProgress;
    // An award date with no recorded distinction gives no earliest application date.
    if (f.isDistinctionRecorded && f.awardDate)
        f.earliestApplicationDate = fiapEarliestApplicationDate(*f.awardDate);

    const BritishDateFormatter &dates = abbreviatedDateFormatter();
    f.awardedDistinctionText = f.isDistinctionRecorded ? rawValue(f.awardedDistinction) : QStringLiteral("None recorded");
    if (f.isDistinctionRecorded) {
        f.awardedDistinctionDetailText = f.awardDate ? QStringLiteral("Diploma: ") + dates.string(*f.awardDate)
                                                     : QStringLiteral("Diploma date: Not recorded");
    }
    f.awardButtonTitle = f.isDistinctionRecorded ? QStringLiteral("Edit\u2026") : QStringLiteral("Record FIAP Award\u2026");
    // Must come after the fields it reads (targetProgress, status, awardDate and
    // earliestApplicationDate) have been set above.
    f.applicationStatusText = applicationStatusText(f, now);
    // The detail is set only while the waiting period runs; for example, an award eight months ago
    // gives "Eligible from " and the date four months ahead.
    if (f.isDistinctionRecorded && f.awardDate && f.earliestApplicationDate && now < *f.earliestApplicationDate)
        f.applicationStatusDetailText = QStringLiteral("Eligible from ") + dates.string(*f.earliestApplicationDate);
    f.nextTargetText = f.targetDistinction ? rawValue(*f.targetDistinction) : QStringLiteral("Maximum recorded level");
    if (f.isDistinctionRecorded && f.targetDistinction) {
        f.nextTargetDetailText = f.earliestApplicationDate
            ? QStringLiteral("Earliest: ") + dates.string(*f.earliestApplicationDate)
            : QStringLiteral("Diploma date required");
    }
    // Runs after targetProgress is settled, because the metrics choose their layout from it.
    f.metrics = metrics(f);

    if (const std::optional<FIAPApplicationWorkProgress> &work = f.status.applicationWorkProgress) {
        FIAPProgressCardFigures::WorkRow row;
        row.title = shortCode(work->requirement.target) + QStringLiteral(" submission photographs");
        row.summary = work->requirement.summaryText();
        // For example, 5 qualifying works of 5 required is reached and gets a check mark; 4 of 5
        // is not reached.
        row.isReached = work->qualifyingWorks >= work->requirement.requiredWorks;
        row.availableText = QString::number(work->qualifyingWorks) + QStringLiteral(" qualifying works available")
            + (row.isReached ? QStringLiteral(" \u2713") : QString());
        f.workRow = row;
    }
    const qint64 capped = f.status.cappedResultCount();
    // The row appears when records were capped or when the recorded and eligible counts differ;
    // for example, 12 recorded, 10 eligible and 0 capped shows the row without the excluded line.
    if (capped > 0 || f.status.recordedRecords.size() != f.status.records.size()) {
        FIAPProgressCardFigures::CountsRow row;
        row.recordedText = QString::number(f.status.recordedRecords.size()) + QStringLiteral(" recorded acceptances");
        row.eligibleText = QString::number(f.status.records.size()) + QStringLiteral(" application eligible");
        if (capped >= 1)
            row.excludedText = QString::number(capped) + QStringLiteral(" excluded by FIAP application rules");
        f.countsRow = row;
    }
    return f;
}
