/*
 * Builds the application preflight checks from the photographer's stored settings and the
 * presentation's status, audit and dates. make snapshots everything once, so later checks see no
 * settings changes. The applicant, eligibility and evidence lists are built independently.
 * blockerCount then totals their blockers, and that total drives summaryHeadline and
 * summarySentence. Only blocker checks count, so warnings such as validation items never stop an
 * application from reading as complete.
 */
#include "workspaces/distinctions/fiap/FIAPApplicationPreflightBuilder.h"

#include <algorithm>

#include "engines/FIAPEngine.h"
#include "engines/FIAPRequirement.h"
#include "platform/TextServices.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "workspaces/distinctions/shared/BritishDateFormatter.h"

namespace {

QString countWord(qint64 count, const QString &word, const QString &singular, const QString &pluralEnding)
{
    // E.g. countWord(1, " countr", "y", "ies") gives "1 country" and countWord(3, ...) gives "3
    // countries"; zero takes the plural ending.
    return QString::number(count) + word + (count == 1 ? singular : pluralEnding);
}

QString resultNoun(FIAPRequirementResultMetric metric)
{
    return metric == FIAPRequirementResultMetric::awards ? QStringLiteral("award") : QStringLiteral("acceptance");
}

} // namespace

FIAPFormSex fiapFormSexFromStoredText(const QString &text)
{
    // The match is exact and case-sensitive, so "male", an empty text or any other value reads as
    // not specified and fails the form-sex check.
    if (text == QStringLiteral("Male"))
        return FIAPFormSex::male;
    if (text == QStringLiteral("Female"))
        return FIAPFormSex::female;
    return FIAPFormSex::notSpecified;
}

FIAPApplicationPreflightBuilder FIAPApplicationPreflightBuilder::make(const UserDefaults &defaults,
                                                                      const FIAPApplicationPreflightPresentation &presentation)
{
    namespace P = PhotographerSettings;
    FIAPApplicationPreflightBuilder b;
    // Each setting is read once here; a builder must be made again to see later edits.
    b.fullName = P::fullName.read(defaults);
    b.surname = P::surname.read(defaults);
    b.givenNames = P::givenNames.read(defaults);
    b.dateOfBirth = P::dateOfBirth.read(defaults);
    b.nationality = P::nationality.read(defaults);
    b.federation = P::federation.read(defaults);
    b.address1 = P::address1.read(defaults);
    b.city = P::city.read(defaults);
    b.postcode = P::postcode.read(defaults);
    b.country = P::country.read(defaults);
    b.email = P::email.read(defaults);
    b.fiapLifeCardNumber = P::fiapLifeCardNumber.read(defaults);
    b.fiapProfileNumber = P::fiapProfileNumber.read(defaults);
    b.fiapFormSex = fiapFormSexFromStoredText(P::fiapFormSex.read(defaults));
    b.fiapApplicationCountry = P::fiapApplicationCountry.read(defaults);
    b.status = presentation.status;
    b.audit = presentation.audit;
    b.awardedDistinction = presentation.awardedDistinction;
    b.awardedDate = presentation.awardedDate;
    b.targetDistinction = presentation.targetDistinction;
    b.earliestApplicationDate = presentation.earliestApplicationDate;
    return b;
}

FIAPPreflightCheck FIAPApplicationPreflightBuilder::textCheck(const QString &label, const QString &value)
{
    // A whitespace-only value counts as missing, just like an empty one.
    return flagCheck(label, !TextServices::trimmed(value).isEmpty());
}

FIAPPreflightCheck FIAPApplicationPreflightBuilder::flagCheck(const QString &label, bool isRecorded)
{
    // The label gains " recorded" as a pass or " missing" as a blocker, e.g. "Surname missing".
    return isRecorded ? FIAPPreflightCheck::make(label + QStringLiteral(" recorded"), FIAPPreflightCheckStatus::pass)
                      : FIAPPreflightCheck::make(label + QStringLiteral(" missing"), FIAPPreflightCheckStatus::blocker);
}

