#pragma once

// The analysis: compares the source rows with the salons, images and entries in the store and
// turns each row into a CSVImportRow (matched or proposed salon and image, the entry, duplicates,
// issues, state), with the summary counts and the lists of existing records the review offers.
// It reads working copies of the records taken once and cannot fail.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <optional>
#include <utility>

#include "import/CSVImportRecords.h"
#include "import/VelorineCSVReader.h"

class EntryModel;
class ImageModel;
class ModelContext;
class SalonModel;

// The analysis' copy of a stored salon.
struct CSVSalonSnapshot {
    QString id;
    QString name;
    // The name's matching key (trimmed, lower-cased).
    QString normalizedName;
    std::optional<QDateTime> closingDate;
    QString fiapReference;
    QString psaReference;
    QString iaapReference;
    QString gpuReference;
    QString bpeReference;
    QString ukicpgReference;

    explicit CSVSalonSnapshot(const SalonModel &salon);
    CSVSalonSnapshot() = default;
    const QString &reference(CSVPatronageKind kind) const;
    CSVSalonCandidate candidate() const;
};

struct CSVImageSnapshot {
    QString id;
    QString title;
    QString normalizedTitle;

    explicit CSVImageSnapshot(const ImageModel &image);
    CSVImageSnapshot() = default;
};

struct CSVEntrySnapshot {
    std::optional<QString> salonID;
    std::optional<QString> imageID;
    EntryClass entryClass = EntryClass::openColour;
    ImageType imageType = ImageType::projectedImage;

    explicit CSVEntrySnapshot(const EntryModel &entry);
    CSVEntrySnapshot() = default;
};

// The snapshots with the indexes the matching looks up: salons by name key and by each kind's
// reference key (every salon, in store order), images by title key (the first in store order),
// and the entry keys of existing entries.
class CSVAnalysisSnapshots
{
public:
    CSVAnalysisSnapshots(QList<CSVSalonSnapshot> salons, QList<CSVImageSnapshot> images,
                         QList<CSVEntrySnapshot> entries);

    const QList<CSVSalonSnapshot> &salons() const { return m_salons; }
    const QList<CSVImageSnapshot> &images() const { return m_images; }
    const QList<CSVEntrySnapshot> &entries() const { return m_entries; }

    // Indexes into salons(), in store order.
    QList<qsizetype> salonsWithName(const QString &normalizedName) const;
    QList<qsizetype> salonsWithReference(CSVPatronageKind kind, const QString &referenceKey) const;
    // Index into images(), or -1.
    qsizetype firstImageWithTitle(const QString &normalizedTitle) const;
    bool hasEntry(const QString &salonID, const QString &imageID, EntryClass entryClass, ImageType type) const;

private:
    QList<CSVSalonSnapshot> m_salons;
    QList<CSVImageSnapshot> m_images;
    QList<CSVEntrySnapshot> m_entries;
    QHash<QString, QList<qsizetype>> m_salonsByName;
    std::array<QHash<QString, QList<qsizetype>>, 6> m_salonsByReference;
    QHash<QString, qsizetype> m_imagesByTitle;
    QSet<QString> m_entryKeys;
};

struct CSVSalonMatch {
    QString proposalID;
    std::optional<QString> matchedSalonID;
    std::optional<CSVSalonSnapshot> matchedSalon;
    QList<CSVSalonSnapshot> candidateSalons;
    bool isNew = false;
    QList<CSVImportIssue> issues;
};

struct CSVImageMatch {
    QString proposalID;
    std::optional<QString> matchedImageID;
    std::optional<QString> matchedImageTitle;
    bool isNew = true;
};

namespace VelorineCSVImport {

// Analyses every source row against the records of the store, in file order.
CSVImportAnalysisResult analyse(const QString &fileURL, const CSVReadingResult &reading,
                                const QList<SalonModel *> &salons, const QList<ImageModel *> &images,
                                const QList<EntryModel *> &entries);
CSVImportAnalysisResult analyse(const QString &fileURL, const CSVReadingResult &reading,
                                const CSVAnalysisSnapshots &snapshots);

// The snapshots of the context's records. Called from a work beside the records' thread, the
// records are copied there a slice at a time (RecordSlices) and the look-ups built beside it.
CSVAnalysisSnapshots snapshotsOf(ModelContext &context);

// Reads the file at path and analyses it against the context's records, beside the records'
// thread (BusyIndicator::runBeside, on the thread `csv-analysis`), which repaints and answers
// meanwhile. The result; none with `failure` set to the sentence to show when the file could not
// be read or the work failed, or left empty when the wait was cancelled (Velorine is ending).
std::optional<CSVImportAnalysisResult> readAndAnalyse(const QString &path, ModelContext &context, QString *failure);

// One row; runningEntryKeys is shared by the rows of a file and extended here.
CSVImportRow analyseRow(const CSVSourceRow &sourceRow, const CSVAnalysisSnapshots &snapshots,
                        QSet<QString> &runningEntryKeys);

// By the first given reference kind that finds a salon, else by name (narrowed by the closing
// day when several salons share it).
CSVSalonMatch matchSalon(const QString &name, const std::optional<QDateTime> &closingDate,
                         const CSVSourceRow &row, const CSVAnalysisSnapshots &snapshots);

// The six kinds with the row's trimmed reference texts, blank ones included.
QList<std::pair<CSVPatronageKind, QString>> patronageReferences(const CSVSourceRow &row);

// The first given reference: "new-salon-<KIND>:<reference key>"; without one, the name key.
QString newSalonProposalKey(const QString &name, const std::optional<QDateTime> &closingDate,
                            const QList<std::pair<CSVPatronageKind, QString>> &references);

CSVImageMatch matchImage(const QString &title, const CSVAnalysisSnapshots &snapshots);

// "<KIND> reference conflicts with matched salon" for each kind whose reference is given on both
// sides with different keys.
QList<CSVImportIssue> referenceConflicts(const CSVSourceRow &row, const std::optional<CSVSalonSnapshot> &matchedSalon);

// "salon|image|class|type" with the matched ids or else the proposal keys.
QString entryKey(const CSVSalonProposal &salon, const CSVImageProposal &image, EntryClass entryClass,
                 ImageType type);

} // namespace VelorineCSVImport
