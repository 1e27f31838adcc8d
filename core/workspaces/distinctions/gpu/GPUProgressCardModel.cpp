/*
 * Builds the GPU Crown figures from a list of entries and the photographer settings in user
 * defaults. Qualifying entries (an international salon plus isQualifying) feed the salon and award
 * counts. The evidence rows for the workbook are built from them, sorted and then split into
 * NOT-GPU and GPU lists. makeReviewSnapshot packs the counts and settings that the review checks
 * judge. makeWorkbookSnapshot packs the applicant details and the evidence rows for the workbook
 * file. The GPU status is recomputed from the entries on each status() call.
 */
#include "workspaces/distinctions/gpu/GPUProgressCardModel.h"

#include <QSet>
#include <functional>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerDistinctions.h"
#include "settings/PhotographerSettings.h"
#include "workspaces/distinctions/shared/EntryFigures.h"
#include "workspaces/distinctions/gpu/GPUEvidenceOrder.h"

namespace {

bool isBlank(const QString &text)
{
    return TextServices::trimmed(text).isEmpty();
}

// The lower marker names ribbons, HMs, certificates and diplomas; the top marker medals and
// trophies. No result fills both.
bool isLowerAward(EntryStatus status)
{
    switch (status) {
    case EntryStatus::iaapRibbon:
    case EntryStatus::fiapRibbon:
    case EntryStatus::honourableMention:
    case EntryStatus::certificate:
    case EntryStatus::diploma: return true;
    default: return false;
    }
}

bool isTopAward(EntryStatus status)
{
    switch (status) {
    case EntryStatus::iaapGoldMedal:
    case EntryStatus::fiapGoldMedal:
    case EntryStatus::iaapSilverMedal:
    case EntryStatus::fiapSilverMedal:
    case EntryStatus::iaapBronzeMedal:
    case EntryStatus::fiapBronzeMedal:
    case EntryStatus::trophy: return true;
    default: return false;
    }
}

// Entries without a salon are skipped, and salons are counted once per identifier. For example,
// three entries in two salons give 2.
qint64 distinctSalonCountWhere(const QList<EntryModel *> &entries, const std::function<bool(const SalonModel &)> &test)
{
    QSet<QString> ids;
    for (const EntryModel *entry : entries) {
        const SalonModel *salon = entry->salon();
        if (salon && test(*salon))
            ids.insert(salon->id());
    }
    return ids.size();
}

} // namespace

QList<qint64> gpuCrownThresholds()
{
    return {200, 600, 2500, 6000, 15000};
}

bool isGPUQualifying(const EntryModel &entry)
{
    const SalonModel *salon = entry.salon();
    // An entry with no salon never qualifies. workbookEvidenceRecords relies on this when it
    // dereferences the salon.
    return isQualifying(entry) && salon && salon->iaapTypeValue() == QStringLiteral("International");
}

bool isGPUAwardResult(EntryStatus status)
{
    // The lower awards except certificates and the top awards except trophies count. Ribbons,
    // honourable mentions, diplomas and medals count.
    return (isLowerAward(status) && status != EntryStatus::certificate) || (isTopAward(status) && status != EntryStatus::trophy);
}

qint64 distinctSalonCount(const QList<EntryModel *> &entries)
{
    return distinctSalonCountWhere(entries, [](const SalonModel &) { return true; });
}

QHash<QString, QList<SalonModel *>> groupSalonsByID(const QList<SalonModel *> &salons)
{
    QHash<QString, QList<SalonModel *>> groups;
    // Every salon object is kept in the order given, repeats included, so the first one appended
    // for an identifier is the first one met.
    for (SalonModel *salon : salons)
        groups[salon->id()].append(salon);
    return groups;
}

QStringList missingGPUReferenceSalonNames(const QList<EntryModel *> &entries)
{
    QList<SalonModel *> salons;
    for (const EntryModel *entry : entries) {
        if (SalonModel *salon = entry->salon())
            salons.append(salon);
    }
    const QHash<QString, QList<SalonModel *>> groups = groupSalonsByID(salons);
    // Each identifier once, in order of first appearance, so that the stable sort's ties are
    // the same on every run.
    QStringList names;
    QSet<QString> seen;
    for (const SalonModel *salon : salons) {
        if (seen.contains(salon->id()))
            continue;
        seen.insert(salon->id());
        // A salon identifier is judged by the first salon object met with it, even if later
        // objects with that identifier differ.
        const SalonModel *first = groups.value(salon->id()).constFirst();
        if (first->hasGPUPatronage() && isBlank(first->gpuReference()))
            names.append(first->name());
    }
    mergeStringRunsCaseInsensitive(names);
    return names;
}

QString evidenceTitle(const EntryModel &entry)
{
    // The trimmed submitted title comes first, then the trimmed image title. With neither, the
    // result is empty and the entry gives no evidence row.
    const QString submitted = TextServices::trimmed(entry.submittedTitle());
    if (!submitted.isEmpty())
        return submitted;
    if (const ImageModel *image = entry.image())
        return TextServices::trimmed(image->title());
    return {};
}

