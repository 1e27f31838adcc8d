#include "import/FIAPPixorooImportCommit.h"

#include <QHash>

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

std::optional<EntryDuplicateKey> EntryDuplicateKey::of(const EntryModel &entry)
{
    if (!entry.image() || !entry.salon())
        return std::nullopt;
    return EntryDuplicateKey{entry.image()->id(), entry.salon()->id(), entry.entryClass(), entry.imageType()};
}

size_t qHash(const EntryDuplicateKey &key, size_t seed)
{
    return qHashMulti(seed, key.imageID, key.salonID, rawValue(key.entryClass), rawValue(key.imageType));
}

namespace FIAPPixorooImport {

namespace {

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

// The working state of one commit: the running lists of salons and images (fetched, then
// created), with their matching keys computed once per record.
class CommitRun
{
public:
    CommitRun(ModelContext &context) : m_context(context)
    {
        for (SalonModel *salon : context.fetchSalons())
            addSalon(salon);
        for (ImageModel *image : context.fetchImages())
            addImage(image);
    }

    SalonModel *resolveSalon(const ImportSalonProposal &proposal)
    {
        if (proposal.matchedSalonID) {
            if (SalonModel *salon = m_salonsByID.value(*proposal.matchedSalonID))
                return salon;
        }
        const QString referenceKey = normalizedReference(proposal.sourceFIAPReference);
        if (!referenceKey.isEmpty()) {
            const QList<SalonModel *> byReference = m_salonsByReference.value(referenceKey);
            if (byReference.size() == 1)
                return byReference.first();
            if (byReference.size() > 1)
                throw FIAPPixorooImportCommitError(FIAPPixorooImportCommitError::Kind::ambiguousSalonMatch,
                                                   proposal.sourceName);
        }
        // Yearly editions share a name: with a reference, only salons without one match by name.
        QList<SalonModel *> byName;
        for (SalonModel *salon : m_salonsByName.value(matchingName(proposal.sourceName))) {
            if (referenceKey.isEmpty() || m_referenceKeys.value(salon).isEmpty())
                byName.append(salon);
        }
        if (byName.size() == 1)
            return byName.first();
        if (byName.size() > 1)
            throw FIAPPixorooImportCommitError(FIAPPixorooImportCommitError::Kind::ambiguousSalonMatch,
                                               proposal.sourceName);
        if (!proposal.isNew)
            throw FIAPPixorooImportCommitError(FIAPPixorooImportCommitError::Kind::unresolvedSalon,
                                               proposal.sourceName);
        return makeSalon(proposal);
    }

    ImageModel *resolveImage(const ImportImageProposal &proposal)
    {
        if (proposal.matchedImageID) {
            if (ImageModel *image = m_imagesByID.value(*proposal.matchedImageID))
                return image;
        }
        const QList<ImageModel *> byTitle = m_imagesByTitle.value(matchingName(proposal.sourceTitle));
        if (byTitle.size() == 1)
            return byTitle.first();
        if (byTitle.size() > 1)
            throw FIAPPixorooImportCommitError(FIAPPixorooImportCommitError::Kind::ambiguousImageMatch,
                                               proposal.sourceTitle);
        if (!proposal.isNew)
            throw FIAPPixorooImportCommitError(FIAPPixorooImportCommitError::Kind::unresolvedImage,
                                               proposal.sourceTitle);
        return makeImage(proposal);
    }

    qint64 addedSalons = 0;
    qint64 addedImages = 0;

private:
    void addSalon(SalonModel *salon)
    {
        const QString referenceKey = normalizedReference(salon->fiapReference());
        m_referenceKeys.insert(salon, referenceKey);
        if (!m_salonsByID.contains(salon->id()))
            m_salonsByID.insert(salon->id(), salon);
        if (!referenceKey.isEmpty())
            m_salonsByReference[referenceKey].append(salon);
        m_salonsByName[matchingName(salon->name())].append(salon);
    }

    void addImage(ImageModel *image)
    {
        if (!m_imagesByID.contains(image->id()))
            m_imagesByID.insert(image->id(), image);
        m_imagesByTitle[matchingName(image->title())].append(image);
    }

    SalonModel *makeSalon(const ImportSalonProposal &proposal)
    {
        SalonModel::Fields fields;
        fields.id = TextServices::newUUIDString();
        fields.name = proposal.sourceName;
        fields.hasFIAPPatronage = true;
        fields.fiapReference = formattedFIAPReference(proposal.sourceFIAPReference);
        fields.iaapTypeValue = rawValue(defaultSalonScope(fields));
        const auto salon = SalonModel::create(std::move(fields));
        m_context.insert(salon);
        addSalon(salon.get());
        ++addedSalons;
        return salon.get();
    }

    ImageModel *makeImage(const ImportImageProposal &proposal)
    {
        ImageModel::Fields fields;
        fields.id = TextServices::newUUIDString();
        fields.title = proposal.sourceTitle;
        fields.dateAdded = QDateTime::currentDateTimeUtc();
        const auto image = ImageModel::create(std::move(fields));
        m_context.insert(image);
        addImage(image.get());
        ++addedImages;
        return image.get();
    }

    ModelContext &m_context;
    QHash<QString, SalonModel *> m_salonsByID;
    QHash<QString, QList<SalonModel *>> m_salonsByReference;
    QHash<QString, QList<SalonModel *>> m_salonsByName;
    QHash<const SalonModel *, QString> m_referenceKeys;
    QHash<QString, ImageModel *> m_imagesByID;
    QHash<QString, QList<ImageModel *>> m_imagesByTitle;
};

QString countLine(qint64 count, const char *noun)
{
    return QString::number(count) + QLatin1String(noun);
}

} // namespace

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
    return alerts.runModal(request) == 0;
}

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

