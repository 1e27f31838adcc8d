#include "import/CSVImportCommit.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

#include "import/ImportCommitPlan.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "import/CSVImportAnalysis.h"
#include "models/SalonScope.h"
#include "platform/AlertPresenter.h"
#include "platform/BusyIndicator.h"
#include "platform/TextServices.h"
#include "platform/WorkerThread.h"
#include "store/ModelContext.h"
#include "store/RecordSlices.h"

QString CSVImportCommitError::description() const
{
    if (m_kind == Kind::unresolvedProposal)
        return QStringLiteral("Velorine could not resolve one of the reviewed CSV proposals.");
    return m_detail;
}

namespace VelorineCSVImport {

namespace {

QString duplicateKey(const QString &imageID, const QString &salonID, EntryClass entryClass, ImageType type)
{
    return imageID + u'|' + salonID + u'|' + rawValue(entryClass) + u'|' + csvImageTypeCode(type);
}

// The key under which a salon proposal looks for a salon that arrived since the analysis: its own
// new-salon key, or, for a matched salon that has gone, the key a new salon would have.
QString arrivalKey(const CSVSalonProposal &proposal)
{
    if (proposal.proposalID.startsWith(QStringLiteral("new-salon-")))
        return proposal.proposalID;
    QList<std::pair<CSVPatronageKind, QString>> references;
    for (CSVPatronageKind kind : allCases<CSVPatronageKind>())
        references.append({kind, proposal.reference(kind)});
    return newSalonProposalKey(proposal.sourceName, proposal.closingDate, references);
}

// What the commit reads of a stored salon and a stored image, copied on the records' thread.
struct StoredSalon {
    SalonModel *record = nullptr;
    QString id;
    QString name;
    std::optional<QDateTime> closingDate;
    QString references[6];
    bool hasPSAPatronage = false;
};

struct StoredImage {
    ImageModel *record = nullptr;
    QString id;
    QString title;
};

// Every key a stored salon answers to: one per given reference, and its name with its day.
QStringList salonKeys(const StoredSalon &salon)
{
    QStringList keys;
    for (CSVPatronageKind kind : allCases<CSVPatronageKind>()) {
        const QString &reference = salon.references[int(kind)];
        if (csvReferenceGiven(kind, reference))
            keys.append(QStringLiteral("new-salon-") + rawValue(kind) + u':' + csvReferenceKey(kind, reference));
    }
    keys.append(csvNewSalonNameKey(salon.name, salon.closingDate));
    return keys;
}

// What the duplicate test reads of a stored entry with an image and a salon.
struct StoredEntry {
    QString imageID;
    QString salonID;
    EntryClass entryClass;
    ImageType imageType;
};

// The stored records the commit works from.
struct StoredRecords {
    QList<StoredEntry> entries;
    QList<StoredSalon> salons;
    QList<StoredImage> images;
};

// A salon or image a proposal resolves to: a stored one or one the commit makes, with what the
// entries need of it.
struct SalonTarget {
    SalonModel *record = nullptr;
    QString id;
    bool hasPSAPatronage = false;
};

struct ImageTarget {
    ImageModel *record = nullptr;
    QString id;
    QString title;
};

// The records the commit adds (see ImportCommitPlan), with what this commit counts of them.
struct CommitPlan : ImportCommitPlan {
    qint64 skippedByCommit = 0;
    bool unresolved = false;
};

std::shared_ptr<SalonModel> newSalon(const CSVSalonProposal &proposal)
{
    SalonModel::Fields fields;
    fields.id = TextServices::newUUIDString();
    fields.name = proposal.sourceName;
    fields.countryValue = proposal.country ? proposal.country->rawValue() : QString();
    fields.closingDate = proposal.closingDate;
    fields.hasFIAPPatronage = !proposal.fiapReference.isEmpty();
    fields.fiapReference = proposal.fiapReference;
    fields.hasPSAPatronage = !proposal.psaReference.isEmpty();
    fields.psaReference = proposal.psaReference;
    fields.hasIAAPPatronage = !proposal.iaapReference.isEmpty();
    fields.iaapReference = proposal.iaapReference;
    fields.hasGPUPatronage = !proposal.gpuReference.isEmpty();
    fields.gpuReference = proposal.gpuReference;
    fields.hasBPEPatronage = !proposal.bpeReference.isEmpty();
    fields.bpeReference = proposal.bpeReference;
    fields.hasUKICPGPatronage = !proposal.ukicpgReference.isEmpty();
    fields.ukicpgReference = proposal.ukicpgReference;
    // A CSV file names no scope: a salon with a national patronage is national.
    fields.iaapTypeValue = rawValue(defaultSalonScope(fields));
    return SalonModel::create(std::move(fields));
}

} // namespace

QString csvSafetyBackupPrefix()
{
    return QStringLiteral("Velorine Before CSV Import");
}

CSVReadyRows readyRows(const CSVImportAnalysisResult &result)
{
    CSVReadyRows ready;
    ready.duplicateEntries = result.summary.duplicateEntries;
    ready.recordsNeedingReview = result.summary.recordsNeedingReview;
    for (const CSVImportRow &row : result.rows) {
        if (!isImportableState(row.state) || !row.issues.isEmpty() || !row.salon || !row.image || !row.entry)
            continue;
        if (row.entry->isDuplicate || !row.entry->entryClass || !row.entry->imageType || !row.entry->status)
            continue;
        ready.rows.append(row);
    }
    return ready;
}

qint64 newSalonCount(const QList<CSVImportRow> &rows)
{
    QSet<QString> keys;
    for (const CSVImportRow &row : rows) {
        if (row.salon && row.salon->isNew)
            keys.insert(row.salon->proposalID);
    }
    return keys.size();
}

qint64 newImageCount(const QList<CSVImportRow> &rows)
{
    QSet<QString> keys;
    for (const CSVImportRow &row : rows) {
        if (row.image && row.image->isNew)
            keys.insert(row.image->proposalID);
    }
    return keys.size();
}

QList<CSVSalonProposal> salonProposals(const QList<CSVImportRow> &rows)
{
    QList<CSVSalonProposal> proposals;
    QSet<QString> seen;
    for (const CSVImportRow &row : rows) {
        if (row.salon && !seen.contains(row.salon->proposalID)) {
            seen.insert(row.salon->proposalID);
            proposals.append(*row.salon);
        }
    }
    return proposals;
}

QList<CSVImageProposal> imageProposals(const QList<CSVImportRow> &rows)
{
    QList<CSVImageProposal> proposals;
    QSet<QString> seen;
    for (const CSVImportRow &row : rows) {
        if (row.image && !seen.contains(row.image->proposalID)) {
            seen.insert(row.image->proposalID);
            proposals.append(*row.image);
        }
    }
    return proposals;
}

QString confirmationText(const QList<CSVImportRow> &readyRows, qint64 duplicateEntries, qint64 recordsNeedingReview)
{
    return QStringLiteral("Velorine is about to add:\n\n%1 new salons\n%2 new master images\n%3 new entries\n\n"
                          "It will skip:\n\n%4 duplicate entries\n%5 records still needing review\n\n"
                          "A verified safety backup will be created before any records are added.")
        .arg(newSalonCount(readyRows))
        .arg(newImageCount(readyRows))
        .arg(qint64(readyRows.size()))
        .arg(duplicateEntries)
        .arg(recordsNeedingReview);
}

bool confirmImport(const QList<CSVImportRow> &readyRows, qint64 duplicateEntries, qint64 recordsNeedingReview,
                   AlertPresenter &alerts)
{
    AlertRequest request;
    request.style = AlertStyle::warning;
    request.message = QStringLiteral("IMPORT VELORINE CSV RECORDS?");
    request.informativeText = confirmationText(readyRows, duplicateEntries, recordsNeedingReview);
    request.buttons = {AlertButton{QStringLiteral("Back Up & Import"), AlertButton::Role::normal},
                       AlertButton{QStringLiteral("Cancel"), AlertButton::Role::cancel}};
    return alerts.runModal(request) == 0;
}

namespace {

// The records the ready rows add over the stored records: see commit().
CommitPlan makePlan(const CSVImportAnalysisResult &result, const CSVReadyRows &ready, const StoredRecords &stored)
{
    CommitPlan plan;
    QSet<QString> analysedSalonIDs, analysedImageIDs;
    for (const CSVSalonCandidate &salon : result.existingSalons)
        analysedSalonIDs.insert(salon.id);
    for (const CSVImageCandidate &image : result.existingImages)
        analysedImageIDs.insert(image.id);

    QHash<QString, const StoredSalon *> salonByID, arrivedSalonByKey;
    for (const StoredSalon &salon : stored.salons) {
        if (!salonByID.contains(salon.id))
            salonByID.insert(salon.id, &salon);
        if (analysedSalonIDs.contains(salon.id))
            continue;
        for (const QString &key : salonKeys(salon)) {
            if (!arrivedSalonByKey.contains(key))
                arrivedSalonByKey.insert(key, &salon);
        }
    }
    QHash<QString, const StoredImage *> imageByID, arrivedImageByTitle;
    for (const StoredImage &image : stored.images) {
        if (!imageByID.contains(image.id))
            imageByID.insert(image.id, &image);
        const QString key = csvMatchingKey(image.title);
        if (!analysedImageIDs.contains(image.id) && !arrivedImageByTitle.contains(key))
            arrivedImageByTitle.insert(key, &image);
    }
    const auto storedSalon = [](const StoredSalon *salon) {
        return SalonTarget{salon->record, salon->id, salon->hasPSAPatronage};
    };
    const auto storedImage = [](const StoredImage *image) { return ImageTarget{image->record, image->id, image->title}; };

    QHash<QString, SalonTarget> salonForProposal;
    for (const CSVSalonProposal &proposal : salonProposals(ready.rows)) {
        if (proposal.matchedSalonID) {
            if (const StoredSalon *salon = salonByID.value(*proposal.matchedSalonID)) {
                salonForProposal.insert(proposal.proposalID, storedSalon(salon));
                continue;
            }
        }
        if (const StoredSalon *arrived = arrivedSalonByKey.value(arrivalKey(proposal))) {
            salonForProposal.insert(proposal.proposalID, storedSalon(arrived));
            continue;
        }
        const auto salon = newSalon(proposal);
        plan.salons.append(salon);
        salonForProposal.insert(proposal.proposalID, SalonTarget{salon.get(), salon->id(), salon->hasPSAPatronage()});
    }

    QHash<QString, ImageTarget> imageForProposal;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const CSVImageProposal &proposal : imageProposals(ready.rows)) {
        if (proposal.matchedImageID) {
            if (const StoredImage *image = imageByID.value(*proposal.matchedImageID)) {
                imageForProposal.insert(proposal.proposalID, storedImage(image));
                continue;
            }
        }
        if (const StoredImage *arrived = arrivedImageByTitle.value(csvMatchingKey(proposal.sourceTitle))) {
            imageForProposal.insert(proposal.proposalID, storedImage(arrived));
            continue;
        }
        ImageModel::Fields fields;
        fields.id = TextServices::newUUIDString();
        fields.title = proposal.sourceTitle;
        fields.dateAdded = now;
        const auto image = ImageModel::create(std::move(fields));
        plan.images.append(image);
        imageForProposal.insert(proposal.proposalID, ImageTarget{image.get(), image->id(), image->title()});
    }

