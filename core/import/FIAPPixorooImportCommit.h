#pragma once

// The second half of a workbook import: the ready rows of the reviewed result are confirmed,
// the store is saved and backed up (verified), and then the salons, master images and entries
// are resolved or created and saved once. Nothing is written before the confirmation, nothing
// inserted before the backup is verified, and a failure after it rolls every insert back.

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "import/FIAPPixorooImportCommitError.h"
#include "import/ImportAnalysisResult.h"

class AlertPresenter;
class BusyIndicator;
class EntryModel;
class ModelContext;

struct ImportReadyRecords {
    // The rows the import adds, in the result's order.
    QList<ImportProposalRow> rows;
    QSet<QString> newSalonProposalIDs;
    QSet<QString> newImageProposalIDs;
    qint64 duplicateEntries = 0;
    qint64 recordsNeedingReview = 0;
};

struct FIAPPixorooImportCommitSummary {
    qint64 addedSalons = 0;
    qint64 addedImages = 0;
    qint64 addedEntries = 0;
    qint64 skippedDuplicates = 0;
    qint64 skippedNeedsReview = 0;
    QString safetyBackupPath;
};

// The identity by which an entry that already exists is recognised.
struct EntryDuplicateKey {
    QString imageID;
    QString salonID;
    EntryClass entryClass = EntryClass::openColour;
    ImageType imageType = ImageType::projectedImage;

    bool operator==(const EntryDuplicateKey &) const = default;
    // The key of a stored entry (its class and type as the model reads them); none without an
    // image or a salon.
    static std::optional<EntryDuplicateKey> of(const EntryModel &entry);
};

size_t qHash(const EntryDuplicateKey &key, size_t seed = 0);

namespace FIAPPixorooImport {

inline const QString safetyBackupPrefix = QStringLiteral("Velorine Before FIAP Import");

// The ready rows and the counts of the new proposals among them.
ImportReadyRecords readyRecords(const ImportAnalysisResult &result);

// The confirmation's informative text.
QString confirmationText(const ImportReadyRecords &records);
// Asks "IMPORT FIAP / PIXOROO RECORDS?"; true for "Back Up & Import".
bool confirmImport(const ImportReadyRecords &records, AlertPresenter &alerts);

// Resolves or creates the salons and images of the ready rows and creates one entry per row
// whose key is not yet in the store (nor made earlier in this commit), then saves once. On
// failure the error's description is set and nothing is rolled back here.
std::optional<FIAPPixorooImportCommitSummary> commit(const ImportReadyRecords &records, ModelContext &context,
                                                     const QString &safetyBackupPath, QString *errorDescription);

// The first proposal of each key, in row order.
QList<ImportSalonProposal> uniqueSalonProposals(const QList<ImportProposalRow> &rows);
QList<ImportImageProposal> uniqueImageProposals(const QList<ImportProposalRow> &rows);

// Five or more numeric characters get a slash after the fourth ("2026265" -> "2026/265"); any
// other text stays as it is.
QString formattedFIAPReference(const QString &reference);

QString completionText(const FIAPPixorooImportCommitSummary &summary);
void showCompletion(const FIAPPixorooImportCommitSummary &summary, AlertPresenter &alerts);

// The whole run behind "Import Ready Records…": select, confirm, save, back up, commit, report.
// True only when the import completed and its completion alert was dismissed. Once confirmed, the
// import shows `busy` (when given) while it works; its safety backup is made beside the windows.
bool importReadyRecords(const ImportAnalysisResult &result, ModelContext &context, AlertPresenter &alerts,
                        BusyIndicator *busy = nullptr);

} // namespace FIAPPixorooImport
