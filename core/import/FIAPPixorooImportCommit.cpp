/*
 * Turns the ready rows of an import analysis into new salons, master images and entries, and saves
 * them. importReadyRecords drives it: readyRecords picks the ready rows and counts their distinct
 * new proposals, the user confirms, the context is saved and a safety backup made, and then commit
 * runs. commit copies the stored salons, images and entry keys a slice at a time, then prepare
 * resolves each unique salon and image proposal through one CommitRun and builds the entries,
 * skipping any whose EntryDuplicateKey is already stored or already planned. The plan is then
 * inserted and saved on the records' thread; on any failure commit gives no summary and the caller
 * rolls the context back.
 */
#include "import/FIAPPixorooImportCommit.h"

#include <QHash>
#include <algorithm>

#include "import/ImportCommitPlan.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "import/FIAPPixorooImportAnalysis.h"
#include "import/ReferenceNormalization.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "models/SalonScope.h"
#include "platform/AlertPresenter.h"
#include "platform/BusyIndicator.h"
#include "platform/TextServices.h"
#include "platform/WorkerThread.h"
#include "store/ModelContext.h"
#include "store/RecordSlices.h"

// An entry lacking an image or a salon has no key, so it is never copied into the stored keys and
// never makes a row a duplicate.
std::optional<EntryDuplicateKey> EntryDuplicateKey::of(const EntryModel &entry)
{
    if (!entry.image() || !entry.salon())
        return std::nullopt;
    return EntryDuplicateKey{entry.image()->id(), entry.salon()->id(), entry.entryClass(), entry.imageType()};
}

// Mixes all four parts into the seed, the class and type by their raw values, so the key can be
// held in a QSet.
size_t qHash(const EntryDuplicateKey &key, size_t seed)
{
    return qHashMulti(seed, key.imageID, key.salonID, rawValue(key.entryClass), rawValue(key.imageType));
}

namespace FIAPPixorooImport {

namespace {

// Keeps the first element for each key, in input order, and drops later ones whose key was seen;
// the key must be a QString. Example: proposals with IDs a, b, a give a, b, with the first a's
// fields.
template <typename Element, typename Key>
QList<Element> uniqued(const QList<Element> &elements, Key key)
{
    QList<Element> unique;
    QSet<QString> seen;
    for (const Element &element : elements) {
        if (!seen.contains(key(element))) {
            seen.insert(key(element));
            unique.append(element);
        }
    }
    return unique;
}

// A stored salon or image as the commit reads it (copied on the records' thread), or one the
// commit makes.
struct SalonCandidate {
    // The record an entry will point at: the copied stored record, or the one makeSalon created
    // and put in the plan.
    SalonModel *record = nullptr;
    QString id;
    QString name;
    // The reference as stored; its matching key is computed once in addSalon.
    QString fiapReference;
};

struct ImageCandidate {
    ImageModel *record = nullptr;
    QString id;
    QString title;
};

// The records the commit adds (see ImportCommitPlan), with what this commit counts of them.
struct CommitPlan : ImportCommitPlan {
    // Rows found to repeat a stored entry or an earlier row of this commit; added to the
    // analysis's duplicate count in the summary.
    qint64 duplicatesMet = 0;
};

// The working state of one commit: the running lists of salons and images (copied, then made),
// with their matching keys computed once per record. It touches no record.
class CommitRun
{
public:
    // The stored candidates are added in the order given, so indexes follow fetch order; records
    // made later are appended after them and are found by the same look-ups.
    CommitRun(const QList<SalonCandidate> &salons, const QList<ImageCandidate> &images, CommitPlan &plan)
        : m_plan(plan)
    {
        m_salons.reserve(salons.size());
        for (const SalonCandidate &salon : salons)
            addSalon(salon);
        m_images.reserve(images.size());
        for (const ImageCandidate &image : images)
            addImage(image);
    }