qint64 evidenceYear(const SalonModel &salon, const QDateTime &now)
{
    // The first date present wins, in the order results, judging, closing. For example, a salon
    // with no results date but a judging date uses the judging year.
    for (const std::optional<QDateTime> &date : {salon.resultsDate(), salon.judgingDate(), salon.closingDate()}) {
        if (date)
            return date->toLocalTime().date().year();
    }
    // With no salon date at all, the local year of now is used.
    return now.toLocalTime().date().year();
}

QString suggestedGPUWorkbookFileName(const QDateTime &now)
{
    // Only the local year of now varies the name.
    return QStringLiteral("GPU_Crown_Application_") + QString::number(now.toLocalTime().date().year())
        + QStringLiteral(".xlsx");
}

GPUProgressCardModel::GPUProgressCardModel(QList<EntryModel *> entries, const UserDefaults &defaults)
    : m_entries(std::move(entries)), m_defaults(defaults)
{
}

GPUStatus GPUProgressCardModel::status() const
{
    return GPUEngine::status(m_entries);
}

QList<EntryModel *> GPUProgressCardModel::qualifyingEntries() const
{
    QList<EntryModel *> result;
    for (EntryModel *entry : m_entries) {
        if (isGPUQualifying(*entry))
            result.append(entry);
    }
    return result;
}