FIAPPreflightCheck FIAPApplicationPreflightBuilder::applicationCountryCheck() const
{
    // The stages run in order and the first failure wins: an empty country, then a name that
    // cannot be mapped unambiguously, then one without a UN M49 code. So a name with no code only
    // reaches the third message once it is unambiguous.
    const QString text = TextServices::trimmed(fiapApplicationCountry);
    if (text.isEmpty())
        return FIAPPreflightCheck::make(QStringLiteral("FIAP application country missing"), FIAPPreflightCheckStatus::blocker);
    if (!FIAPDossierGenerator::unambiguousCountryName(text)) {
        return FIAPPreflightCheck::make(
            QStringLiteral("FIAP application country cannot be mapped safely"), FIAPPreflightCheckStatus::blocker,
            QStringLiteral("Choose the explicit FIAP federation country, such as England, Scotland, Wales or Northern Ireland."));
    }
    if (!FIAPDossierGenerator::officialCountryCode(text)) {
        return FIAPPreflightCheck::make(QStringLiteral("FIAP application country does not have a UN M49 code mapping"),
                                        FIAPPreflightCheckStatus::blocker);
    }
    return FIAPPreflightCheck::make(QStringLiteral("FIAP application country recorded"), FIAPPreflightCheckStatus::pass);
}

QList<FIAPPreflightCheck> FIAPApplicationPreflightBuilder::applicantChecks() const
{
    // One check per field in a fixed display order; the country field takes the three-stage check
    // rather than a plain text check.
    return {textCheck(QStringLiteral("Full name"), fullName),
            textCheck(QStringLiteral("Surname"), surname),
            textCheck(QStringLiteral("Given name(s)"), givenNames),
            flagCheck(QStringLiteral("FIAP form sex"), fiapFormSex != FIAPFormSex::notSpecified),
            applicationCountryCheck(),
            textCheck(QStringLiteral("Date of birth"), dateOfBirth),
            textCheck(QStringLiteral("Nationality"), nationality),
            textCheck(QStringLiteral("Recognised photographic federation"), federation),
            textCheck(QStringLiteral("Address line 1"), address1),
            textCheck(QStringLiteral("Town / City"), city),
            textCheck(QStringLiteral("Postcode"), postcode),
            textCheck(QStringLiteral("Country"), country),
            textCheck(QStringLiteral("Email address"), email),
            textCheck(QStringLiteral("FIAP Life Card number"), fiapLifeCardNumber),
            textCheck(QStringLiteral("FIAP Personal Profile / FP number"), fiapProfileNumber)};
}