    // Resolves in order: the analysis's matched salon ID, then a unique reference key, then a
    // unique name among the allowed salons, and only then a new salon, and only for a proposal
    // marked new. Several matches at any key step throw rather than pick one.
    SalonCandidate resolveSalon(const ImportSalonProposal &proposal)
    {
        // A matched ID not among the candidates falls through, so the proposal is matched again by
        // its keys.
        if (proposal.matchedSalonID) {
            if (const qsizetype salon = m_salonsByID.value(*proposal.matchedSalonID, -1); salon >= 0)
                return m_salons[salon];
        }
        const QString referenceKey = normalizedReference(proposal.sourceFIAPReference);
        if (!referenceKey.isEmpty()) {
            const QList<qsizetype> byReference = m_salonsByReference.value(referenceKey);
            if (byReference.size() == 1)
                return m_salons[byReference.first()];
            if (byReference.size() > 1)
                throw FIAPPixorooImportCommitError(FIAPPixorooImportCommitError::Kind::ambiguousSalonMatch,
                                                   proposal.sourceName);
        }
        // Yearly editions share a name: with a reference, only salons without one match by name.
        QList<qsizetype> byName;
        for (qsizetype salon : m_salonsByName.value(matchingName(proposal.sourceName))) {
            // Example: stored A has reference key k1 and name n, stored B has no reference and
            // name n. A proposal with key k2 and name n keeps only B; a proposal without a
            // reference keeps both and throws as ambiguous.
            if (referenceKey.isEmpty() || m_referenceKeys[salon].isEmpty())
                byName.append(salon);
        }
        if (byName.size() == 1)
            return m_salons[byName.first()];
        if (byName.size() > 1)
            throw FIAPPixorooImportCommitError(FIAPPixorooImportCommitError::Kind::ambiguousSalonMatch,
                                               proposal.sourceName);
        // A proposal the analysis matched to a salon that can no longer be found is not made anew:
        // it stops the commit.
        if (!proposal.isNew)
            throw FIAPPixorooImportCommitError(FIAPPixorooImportCommitError::Kind::unresolvedSalon,
                                               proposal.sourceName);
        // The made salon joins the look-ups, so a later proposal with the same reference key or
        // name resolves to it instead of making another.
        return makeSalon(proposal);
    }

    // The same order as for salons, without a reference step: the matched image ID, then an exact
    // title key. The analysis's possible matches by shared words play no part here.
    ImageCandidate resolveImage(const ImportImageProposal &proposal)
    {
        if (proposal.matchedImageID) {
            if (const qsizetype image = m_imagesByID.value(*proposal.matchedImageID, -1); image >= 0)
                return m_images[image];
        }
        const QList<qsizetype> byTitle = m_imagesByTitle.value(matchingName(proposal.sourceTitle));
        if (byTitle.size() == 1)
            return m_images[byTitle.first()];
        if (byTitle.size() > 1)
            throw FIAPPixorooImportCommitError(FIAPPixorooImportCommitError::Kind::ambiguousImageMatch,
                                               proposal.sourceTitle);
        if (!proposal.isNew)
            throw FIAPPixorooImportCommitError(FIAPPixorooImportCommitError::Kind::unresolvedImage,
                                               proposal.sourceTitle);
        return makeImage(proposal);
    }

private:
    // Appends the candidate and indexes it by ID, reference key (when not empty) and name key; the
    // returned copy is what the resolver hands out.
    SalonCandidate addSalon(const SalonCandidate &salon)
    {
        const qsizetype index = m_salons.size();
        m_salons.append(salon);
        const QString referenceKey = normalizedReference(salon.fiapReference);
        m_referenceKeys.append(referenceKey);
        // With two candidates sharing an ID, only the first is found by ID.
        if (!m_salonsByID.contains(salon.id))
            m_salonsByID.insert(salon.id, index);
        if (!referenceKey.isEmpty())
            m_salonsByReference[referenceKey].append(index);
        m_salonsByName[matchingName(salon.name)].append(index);
        return m_salons[index];
    }

    ImageCandidate addImage(const ImageCandidate &image)
    {
        const qsizetype index = m_images.size();
        m_images.append(image);
        if (!m_imagesByID.contains(image.id))
            m_imagesByID.insert(image.id, index);
        m_imagesByTitle[matchingName(image.title)].append(index);
        return m_images[index];
    }

