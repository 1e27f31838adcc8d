#pragma once

// The FIAP records review of the FIAP card: the eligible results and the excluded results of
// FIAP-patronised salons, each grouped by image in the image-title order, the audit's validation
// messages, the three tab labels and the summary line, the selection rules of its two image lists
// and the cells of its tables. It applies no FIAP rule of its own.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "engines/FIAPAudit.h"
#include "engines/FIAPResultRecord.h"
#include "workspaces/distinctions/fiap/FIAPEmbeddedReviewTab.h"
#include "workspaces/distinctions/fiap/FIAPRecordGroups.h"

class ImageModel;

class FIAPRecordsReviewModel
{
public:
    // The stored selections of the Eligible and Excluded tabs (absent when nothing is stored).
    struct Selections {
        std::optional<QString> eligibleImageID;
        std::optional<QString> excludedImageID;
        friend bool operator==(const Selections &, const Selections &) = default;
    };

    // Made from the FIAP status's records and the FIAP audit of the same entries.
    FIAPRecordsReviewModel(const QList<FIAPResultRecord> &statusRecords, const FIAPAudit &audit);

    // The audit's excluded records whose entry has a salon with FIAP patronage, in order.
    static QList<FIAPExcludedRecord> patronisedExcludedRecords(const FIAPAudit &audit);

    // The groups in the image-title order, each with its records in order.
    const QList<FIAPImageRecordGroup> &eligibleGroups() const;
    const QList<FIAPExcludedImageGroup> &excludedGroups() const;
    // The same groups in the same order for what an image list shows of each (id, title, number
    // of records, image): a group's records are put in order only when the group is shown, so
    // here they may not be yet.
    const QList<FIAPImageRecordGroup> &listedEligibleGroups() const { return m_eligibleGroups; }
    const QList<FIAPExcludedImageGroup> &listedExcludedGroups() const { return m_excludedGroups; }
    const QList<FIAPValidationMessage> &validationMessages() const { return m_validationMessages; }

    // Results, not images.
    qint64 eligibleCount() const { return m_eligibleCount; }
    qint64 validationCount() const { return m_validationMessages.size(); }
    qint64 excludedCount() const { return m_excludedCount; }

    // "Eligible (2)", "Validation (0)", "Excluded (2)".
    QString tabLabel(FIAPEmbeddedReviewTab tab) const;
    // "2 eligible · 0 validation · 2 excluded".
    QString summaryText() const;

    // Keeps a stored selection that names a group; else the first group's id, or none without
    // groups. Both tabs, every time.
    Selections reconcileSelections(const Selections &stored) const;

    // The group a tab's detail shows: the one the stored selection names, and no other (no
    // fallback to the first group).
    const FIAPImageRecordGroup *shownEligibleGroup(const std::optional<QString> &selectedImageID) const;
    const FIAPExcludedImageGroup *shownExcludedGroup(const std::optional<QString> &selectedImageID) const;

private:
    // The groups, whose records are sorted on first reading (the flags say which are): a review
    // shows one group's records at a time.
    mutable QList<FIAPImageRecordGroup> m_eligibleGroups;
    mutable QList<FIAPExcludedImageGroup> m_excludedGroups;
    mutable std::vector<bool> m_eligibleSorted;
    mutable std::vector<bool> m_excludedSorted;
    QList<FIAPValidationMessage> m_validationMessages;
    qint64 m_eligibleCount = 0;
    qint64 m_excludedCount = 0;
};

namespace FIAPRecordsReview {

// The image lists' two detail lines: the title and "1 FIAP result" or "3 excluded records".
QStringList eligibleRowDetails(const FIAPImageRecordGroup &group);
QStringList excludedRowDetails(const FIAPExcludedImageGroup &group);

// The first record's image, whose photograph the views draw through the thumbnail cache; null for
// no records or a first record without an image.
const ImageModel *firstRecordImage(const QList<FIAPResultRecord> &records);
const ImageModel *firstRecordImage(const QList<FIAPExcludedRecord> &records);

// The id of the image of the first record that has one; none when no record has an image.
std::optional<QString> firstLinkedImageID(const QList<FIAPExcludedRecord> &records);

// "1 qualifying FIAP result" and "3 excluded records" under a history's title.
QString eligibleHistoryCountText(qint64 count);
QString excludedHistoryCountText(qint64 count);

// Salon ("No salon" without one), Country, Date ("—" without), Status, FIAP Ref. ("—" when empty).
QStringList eligibleHistoryCells(const FIAPResultRecord &record);
// Salon (as the audit recorded it), Date, Status, Reason.
QStringList excludedHistoryCells(const FIAPExcludedRecord &record);

// Image title, severity, message, and the first detail (empty when there is none).
QStringList validationCells(const FIAPValidationMessage &message);

} // namespace FIAPRecordsReview
