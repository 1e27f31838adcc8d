#pragma once

// The confirmed import of a reviewed CSV file: the ready rows of the effective result become
// salons, master images and entries, after a confirmation, a save and a verified safety backup,
// in one final save. A failed commit is rolled back and the user told where the backup lies.

#include <QList>
#include <QString>
#include <optional>

#include "import/CSVImportRecords.h"

class AlertPresenter;
class BusyIndicator;
class EntryModel;
class ModelContext;

struct CSVImportCommitSummary {
    qint64 addedSalons = 0;
    qint64 addedImages = 0;
    qint64 addedEntries = 0;
    // The effective duplicates plus the ready rows the commit itself found already stored.
    qint64 skippedDuplicates = 0;
    qint64 skippedNeedsReview = 0;
    // The full path of the safety backup written before the inserts.
    QString safetyBackupURL;
};

// The commit's own failure: a ready row it cannot resolve, or the store's error.
class CSVImportCommitError
{
public:
    enum class Kind { unresolvedProposal, store };

    static CSVImportCommitError unresolvedProposal() { return CSVImportCommitError(Kind::unresolvedProposal, {}); }
    static CSVImportCommitError store(const QString &description) { return CSVImportCommitError(Kind::store, description); }
    CSVImportCommitError() = default;

    Kind kind() const { return m_kind; }
    QString description() const;

private:
    CSVImportCommitError(Kind kind, QString detail) : m_kind(kind), m_detail(std::move(detail)) {}
    Kind m_kind = Kind::unresolvedProposal;
    QString m_detail;
};

// The rows the commit would import, with the two counts it reports as skipped.
struct CSVReadyRows {
    QList<CSVImportRow> rows;
    qint64 duplicateEntries = 0;
    qint64 recordsNeedingReview = 0;
};

namespace VelorineCSVImport {

// The prefix of the safety backup's file name.
QString csvSafetyBackupPrefix();

// A row is ready when its state is Ready, Matched or New, it has no issue, all three proposals,
// no duplicate, and a class, type and status. File order.
CSVReadyRows readyRows(const CSVImportAnalysisResult &result);

// The whole import of the effective result: see the file comment. True when records were saved.
// Once confirmed, the import shows `busy` (when given) while it works; its safety backup is made
// beside the windows.
bool importReadyRecords(const CSVImportAnalysisResult &result, ModelContext &context, AlertPresenter &alerts,
                        BusyIndicator *busy = nullptr);

// The informative text of the confirmation.
QString confirmationText(const QList<CSVImportRow> &readyRows, qint64 duplicateEntries, qint64 recordsNeedingReview);
// Asks "IMPORT VELORINE CSV RECORDS?"; true for "Back Up & Import".
bool confirmImport(const QList<CSVImportRow> &readyRows, qint64 duplicateEntries, qint64 recordsNeedingReview,
                   AlertPresenter &alerts);

// Distinct new salon (image) proposal keys among the rows.
qint64 newSalonCount(const QList<CSVImportRow> &rows);
qint64 newImageCount(const QList<CSVImportRow> &rows);
// The first proposal of each key, in row order.
QList<CSVSalonProposal> salonProposals(const QList<CSVImportRow> &rows);
QList<CSVImageProposal> imageProposals(const QList<CSVImportRow> &rows);

// Inserts the records of the ready rows and saves. Salons and images that arrived in the store
// since the analysis (absent from the result's existing lists) with a proposal's key are used in
// place of new ones, and entries already stored are skipped as duplicates, so a file imported
// twice adds nothing the second time. On failure nothing is rolled back here.
std::optional<CSVImportCommitSummary> commit(const CSVImportAnalysisResult &result, const CSVReadyRows &ready,
                                             ModelContext &context, const QString &safetyBackupPath,
                                             CSVImportCommitError *error);

// The message of the completion report.
QString completionText(const CSVImportCommitSummary &summary);
void showCompletion(const CSVImportCommitSummary &summary, AlertPresenter &alerts);

} // namespace VelorineCSVImport