    SalonCandidate makeSalon(const ImportSalonProposal &proposal)
    {
        SalonModel::Fields fields;
        fields.id = TextServices::newUUIDString();
        fields.name = proposal.sourceName;
        fields.hasFIAPPatronage = true;
        fields.fiapReference = formattedFIAPReference(proposal.sourceFIAPReference);
        // defaultSalonScope reads the fields filled so far, so the patronage and reference must be
        // set before this line.
        fields.iaapTypeValue = rawValue(defaultSalonScope(fields));
        const auto salon = SalonModel::create(std::move(fields));
        // The plan holds the new record; it is inserted into the context only in the apply step.
        m_plan.salons.append(salon);
        return addSalon({salon.get(), salon->id(), salon->name(), salon->fiapReference()});
    }

    ImageCandidate makeImage(const ImportImageProposal &proposal)
    {
        ImageModel::Fields fields;
        fields.id = TextServices::newUUIDString();
        fields.title = proposal.sourceTitle;
        // New images are dated now, in UTC, like the entries made in prepare.
        fields.dateAdded = QDateTime::currentDateTimeUtc();
        const auto image = ImageModel::create(std::move(fields));
        m_plan.images.append(image);
        return addImage({image.get(), image->id(), image->title()});
    }

    CommitPlan &m_plan;
    // The candidates, named by their index in these lists.
    QList<SalonCandidate> m_salons;
    // Parallel to m_salons, index for index, so the name filter can check a candidate's reference
    // key without normalizing it again.
    QList<QString> m_referenceKeys;
    QHash<QString, qsizetype> m_salonsByID;
    QHash<QString, QList<qsizetype>> m_salonsByReference;
    QHash<QString, QList<qsizetype>> m_salonsByName;
    QList<ImageCandidate> m_images;
    QHash<QString, qsizetype> m_imagesByID;
    QHash<QString, QList<qsizetype>> m_imagesByTitle;
};

// The noun carries its own leading space and line breaks: (3, " new salons\n") gives "3 new
// salons\n".
QString countLine(qint64 count, const char *noun)
{
    return QString::number(count) + QLatin1String(noun);
}

} // namespace

// Keeps the ready rows in row order. New salons are counted by the key
// FIAPPixorooNewSalonResolution gives, which needs the rows in order, so proposals the commit will
// fold into one salon count once; new images count once per proposal ID. The duplicate and review
// counts come from the analysis summary unchanged.
ImportReadyRecords readyRecords(const ImportAnalysisResult &result)
{
    ImportReadyRecords records;
    FIAPPixorooNewSalonResolution salons;
    for (const ImportProposalRow &row : result.rows) {
        if (!isReadyRow(row))
            continue;
        records.rows.append(row);
        // Proposals that the commit resolves to one new salon count as one.
        if (row.salon->isNew)
            records.newSalonProposalIDs.insert(salons.salonKey(*row.salon));
        if (row.image->isNew)
            records.newImageProposalIDs.insert(row.image->proposalID);
    }
    records.duplicateEntries = result.summary.duplicateEntries;
    records.recordsNeedingReview = result.summary.recordsNeedingReview;
    return records;
}

// The new-entry count is the number of ready rows; the commit can add fewer when it meets further
// duplicates, which the completion text reports.
QString confirmationText(const ImportReadyRecords &records)
{
    return QStringLiteral("Velorine is about to add:\n\n") + countLine(records.newSalonProposalIDs.size(), " new salons\n")
           + countLine(records.newImageProposalIDs.size(), " new master images\n")
           + countLine(records.rows.size(), " new entries\n\n") + QStringLiteral("It will skip:\n\n")
           + countLine(records.duplicateEntries, " duplicate entries\n")
           + countLine(records.recordsNeedingReview, " records needing review\n\n")
           + QStringLiteral("A verified safety backup will be created before any records are added.");
}

bool confirmImport(const ImportReadyRecords &records, AlertPresenter &alerts)
{
    AlertRequest request;
    request.style = AlertStyle::warning;
    request.message = QStringLiteral("IMPORT FIAP / PIXOROO RECORDS?");
    request.informativeText = confirmationText(records);
    request.buttons = {AlertButton{QStringLiteral("Back Up & Import")},
                       AlertButton{QStringLiteral("Cancel"), AlertButton::Role::cancel}};
    // True only for the first button, Back Up & Import, at index 0.
    return alerts.runModal(request) == 0;
}

// One proposal per proposal ID, the first in row order; rows without a salon proposal are skipped.
// Rows sharing an ID therefore resolve once and share one salon.
QList<ImportSalonProposal> uniqueSalonProposals(const QList<ImportProposalRow> &rows)
{
    QList<ImportSalonProposal> proposals;
    for (const ImportProposalRow &row : rows) {
        if (row.salon)
            proposals.append(*row.salon);
    }
    return uniqued(proposals, [](const ImportSalonProposal &proposal) { return proposal.proposalID; });
}

QList<ImportImageProposal> uniqueImageProposals(const QList<ImportProposalRow> &rows)
{
    QList<ImportImageProposal> proposals;
    for (const ImportProposalRow &row : rows) {
        if (row.image)
            proposals.append(*row.image);
    }
    return uniqued(proposals, [](const ImportImageProposal &proposal) { return proposal.proposalID; });
}

// A trimmed reference of at least five code points, all numbers by QChar::isNumber, gets a slash
// after the fourth: " 2023456 " gives "2023/456". Any other input is returned as given, untrimmed.
QString formattedFIAPReference(const QString &reference)
{
    const QString trimmed = TextServices::trimmed(reference);
    const QList<uint> codePoints = trimmed.toUcs4();
    if (codePoints.size() < 5)
        return reference;
    for (uint codePoint : codePoints) {
        if (!QChar::isNumber(char32_t(codePoint)))
            return reference;
    }
    const auto text = [](const QList<uint> &points) {
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
    };
    return text(codePoints.mid(0, 4)) + u'/' + text(codePoints.mid(4));
}

// Returns the summary, or none with errorDescription (when not null) set to the sentence to show.
// A failure leaves records already inserted in the context for the caller to roll back.
std::optional<FIAPPixorooImportCommitSummary> commit(const ImportReadyRecords &records, ModelContext &context,
                                                     const QString &safetyBackupPath, QString *errorDescription)
{
    // The stored records are copied on their thread a slice at a time and the new records made
    // beside it (on the thread `xlsx-commit`) while the windows repaint; they are inserted and
    // saved on the records' thread in one call, after which nothing else is done there.
    QList<EntryDuplicateKey> storedKeys;
    QList<SalonCandidate> storedSalons;
    QList<ImageCandidate> storedImages;
    CommitPlan plan;
    std::optional<StoreError> saveError;
    bool saved = false;
    bool droppedMeanwhile = false;
    // Writes the description when a pointer was given and yields none, so each failure path is one
    // return.
    const auto fail = [errorDescription](const QString &description) {
        if (errorDescription)
            *errorDescription = description;
        return std::nullopt;
    };
    // Starts from an empty plan each time it runs. All salons and images are resolved before any
    // entry is built, so every row finds its candidates; each added entry's key joins the set, so
    // a later row with the same key counts as a duplicate instead.
    const auto prepare = [&] {
        plan = CommitPlan();
        CommitRun run(storedSalons, storedImages, plan);
        QHash<QString, SalonCandidate> salons;
        for (const ImportSalonProposal &proposal : uniqueSalonProposals(records.rows))
            salons.insert(proposal.proposalID, run.resolveSalon(proposal));
        QHash<QString, ImageCandidate> images;
        for (const ImportImageProposal &proposal : uniqueImageProposals(records.rows))
            images.insert(proposal.proposalID, run.resolveImage(proposal));

        QSet<EntryDuplicateKey> keys;
        keys.reserve(storedKeys.size() + records.rows.size());
        for (const EntryDuplicateKey &key : std::as_const(storedKeys))
            keys.insert(key);
        for (const ImportProposalRow &row : records.rows) {
            // A ready row missing a proposal, its class or result, or whose proposal did not
            // resolve, throws and ends the whole commit.
            if (!row.salon || !row.image || !row.entry || !row.entry->entryClass || !row.entry->result
                || !salons.contains(row.salon->proposalID) || !images.contains(row.image->proposalID))
                throw FIAPPixorooImportCommitError(FIAPPixorooImportCommitError::Kind::unresolvedProposal);
            const SalonCandidate &salon = salons[row.salon->proposalID];
            const ImageCandidate &image = images[row.image->proposalID];
            const EntryDuplicateKey key{image.id, salon.id, *row.entry->entryClass, row.entry->imageType};
            if (keys.contains(key)) {
                ++plan.duplicatesMet;
                continue;
            }
            EntryModel::Fields fields;
            fields.id = TextServices::newUUIDString();
            // The workbook's title, trimmed, falling back to the resolved image's title when it is
            // blank.
            fields.submittedTitle = TextServices::trimmed(row.image->sourceTitle);
            if (fields.submittedTitle.isEmpty())
                fields.submittedTitle = TextServices::trimmed(image.title);
            fields.entryClassValue = rawValue(*row.entry->entryClass);
            fields.statusValue = rawValue(*row.entry->result);
            fields.imageTypeValue = rawValue(ImageType::projectedImage);
            fields.entryDate = QDateTime::currentDateTimeUtc();
            // The entry points at the candidate's record, whether stored or made by this commit.
            plan.entries.append({EntryModel::create(std::move(fields)), image.record, salon.record});
            keys.insert(key);
        }
    };
    try {
        // A cancelled wait counts as a failure only when the save has not happened; once saved,
        // the summary is still returned.
        const bool ended = BusyIndicator::runBeside("xlsx-commit", [&] {
            RecordSlices::copyPrepareAndApply(
                context,
                [&](const RecordLists &lists) {
                    // Clears the copies and reserves room before the first slice is copied.
                    storedKeys.clear();
                    storedKeys.reserve(lists.entries.size());
                    storedSalons.clear();
                    storedSalons.reserve(lists.salons.size());
                    storedImages.clear();
                    storedImages.reserve(lists.images.size());
                },
                [&](const RecordLists &lists, qsizetype from, qsizetype count) {
                    // Each slice copies the same index range from each of the three lists; mid
                    // yields fewer or none past a list's end.
                    for (SalonModel *salon : lists.salons.mid(from, count))
                        storedSalons.append({salon, salon->id(), salon->name(), salon->fiapReference()});
                    for (ImageModel *image : lists.images.mid(from, count))
                        storedImages.append({image, image->id(), image->title()});
                    for (const EntryModel *entry : lists.entries.mid(from, count)) {
                        if (auto key = EntryDuplicateKey::of(*entry))
                            storedKeys.append(std::move(*key));
                    }
                },
                prepare,
                [&] {
                    plan.insertInto(context);
                },
                [&](bool changedSinceApply) {
                    // A false return from saveInto means the save was dropped because the records
                    // changed; saved is true only when it was neither dropped nor failed.
                    droppedMeanwhile = !plan.saveInto(context, changedSinceApply, saveError);
                    saved = !droppedMeanwhile && !saveError;
                });
        });
        if (!ended && !saved)
            return fail(FIAPPixorooImportCommitError(FIAPPixorooImportCommitError::Kind::workStopped,
                                                     QStringLiteral("it was stopped because Velorine is quitting."))
                            .description());
    } catch (const FIAPPixorooImportCommitError &error) {
        // Errors thrown by the resolver or by prepare carry their own description.
        return fail(error.description());
    } catch (...) {
        // Any other exception is a failure only before the save; after it, the summary is still
        // returned.
        if (!saved)
            return fail(FIAPPixorooImportCommitError(FIAPPixorooImportCommitError::Kind::workStopped,
                                                     failureDescription(std::current_exception()))
                            .description());
    }
    if (droppedMeanwhile)
        return fail(FIAPPixorooImportCommitError(
                        FIAPPixorooImportCommitError::Kind::workStopped,
                        QStringLiteral("the records were changed while it was being saved; nothing was imported."))
                        .description());
    if (saveError)
        return fail(saveError->description());

    FIAPPixorooImportCommitSummary summary;
    summary.addedSalons = plan.salons.size();
    summary.addedImages = plan.images.size();
    summary.addedEntries = plan.entries.size();
    // The analysis's duplicates plus those the commit met: 3 and 1 give 4.
    summary.skippedDuplicates = records.duplicateEntries + plan.duplicatesMet;
    summary.skippedNeedsReview = records.recordsNeedingReview;
    summary.safetyBackupPath = safetyBackupPath;
    return summary;
}

QString completionText(const FIAPPixorooImportCommitSummary &summary)
{
    return QStringLiteral("Added:\n\n") + countLine(summary.addedSalons, " salons\n")
           + countLine(summary.addedImages, " master images\n") + countLine(summary.addedEntries, " entries\n\n")
           + QStringLiteral("Skipped:\n\n") + countLine(summary.skippedDuplicates, " duplicate entries\n")
           + countLine(summary.skippedNeedsReview, " records needing review\n\n") + QStringLiteral("Safety backup:\n")
           + summary.safetyBackupPath;
}

void showCompletion(const FIAPPixorooImportCommitSummary &summary, AlertPresenter &alerts)
{
    alerts.showInformationalAlert(QStringLiteral("FIAP/Pixoroo Import Complete"), completionText(summary));
}

// Runs the steps in order: ready rows, confirmation, busy feedback, saving the context, the safety
// backup, the commit, and the rollback on failure. Returns true only when the import was saved.
bool importReadyRecords(const ImportAnalysisResult &result, ModelContext &context, AlertPresenter &alerts,
                        BusyIndicator *busy)
{
    const ImportReadyRecords records = readyRecords(result);
    if (records.rows.isEmpty()) {
        alerts.showInformationalAlert(QStringLiteral("No Ready Records to Import"),
                                      QStringLiteral("This preview does not contain any records that can be imported "
                                                     "safely yet."));
        return false;
    }
    if (!confirmImport(records, alerts))
        return false;

    // The work shows the busy feedback; the alerts come once it has ended.
    std::optional<BusyIndicator::Scope> working;
    // Held in an optional so the busy feedback can end before any alert is shown.
    working.emplace(busy, QStringLiteral("Importing the records…"));
    const auto notStarted = [&](const QString &description) {
        working.reset();
        alerts.showCriticalAlert(QStringLiteral("FIAP/Pixoroo Import Was Not Started"),
                                 QStringLiteral("Velorine could not create and verify the required safety backup.\n\n"
                                                "No Velorine records were changed.\n\n")
                                     + description);
        return false;
    };
    // Pending changes are saved before the backup is made; an error here stops the import before
    // any record is created.
    if (const auto error = context.save())
        return notStarted(error->description());
    // Starts as invalidBackup, so a description is at hand even if the call leaves it unset.
    BackupError backupError = BackupError::invalidBackup();
    const auto backupPath = SalonDatabaseBackupManager::createSafetyBackup(context, safetyBackupPrefix, &backupError);
    if (!backupPath)
        return notStarted(backupError.description());

    QString failure;
    const auto summary = commit(records, context, *backupPath, &failure);
    // Rolled back while the busy feedback is still up, before the failure alert.
    if (!summary)
        context.rollback();
    working.reset();
    if (!summary) {
        // The alert gives the backup path with the failure so the backup can be restored if
        // anything was persisted.
        alerts.showCriticalAlert(QStringLiteral("FIAP/Pixoroo Import Failed"),
                                 QStringLiteral("Velorine could not complete the import.\n\n"
                                                "Unsaved import changes were rolled back where the database allowed.\n"
                                                "If any records were persisted before the failure, restore the "
                                                "verified safety backup:\n\n")
                                     + *backupPath + QStringLiteral("\n\n") + failure);
        return false;
    }
    showCompletion(*summary, alerts);
    return true;
}

} // namespace FIAPPixorooImport
