/*
 * Builds the FIAP records review from a status's records and an audit. It groups eligible and
 * patronised excluded records by image, orders the groups by image title, and defers sorting each
 * group's records until that group is first read. Flag vectors parallel to the group lists record
 * which groups are sorted, so the mutable groups can be sorted from const accessors and each group
 * is sorted at most once. Selections are reconciled against group ids, and the FIAPRecordsReview
 * functions turn groups, records and messages into the text rows and cells the views show.
 */
#include "workspaces/distinctions/fiap/FIAPRecordsReviewModel.h"

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "workspaces/distinctions/shared/BritishDateFormatter.h"
#include "workspaces/distinctions/shared/EntryFigures.h"
#include "workspaces/distinctions/browsers/EntryHistoryOrder.h"
#include "workspaces/distinctions/browsers/ImageTitleOrder.h"

namespace {

template <typename Group>
std::optional<QString> reconciled(const QList<Group> &groups, const std::optional<QString> &stored)
{
    // A stored id that matches no group falls through to the first group, so a selection is kept
    // only while its group exists.
    if (stored) {
        for (const Group &group : groups) {
            if (group.id == *stored)
                return stored;
        }
    }
    if (groups.isEmpty())
        return std::nullopt;
    return groups.front().id;
}

// Puts the records of the group at `index` in order, once.
template <typename Group>
const Group &sortedGroup(QList<Group> &groups, std::vector<bool> &sorted, qsizetype index)
{
    // Flag indices match group indices because both are fixed in the constructor after the title
    // sort, and the lists are never reordered afterwards.
    if (!sorted[std::size_t(index)]) {
        sortFIAPGroupRecords(groups[index]);
        sorted[std::size_t(index)] = true;
    }
    return groups.at(index);
}

template <typename Group>
const QList<Group> &sortedGroups(QList<Group> &groups, std::vector<bool> &sorted)
{
    // Sorts every group not yet sorted; later calls find all flags set and only loop.
    for (qsizetype index = 0; index < groups.size(); ++index)
        sortedGroup(groups, sorted, index);
    return groups;
}

template <typename Group>
const Group *findGroup(QList<Group> &groups, std::vector<bool> &sorted, const std::optional<QString> &selected)
{
    if (!selected)
        return nullptr;
    for (qsizetype index = 0; index < groups.size(); ++index) {
        // Only the group found is sorted, so showing one image leaves the others untouched.
        if (groups.at(index).id == *selected)
            return &sortedGroup(groups, sorted, index);
    }
    return nullptr;
}

QString dateCell(const EntryModel *entry)
{
    // "—" stands both for a missing entry and for an entry without a salon closing date.
    const std::optional<QDateTime> closing = entry ? salonClosingDate(*entry) : std::nullopt;
    return closing ? numericDateFormatter().string(*closing) : QStringLiteral("—");
}

QString statusCell(const EntryModel *entry)
{
    // A record without an entry is shown with the pending status.
    return entry ? rawValue(entry->status()) : rawValue(EntryStatus::pending);
}

template <typename Record>
const ImageModel *imageOfFirst(const QList<Record> &records)
{
    if (records.isEmpty() || !records.front().entry)
        return nullptr;
    return records.front().entry->image();
}

} // namespace

FIAPRecordsReviewModel::FIAPRecordsReviewModel(const QList<FIAPResultRecord> &statusRecords, const FIAPAudit &audit)
    : m_validationMessages(audit.validationMessages), m_eligibleCount(statusRecords.size())
{
    m_eligibleGroups = unsortedFIAPImageRecordGroups(statusRecords);
    // The title sort runs before the flags are sized, so each flag lines up with its group's final
    // position.
    sortGroupsByImageTitle(m_eligibleGroups);
    m_eligibleSorted.assign(std::size_t(m_eligibleGroups.size()), false);
    // The patronised excluded records are grouped as they are picked out, without a list of them.
    m_excludedGroups = unsortedPatronisedFIAPExcludedImageGroups(audit.excludedRecords);
    // Summed from the groups, so records the patronage filter dropped are not counted.
    for (const FIAPExcludedImageGroup &group : std::as_const(m_excludedGroups))
        m_excludedCount += group.records.size();
    sortGroupsByImageTitle(m_excludedGroups);
    m_excludedSorted.assign(std::size_t(m_excludedGroups.size()), false);
}

const QList<FIAPImageRecordGroup> &FIAPRecordsReviewModel::eligibleGroups() const
{
    return sortedGroups(m_eligibleGroups, m_eligibleSorted);
}