QList<FIAPPreflightCheck> FIAPApplicationPreflightBuilder::eligibilityChecks(const QDateTime &now) const
{
    using Status = FIAPPreflightCheckStatus;
    QList<FIAPPreflightCheck> checks;
    // Without a target the list is that single blocker; without target progress it is the target's
    // pass plus a blocker. Both return early.
    if (!targetDistinction) {
        checks.append(FIAPPreflightCheck::make(QStringLiteral("No further FIAP Category A progression target is available"),
                                               Status::blocker));
        return checks;
    }
    checks.append(FIAPPreflightCheck::make(QStringLiteral("Application target: ") + rawValue(*targetDistinction), Status::pass));
    if (!status.targetProgress) {
        checks.append(FIAPPreflightCheck::make(shortCode(*targetDistinction) + QStringLiteral(" requirements are not configured"),
                                               Status::blocker));
        return checks;
    }
    const FIAPRequirementProgress &progress = *status.targetProgress;
    const FIAPRequirement &requirement = progress.requirement;
    const bool awards = requirement.resultMetric == FIAPRequirementResultMetric::awards;
    const QString sep = QStringLiteral(" \u2014 ");

    // A figure below its requirement becomes a blocker carrying the needed-count detail; a met
    // figure passes without detail.
    auto figure = [&checks](const QString &message, qint64 achieved, qint64 required, const QString &detail) {
        if (achieved < required)
            checks.append(FIAPPreflightCheck::make(message, FIAPPreflightCheckStatus::blocker, detail));
        else
            checks.append(FIAPPreflightCheck::make(message, FIAPPreflightCheckStatus::pass));
    };
    // The shortfall is clamped at zero. E.g. 7 of 10 acceptances give "7 qualifying acceptances —
    // 10 required" as a blocker with "3 acceptances needed".
    const qint64 results = std::max<qint64>(requirement.requiredResults - progress.results, 0);
    figure(QString::number(progress.results) + QStringLiteral(" qualifying ")
               + (awards ? QStringLiteral("awards") : QStringLiteral("acceptances")) + sep
               + QString::number(requirement.requiredResults) + QStringLiteral(" required"),
           progress.results, requirement.requiredResults,
           QString::number(results) + QLatin1Char(' ') + resultNoun(requirement.resultMetric)
               + (results == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" needed"));
    const qint64 countries = std::max<qint64>(requirement.requiredCountries - progress.countries, 0);
    figure(QString::number(progress.countries) + QStringLiteral(" countries") + sep
               + QString::number(requirement.requiredCountries) + QStringLiteral(" required"),
           progress.countries, requirement.requiredCountries,
           countWord(countries, QStringLiteral(" countr"), QStringLiteral("y"), QStringLiteral("ies")) + QStringLiteral(" needed"));
    const qint64 works = std::max<qint64>(requirement.requiredWorks - progress.works, 0);
    figure(QString::number(progress.works) + QStringLiteral(" works") + sep + QString::number(requirement.requiredWorks)
               + QStringLiteral(" required"),
           progress.works, requirement.requiredWorks,
           countWord(works, QStringLiteral(" work"), QString(), QStringLiteral("s")) + QStringLiteral(" needed"));

    // Missing submission-photograph progress is a blocker of its own, not a silent pass.
    if (const std::optional<FIAPApplicationWorkProgress> &work = status.applicationWorkProgress) {
        checks.append(FIAPPreflightCheck::make(
            QString::number(work->qualifyingWorks) + QStringLiteral(" qualifying submission photographs available") + sep
                + QString::number(work->requirement.requiredWorks) + QStringLiteral(" required"),
            work->qualifyingWorks < work->requirement.requiredWorks ? Status::blocker : Status::pass));
    } else {
        checks.append(FIAPPreflightCheck::make(QStringLiteral("Submission photograph requirements are not configured"),
                                               Status::blocker));
    }

    // A first application has no waiting rule, so the checks end here. A prior distinction without
    // a diploma date is a blocker. When no earliest application date is known, no waiting check is
    // added at all.
    if (awardedDistinction == FIAPDistinction::none)
        return checks;
    if (!awardedDate) {
        checks.append(FIAPPreflightCheck::make(QStringLiteral("Diploma date required to verify one-year rule"), Status::blocker));
        return checks;
    }
    if (!earliestApplicationDate)
        return checks;
    const QString earliest = longDateFormatter().string(*earliestApplicationDate);
    // Before the earliest date the wait is a blocker; from that moment on it passes, both showing
    // the date in long form.
    if (now < *earliestApplicationDate) {
        checks.append(FIAPPreflightCheck::make(QStringLiteral("Waiting period not complete"), Status::blocker,
                                               QStringLiteral("Minimum waiting period ends ") + earliest));
    } else {
        checks.append(FIAPPreflightCheck::make(QStringLiteral("One-year waiting period satisfied"), Status::pass,
                                               QStringLiteral("Earliest application: ") + earliest));
    }
    return checks;
}