QString GPUProgressCardModel::applicantName() const
{
    // A trimmed full name wins. Otherwise the given names and the surname are trimmed and joined
    // with a space, blank parts are skipped, and both blank gives an empty name.
    const QString fullName = TextServices::trimmed(PhotographerSettings::fullName.read(m_defaults));
    if (!fullName.isEmpty())
        return fullName;
    QStringList parts;
    for (const QString &part : {PhotographerSettings::givenNames.read(m_defaults), PhotographerSettings::surname.read(m_defaults)}) {
        const QString trimmed = TextServices::trimmed(part);
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts.join(QLatin1Char(' '));
}

GPULevel GPUProgressCardModel::formallyHeldCrown() const
{
    // A missing or unrecognized stored value falls back to noCrown.
    return fromRawValue<GPULevel>(PhotographerSettings::awardedGPUCrownLevel.read(m_defaults)).value_or(GPULevel::noCrown);
}

std::optional<QDateTime> GPUProgressCardModel::membershipValidThrough() const
{
    return PhotographerSettings::gpuValidThrough.read(m_defaults);
}

std::optional<QDateTime> GPUProgressCardModel::crownAwardDate() const
{
    return PhotographerSettings::gpuAwardDate.read(m_defaults);
}

GPULevel GPUProgressCardModel::requestedCrown(const GPUStatus &status)
{
    // The next level is requested when there is one; otherwise the current level is repeated.
    return status.nextLevel.value_or(status.currentLevel);
}

GPULevel GPUProgressCardModel::requestedCrown() const
{
    return requestedCrown(status());
}

std::pair<QList<GPUCrownEvidenceRecord>, QList<GPUCrownEvidenceRecord>>
GPUProgressCardModel::workbookEvidenceRecords(const QDateTime &now) const
{
    QList<GPUEvidenceRow> rows;
    for (const EntryModel *entry : m_entries) {
        if (!isGPUQualifying(*entry))
            continue;
        const QString title = evidenceTitle(*entry);
        // Rows without a title are dropped, so the evidence counts can be lower than the
        // qualifying result count.
        if (title.isEmpty())
            continue;
        // Safe to dereference only because isGPUQualifying has already required a salon.
        const SalonModel &salon = *entry->salon();
        const EntryStatus result = entry->status();
        GPUCrownEvidenceRecord record;
        record.title = title;
        record.salon = salon.name();
        record.year = evidenceYear(salon, now);
        record.country = salon.countryValue();
        // A GPU-patronised salon shows its reference text, which may be blank. Every other salon
        // shows "NOT GPU".
        record.patronage = salon.hasGPUPatronage() ? salon.gpuReference() : QStringLiteral("NOT GPU");
        // A result fills at most one of the two marker columns, with its raw status value.
        record.lowerAwardMarker = isLowerAward(result) ? rawValue(result) : QString();
        record.topAwardMarker = isTopAward(result) ? rawValue(result) : QString();
        rows.append(GPUEvidenceRow{salon.hasGPUPatronage(), std::move(record)});
    }
    // Sorting happens before the split, so both lists keep the year, salon and title order.
    sortGPUEvidenceRows(rows);
    std::pair<QList<GPUCrownEvidenceRecord>, QList<GPUCrownEvidenceRecord>> result;
    for (GPUEvidenceRow &row : rows)
        (row.hasGPUPatronage ? result.second : result.first).append(std::move(row.record));
    return result;
}

GPUCrownApplicationReviewSnapshot GPUProgressCardModel::makeReviewSnapshot(const QDateTime &now) const
{
    const UserDefaults &d = m_defaults;
    // The status is computed once here and reused for the requested Crown and the point total.
    const GPUStatus gpu = status();
    const QList<EntryModel *> qualifying = qualifyingEntries();
    const auto [notGPU, gpuRecords] = workbookEvidenceRecords(now);

    GPUCrownApplicationReviewSnapshot snapshot;
    snapshot.isGPUMember = PhotographerSettings::isGPUMember.read(d);
    snapshot.gpuMemberID = PhotographerSettings::gpuMemberID.read(d);
    snapshot.gpuMembershipValidThrough = membershipValidThrough();
    // The stored number of the valid-through setting is used, with 0.0 when it is absent, and
    // compared against now.
    snapshot.isMembershipCurrent = GPUEngine::isMembershipCurrent(
        snapshot.isGPUMember, d.number(PhotographerSettings::gpuValidThrough.name(), 0.0), now);
    snapshot.applicantName = applicantName();
    snapshot.addressLines = {PhotographerSettings::address1.read(d), PhotographerSettings::address2.read(d),
                             PhotographerSettings::city.read(d), PhotographerSettings::region.read(d),
                             PhotographerSettings::postcode.read(d)};
    snapshot.country = PhotographerSettings::country.read(d);
    snapshot.email = PhotographerSettings::email.read(d);
    snapshot.phoneNumber = PhotographerSettings::phoneNumber.read(d);
    snapshot.formallyHeldCrown = formallyHeldCrown();
    snapshot.requestedCrown = requestedCrown(gpu);
    snapshot.qualifyingResultCount = qualifying.size();
    snapshot.qualifyingSalonCount = distinctSalonCount(qualifying);
    // Both salon counts are distinct per salon identifier and split by each salon's patronage
    // flag.
    snapshot.gpuPatronageSalonCount =
        distinctSalonCountWhere(qualifying, [](const SalonModel &salon) { return salon.hasGPUPatronage(); });
    snapshot.standardInternationalSalonCount =
        distinctSalonCountWhere(qualifying, [](const SalonModel &salon) { return !salon.hasGPUPatronage(); });
    // Awards are counted per qualifying entry, not per salon.
    for (const EntryModel *entry : qualifying)
        snapshot.awardResultCount += isGPUAwardResult(entry->status()) ? 1 : 0;
    snapshot.totalGPUPoints = gpu.totalPoints;
    snapshot.missingGPUReferenceSalonNames = missingGPUReferenceSalonNames(qualifying);
    // The evidence counts come from the workbook rows, after untitled entries have been dropped.
    snapshot.notGPUEvidenceCount = notGPU.size();
    snapshot.gpuEvidenceCount = gpuRecords.size();
    snapshot.reviewDate = now;
    return snapshot;
}

GPUCrownWorkbookSnapshot GPUProgressCardModel::makeWorkbookSnapshot(const QDateTime &now) const
{
    const UserDefaults &d = m_defaults;
    GPUCrownWorkbookSnapshot snapshot;
    GPUCrownWorkbookApplicantSnapshot &applicant = snapshot.applicant;
    applicant.fullName = applicantName();
    applicant.surname = PhotographerSettings::surname.read(d);
    applicant.givenNames = PhotographerSettings::givenNames.read(d);
    applicant.sex = PhotographerSettings::fiapFormSex.read(d);
    applicant.dateOfBirth = PhotographerSettings::dateOfBirth.read(d);
    applicant.country = PhotographerSettings::country.read(d);
    // The workbook's address has six lines, with the country repeated last, while the review
    // snapshot keeps five.
    applicant.addressLines = {PhotographerSettings::address1.read(d), PhotographerSettings::address2.read(d),
                              PhotographerSettings::city.read(d),     PhotographerSettings::region.read(d),
                              PhotographerSettings::postcode.read(d), applicant.country};
    applicant.email = PhotographerSettings::email.read(d);
    applicant.phoneNumber = PhotographerSettings::phoneNumber.read(d);
    applicant.gpuMemberID = PhotographerSettings::gpuMemberID.read(d);
    applicant.isGPUMember = PhotographerSettings::isGPUMember.read(d);
    applicant.gpuMembershipValidThrough = membershipValidThrough();
    applicant.formallyHeldCrown = formallyHeldCrown();
    applicant.formallyHeldCrownAwardDate = crownAwardDate();
    applicant.otherDistinctions = calculatedDistinctions(m_entries, d).join(QLatin1Char(' '));
    // The parameterless overload computes the status again from the entries.
    snapshot.requestedCrown = requestedCrown();
    snapshot.applicationDate = now;
    auto [notGPU, gpuRecords] = workbookEvidenceRecords(now);
    snapshot.notGPURecords = std::move(notGPU);
    snapshot.gpuRecords = std::move(gpuRecords);
    return snapshot;
}