const QList<FIAPExcludedImageGroup> &FIAPRecordsReviewModel::excludedGroups() const
{
    return sortedGroups(m_excludedGroups, m_excludedSorted);
}

QList<FIAPExcludedRecord> FIAPRecordsReviewModel::patronisedExcludedRecords(const FIAPAudit &audit)
{
    QList<FIAPExcludedRecord> records;
    for (const FIAPExcludedRecord &record : audit.excludedRecords) {
        const SalonModel *salon = record.entry ? record.entry->salon() : nullptr;
        if (salon && salon->hasFIAPPatronage())
            records.append(record);
    }
    return records;
}

QString FIAPRecordsReviewModel::tabLabel(FIAPEmbeddedReviewTab tab) const
{
    switch (tab) {
    case FIAPEmbeddedReviewTab::eligible: return QStringLiteral("Eligible (%1)").arg(eligibleCount());
    case FIAPEmbeddedReviewTab::validation: return QStringLiteral("Validation (%1)").arg(validationCount());
    case FIAPEmbeddedReviewTab::excluded: return QStringLiteral("Excluded (%1)").arg(excludedCount());
    }
    return {};
}

QString FIAPRecordsReviewModel::summaryText() const
{
    return QStringLiteral("%1 eligible · %2 validation · %3 excluded")
        .arg(eligibleCount())
        .arg(validationCount())
        .arg(excludedCount());
}

FIAPRecordsReviewModel::Selections FIAPRecordsReviewModel::reconcileSelections(const Selections &stored) const
{
    // Each tab is reconciled on its own; for example, an unknown eligible id with three groups
    // becomes the first group's id while a valid excluded id stays.
    return Selections{reconciled(m_eligibleGroups, stored.eligibleImageID),
                      reconciled(m_excludedGroups, stored.excludedImageID)};
}

const FIAPImageRecordGroup *FIAPRecordsReviewModel::shownEligibleGroup(const std::optional<QString> &selectedImageID) const
{
    // Unlike reconcileSelections, an id that matches no group yields null rather than the first
    // group.
    return findGroup(m_eligibleGroups, m_eligibleSorted, selectedImageID);
}

const FIAPExcludedImageGroup *FIAPRecordsReviewModel::shownExcludedGroup(const std::optional<QString> &selectedImageID) const
{
    return findGroup(m_excludedGroups, m_excludedSorted, selectedImageID);
}

namespace FIAPRecordsReview {

QStringList eligibleRowDetails(const FIAPImageRecordGroup &group)
{
    return {group.imageTitle, countedText(group.records.size(), QStringLiteral(" FIAP result"))};
}

QStringList excludedRowDetails(const FIAPExcludedImageGroup &group)
{
    return {group.imageTitle, countedText(group.records.size(), QStringLiteral(" excluded record"))};
}

const ImageModel *firstRecordImage(const QList<FIAPResultRecord> &records)
{
    return imageOfFirst(records);
}

const ImageModel *firstRecordImage(const QList<FIAPExcludedRecord> &records)
{
    return imageOfFirst(records);
}

std::optional<QString> firstLinkedImageID(const QList<FIAPExcludedRecord> &records)
{
    // Skips records without an entry or image, whereas firstRecordImage looks only at the first
    // record.
    for (const FIAPExcludedRecord &record : records) {
        if (record.entry && record.entry->image())
            return record.entry->image()->id();
    }
    return std::nullopt;
}

QString eligibleHistoryCountText(qint64 count)
{
    return countedText(count, QStringLiteral(" qualifying FIAP result"));
}

QString excludedHistoryCountText(qint64 count)
{
    return countedText(count, QStringLiteral(" excluded record"));
}

QStringList eligibleHistoryCells(const FIAPResultRecord &record)
{
    const SalonModel *salon = record.entry ? record.entry->salon() : nullptr;
    // The country comes from the record itself, not from the salon.
    return {salon ? salon->name() : QStringLiteral("No salon"), record.country.rawValue(), dateCell(record.entry),
            statusCell(record.entry),
            record.patronageReference.isEmpty() ? QStringLiteral("—") : record.patronageReference};
}

QStringList excludedHistoryCells(const FIAPExcludedRecord &record)
{
    return {record.salonName, dateCell(record.entry), statusCell(record.entry), rawValue(record.reason)};
}

QStringList validationCells(const FIAPValidationMessage &message)
{
    // Only the first detail is shown; any further details are left out of the row.
    return {message.imageTitle, rawValue(message.severity), message.message,
            message.details.isEmpty() ? QString() : message.details.front()};
}

} // namespace FIAPRecordsReview