    QSet<QString> entryKeys;
    entryKeys.reserve(stored.entries.size() + ready.rows.size());
    for (const StoredEntry &entry : stored.entries)
        entryKeys.insert(duplicateKey(entry.imageID, entry.salonID, entry.entryClass, entry.imageType));
    for (const CSVImportRow &row : ready.rows) {
        if (!row.salon || !row.image || !row.entry || !row.entry->entryClass || !row.entry->imageType
            || !row.entry->status || !salonForProposal.contains(row.salon->proposalID)
            || !imageForProposal.contains(row.image->proposalID)) {
            plan.unresolved = true;
            return plan;
        }
        const SalonTarget &salon = salonForProposal[row.salon->proposalID];
        const ImageTarget &image = imageForProposal[row.image->proposalID];
        const CSVEntryProposal &proposal = *row.entry;
        const QString key = duplicateKey(image.id, salon.id, *proposal.entryClass, *proposal.imageType);
        if (entryKeys.contains(key)) {
            ++plan.skippedByCommit;
            continue;
        }
        QString submittedTitle = row.image->sourceTitle.trimmed();
        if (submittedTitle.isEmpty())
            submittedTitle = image.title.trimmed();
        // As the entry editor does: a star path counts towards its division only in a salon under
        // PSA patronage.
        QString division;
        if (proposal.psaStarPath && salon.hasPSAPatronage) {
            if (const auto pathDivision = ::division(*proposal.psaStarPath))
                division = rawValue(*pathDivision);
        }
        EntryModel::Fields fields;
        fields.id = TextServices::newUUIDString();
        fields.submittedTitle = submittedTitle;
        fields.entryClassValue = rawValue(*proposal.entryClass);
        fields.psaDivisionValue = division;
        fields.psaStarPathValue = proposal.psaStarPath ? rawValue(*proposal.psaStarPath) : QString();
        fields.score = proposal.score;
        fields.statusValue = rawValue(*proposal.status);
        fields.imageTypeValue = csvImageTypeCode(*proposal.imageType);
        fields.entryDate = QDateTime::currentDateTimeUtc();
        fields.notes = proposal.notes;
        plan.entries.append({EntryModel::create(std::move(fields)), image.record, salon.record});
        entryKeys.insert(key);
    }
    return plan;
}

} // namespace