// The keys of the stored entries: the records are copied on their thread a slice at a time and the
// keys hashed beside it (on the thread `xlsx-commit`), while the windows repaint. Throws the
// commit's error when the work failed or was stopped.
QSet<EntryDuplicateKey> storedEntryKeys(ModelContext &context)
{
    QSet<EntryDuplicateKey> keys;
    bool ended = false;
    try {
        ended = BusyIndicator::runBeside("xlsx-commit", [&] {
            QList<EntryDuplicateKey> stored;
            RecordSlices::copy(
                context,
                [&](const RecordLists &lists) {
                    stored.clear();
                    stored.reserve(lists.entries.size());
                },
                [&](const RecordLists &lists, qsizetype from, qsizetype count) {
                    for (const EntryModel *entry : lists.entries.mid(from, count)) {
                        if (auto key = EntryDuplicateKey::of(*entry))
                            stored.append(std::move(*key));
                    }
                });
            keys.reserve(stored.size());
            for (const EntryDuplicateKey &key : std::as_const(stored))
                keys.insert(key);
        });
    } catch (...) {
        throw FIAPPixorooImportCommitError(FIAPPixorooImportCommitError::Kind::workStopped,
                                           failureDescription(std::current_exception()));
    }
    if (!ended)
        throw FIAPPixorooImportCommitError(FIAPPixorooImportCommitError::Kind::workStopped,
                                           QStringLiteral("it was stopped because Velorine is quitting."));
    return keys;
}

std::optional<FIAPPixorooImportCommitSummary> commit(const ImportReadyRecords &records, ModelContext &context,
                                                     const QString &safetyBackupPath, QString *errorDescription)
{
    try {
        // First, while no record is held here: the windows turn their loop meanwhile.
        QSet<EntryDuplicateKey> keys = storedEntryKeys(context);
        CommitRun run(context);
        QHash<QString, SalonModel *> salons;
        for (const ImportSalonProposal &proposal : uniqueSalonProposals(records.rows))
            salons.insert(proposal.proposalID, run.resolveSalon(proposal));
        QHash<QString, ImageModel *> images;
        for (const ImportImageProposal &proposal : uniqueImageProposals(records.rows))
            images.insert(proposal.proposalID, run.resolveImage(proposal));


        FIAPPixorooImportCommitSummary summary;
        qint64 duplicatesMet = 0;
        for (const ImportProposalRow &row : records.rows) {
            if (!row.salon || !row.image || !row.entry || !row.entry->entryClass || !row.entry->result
                || !salons.contains(row.salon->proposalID) || !images.contains(row.image->proposalID))
                throw FIAPPixorooImportCommitError(FIAPPixorooImportCommitError::Kind::unresolvedProposal);
            SalonModel *salon = salons.value(row.salon->proposalID);
            ImageModel *image = images.value(row.image->proposalID);
            const EntryDuplicateKey key{image->id(), salon->id(), *row.entry->entryClass, row.entry->imageType};
            if (keys.contains(key)) {
                ++duplicatesMet;
                continue;
            }
            EntryModel::Fields fields;
            fields.id = TextServices::newUUIDString();
            fields.submittedTitle = TextServices::trimmed(row.image->sourceTitle);
            if (fields.submittedTitle.isEmpty())
                fields.submittedTitle = TextServices::trimmed(image->title());
            fields.entryClassValue = rawValue(*row.entry->entryClass);
            fields.statusValue = rawValue(*row.entry->result);
            fields.imageTypeValue = rawValue(ImageType::projectedImage);
            fields.entryDate = QDateTime::currentDateTimeUtc();
            fields.image = image;
            fields.salon = salon;
            context.insert(EntryModel::create(std::move(fields)));
            keys.insert(key);
            ++summary.addedEntries;
        }
        if (const auto error = context.save()) {
            if (errorDescription)
                *errorDescription = error->description();
            return std::nullopt;
        }
        summary.addedSalons = run.addedSalons;
        summary.addedImages = run.addedImages;
        summary.skippedDuplicates = records.duplicateEntries + duplicatesMet;
        summary.skippedNeedsReview = records.recordsNeedingReview;
        summary.safetyBackupPath = safetyBackupPath;
        return summary;
    } catch (const FIAPPixorooImportCommitError &error) {
        if (errorDescription)
            *errorDescription = error.description();
        return std::nullopt;
    }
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
    working.emplace(busy, QStringLiteral("Importing the records…"));
    const auto notStarted = [&](const QString &description) {
        working.reset();
        alerts.showCriticalAlert(QStringLiteral("FIAP/Pixoroo Import Was Not Started"),
                                 QStringLiteral("Velorine could not create and verify the required safety backup.\n\n"
                                                "No Velorine records were changed.\n\n")
                                     + description);
        return false;
    };
    if (const auto error = context.save())
        return notStarted(error->description());
    BackupError backupError = BackupError::invalidBackup();
    const auto backupPath = SalonDatabaseBackupManager::createSafetyBackup(context, safetyBackupPrefix, &backupError);
    if (!backupPath)
        return notStarted(backupError.description());

    QString failure;
    const auto summary = commit(records, context, *backupPath, &failure);
    if (!summary)
        context.rollback();
    working.reset();
    if (!summary) {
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