QList<FIAPPreflightCheck> FIAPApplicationPreflightBuilder::evidenceChecks() const
{
    using Status = FIAPPreflightCheckStatus;
    QList<FIAPPreflightCheck> checks;
    // Counts every record in the status, not only the target's qualifying ones, so this can pass
    // while the target's figures still fall short.
    const qint64 records = status.records.size();
    checks.append(FIAPPreflightCheck::make(QString::number(records) + QStringLiteral(" FIAP-valid application records available"),
                                           records == 0 ? Status::blocker : Status::pass));
    // The dossier lists every qualifying record of the target on the official Page C, which has
    // a fixed number of rows: evidence beyond them is known now, not only when the dossier is
    // asked for.
    if (targetDistinction) {
        const qint64 evidence = FIAPEngine::qualifyingRecords(status.records, *targetDistinction).size();
        const qint64 limit = FIAPDossierGenerator::pageCEvidenceRowLimit;
        if (evidence > limit) {
            checks.append(FIAPPreflightCheck::make(
                QString::number(evidence) +
                    QStringLiteral(" Page C evidence records \u2014 the official Page C holds at most ") +
                    QString::number(limit),
                Status::blocker,
                countWord(evidence - limit, QStringLiteral(" record"), QString(), QStringLiteral("s")) +
                    QStringLiteral(" over the limit, so Velorine cannot generate the FIAP dossier")));
        }
    }
    // These three cases mirror the eligibility one-year branches: none passes, a dated prior
    // distinction passes, and an undated one blocks.
    if (awardedDistinction == FIAPDistinction::none) {
        checks.append(FIAPPreflightCheck::make(
            QStringLiteral("No prior FIAP distinction is required for the selected first application target"), Status::pass));
    } else if (awardedDate) {
        checks.append(FIAPPreflightCheck::make(QStringLiteral("Prior awarded FIAP distinction and diploma date recorded"),
                                               Status::pass));
    } else {
        checks.append(FIAPPreflightCheck::make(
            QStringLiteral("Prior awarded FIAP distinction is recorded, but the diploma date is missing"), Status::blocker));
    }
    const qint64 messages = audit.validationMessages.size();
    // Validation items only add a warning. They never count towards blockerCount.
    if (messages > 0) {
        checks.append(FIAPPreflightCheck::make(
            countWord(messages, QStringLiteral(" FIAP validation item"), QString(), QStringLiteral("s"))
                + QStringLiteral(" should be reviewed"),
            Status::warning, QStringLiteral("These records remain visible in the FIAP Records validation list.")));
    }
    return checks;
}

qint64 FIAPApplicationPreflightBuilder::blockerCount(const QList<FIAPPreflightCheck> &applicant,
                                                     const QList<FIAPPreflightCheck> &eligibility,
                                                     const QList<FIAPPreflightCheck> &evidence)
{
    qint64 count = 0;
    // Only blocker checks are counted; passes and warnings add nothing.
    for (const QList<FIAPPreflightCheck> *list : {&applicant, &eligibility, &evidence}) {
        for (const FIAPPreflightCheck &check : *list)
            count += check.status == FIAPPreflightCheckStatus::blocker ? 1 : 0;
    }
    return count;
}

QString FIAPApplicationPreflightBuilder::summaryHeadline(qint64 blockers)
{
    // Zero blockers give the complete headline. Otherwise the count is spelled with countWord,
    // e.g. "Application not ready — 2 items require attention".
    if (blockers == 0)
        return QStringLiteral("Application preflight complete");
    return QStringLiteral("Application not ready \u2014 ")
        + countWord(blockers, QStringLiteral(" item"), QString(), QStringLiteral("s")) + QStringLiteral(" require attention");
}

QString FIAPApplicationPreflightBuilder::summarySentence(qint64 blockers)
{
    if (blockers == 0)
        return QStringLiteral("Velorine has the required information and qualifying records to proceed to application preparation.");
    // The noun is singular for exactly one blocker, e.g. "Resolve the blocker before…".
    return QStringLiteral("Resolve the blocker") + (blockers == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral(" before preparing FIAP application files.");
}