std::optional<CSVImportCommitSummary> commit(const CSVImportAnalysisResult &result, const CSVReadyRows &ready,
                                             ModelContext &context, const QString &safetyBackupPath,
                                             CSVImportCommitError *error)
{
    // The stored records are copied on their thread a slice at a time and the new records made
    // beside it (on the thread `csv-commit`) while the windows repaint; they are inserted and saved
    // on the records' thread in one call, after which nothing else is done there.
    StoredRecords stored;
    CommitPlan plan;
    std::optional<StoreError> saveError;
    bool saved = false;
    bool droppedMeanwhile = false;
    const auto fail = [error](const CSVImportCommitError &failure) {
        if (error)
            *error = failure;
        return std::nullopt;
    };
    try {
        const bool ended = BusyIndicator::runBeside("csv-commit", [&] {
            RecordSlices::copyPrepareAndApply(
                context,
                [&](const RecordLists &lists) {
                    stored = StoredRecords();
                    stored.salons.reserve(lists.salons.size());
                    stored.images.reserve(lists.images.size());
                    stored.entries.reserve(lists.entries.size());
                },
                [&](const RecordLists &lists, qsizetype from, qsizetype count) {
                    for (SalonModel *salon : lists.salons.mid(from, count)) {
                        stored.salons.append({salon, salon->id(), salon->name(), salon->closingDate(),
                                              {salon->fiapReference(), salon->psaReference(), salon->iaapReference(),
                                               salon->gpuReference(), salon->bpeReference(), salon->ukicpgReference()},
                                              salon->hasPSAPatronage()});
                    }
                    for (ImageModel *image : lists.images.mid(from, count))
                        stored.images.append({image, image->id(), image->title()});
                    for (const EntryModel *entry : lists.entries.mid(from, count)) {
                        if (entry->image() && entry->salon())
                            stored.entries.append({entry->image()->id(), entry->salon()->id(), entry->entryClass(),
                                                   entry->imageType()});
                    }
                },
                [&] { plan = makePlan(result, ready, stored); },
                [&] {
                    if (plan.unresolved)
                        return;
                    plan.insertInto(context);
                },
                [&](bool changedSinceApply) {
                    droppedMeanwhile = !plan.saveInto(context, changedSinceApply, saveError);
                    saved = !droppedMeanwhile && !saveError;
                });
        });
        if (!ended && !saved)
            return fail(CSVImportCommitError::store(
                QStringLiteral("The import was stopped because Velorine is quitting; nothing was imported.")));
    } catch (...) {
        if (!saved)
            return fail(CSVImportCommitError::store(failureDescription(std::current_exception())));
    }
    if (plan.unresolved)
        return fail(CSVImportCommitError::unresolvedProposal());
    if (droppedMeanwhile)
        return fail(CSVImportCommitError::store(
            QStringLiteral("The records were changed while the import was being saved; nothing was imported.")));
    if (saveError)
        return fail(CSVImportCommitError::store(saveError->description()));

    CSVImportCommitSummary summary;
    summary.addedSalons = plan.salons.size();
    summary.addedImages = plan.images.size();
    summary.addedEntries = plan.entries.size();
    summary.skippedNeedsReview = ready.recordsNeedingReview;
    summary.skippedDuplicates = ready.duplicateEntries + plan.skippedByCommit;
    summary.safetyBackupURL = safetyBackupPath;
    return summary;
}

QString completionText(const CSVImportCommitSummary &summary)
{
    return QStringLiteral("Added:\n\n%1 salons\n%2 master images\n%3 entries\n\nSkipped:\n\n%4 duplicate entries\n"
                          "%5 unresolved rows\n\nSafety backup:\n%6")
        .arg(summary.addedSalons)
        .arg(summary.addedImages)
        .arg(summary.addedEntries)
        .arg(summary.skippedDuplicates)
        .arg(summary.skippedNeedsReview)
        .arg(QFileInfo(summary.safetyBackupURL).fileName());
}

void showCompletion(const CSVImportCommitSummary &summary, AlertPresenter &alerts)
{
    alerts.showInformationalAlert(QStringLiteral("Velorine CSV Import Complete"), completionText(summary));
}

bool importReadyRecords(const CSVImportAnalysisResult &result, ModelContext &context, AlertPresenter &alerts,
                        BusyIndicator *busy)
{
    const CSVReadyRows ready = readyRows(result);
    if (ready.rows.isEmpty()) {
        alerts.showInformationalAlert(QStringLiteral("No Ready Records to Import"),
                                      QStringLiteral("This preview does not contain any records that can be "
                                                     "imported safely yet."));
        return false;
    }
    if (!confirmImport(ready.rows, ready.duplicateEntries, ready.recordsNeedingReview, alerts))
        return false;

    // The work shows the busy feedback; the alerts come once it has ended.
    std::optional<BusyIndicator::Scope> working;
    working.emplace(busy, QStringLiteral("Importing the records…"));
    const auto notStarted = [&alerts, &working](const QString &description) {
        working.reset();
        alerts.showCriticalAlert(QStringLiteral("CSV Import Was Not Started"),
                                 QStringLiteral("Velorine could not create and verify the required safety backup.\n\n"
                                                "No Velorine records were changed.\n\n") +
                                     description);
    };
    if (const auto saveError = context.save()) {
        notStarted(saveError->description());
        return false;
    }
    BackupError backupError = BackupError::invalidBackup();
    const auto backupPath =
        SalonDatabaseBackupManager::createSafetyBackup(context, csvSafetyBackupPrefix(), &backupError);
    if (!backupPath) {
        notStarted(backupError.description());
        return false;
    }

    CSVImportCommitError commitError;
    const auto summary = commit(result, ready, context, *backupPath, &commitError);
    if (!summary)
        context.rollback();
    working.reset();
    if (!summary) {
        alerts.showCriticalAlert(
            QStringLiteral("CSV Import Failed"),
            QStringLiteral("Velorine could not complete the import.\n\n"
                           "Unsaved import changes were rolled back where the database allowed.\n"
                           "If any records were persisted before the failure, restore the verified safety backup:"
                           "\n\n") +
                *backupPath + QStringLiteral("\n\n") + commitError.description());
        return false;
    }
    showCompletion(*summary, alerts);
    return true;
}

} // namespace VelorineCSVImport
