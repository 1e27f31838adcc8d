#pragma once

// The analysis of a read Pixoroo/FIAP workbook against the stored records: for every source row
// the salon and master image it belongs to (existing, ambiguous or new), its entry class and
// result, whether the entry already exists, the issues to review and the row's state. It works
// on snapshots taken once from the fetched records, writes nothing and never fails.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "import/FIAPPixorooWorkbookReading.h"
#include "import/ImportAnalysisResult.h"

class EntryModel;
class ImageModel;
class ModelContext;
class SalonModel;

struct SalonSnapshot {
    QString id;
    QString name;
    QString normalizedName;          // trimmed, canonically composed, lower-cased
    QString normalizedFIAPReference; // the key of the stored reference, patronage on or off
};

struct ImageSnapshot {
    QString id;
    QString title;
    QString normalizedTitle;
};

struct EntrySnapshot {
    std::optional<QString> salonID;
    std::optional<QString> imageID;
    EntryClass entryClass = EntryClass::openColour;
    ImageType imageType = ImageType::projectedImage;
};

// The snapshots with the look-ups the matching needs, built once per analysis. "First" always
// means first in fetch order.
class FIAPPixorooImportSnapshots
{
public:
    FIAPPixorooImportSnapshots(QList<SalonSnapshot> salons, QList<ImageSnapshot> images, QList<EntrySnapshot> entries);
    static FIAPPixorooImportSnapshots fromRecords(const QList<SalonModel *> &salons, const QList<ImageModel *> &images,
                                                  const QList<EntryModel *> &entries);
    // The snapshots of the context's records. Called from a work beside the records' thread, the
    // records are copied there a slice at a time (RecordSlices) and the look-ups built beside it.
    static FIAPPixorooImportSnapshots fromContext(ModelContext &context);

    const QList<SalonSnapshot> &salons() const { return m_salons; }
    const QList<ImageSnapshot> &images() const { return m_images; }
    // The identities of the entries with both a salon and an image, in fetch order.
    const QList<ImportEntryIdentity> &entryIdentities() const { return m_entryIdentities; }
    const QSet<ImportEntryIdentity> &entryIdentitySet() const { return m_entryIdentitySet; }

    // Indexes of the salons with this reference key (non-empty) or name key, in fetch order.
    QList<qsizetype> salonsWithReference(const QString &referenceKey) const { return m_salonsByReference.value(referenceKey); }
    QList<qsizetype> salonsWithName(const QString &nameKey) const { return m_salonsByName.value(nameKey); }
    // The first image with this title key.
    std::optional<qsizetype> firstImageWithTitle(const QString &titleKey) const;
    // The first image whose title's word set contains, or is contained in, the given non-empty set.
    std::optional<qsizetype> firstImageSharingWords(const QSet<QString> &words) const;

private:
    QList<SalonSnapshot> m_salons;
    QList<ImageSnapshot> m_images;
    QList<ImportEntryIdentity> m_entryIdentities;
    QSet<ImportEntryIdentity> m_entryIdentitySet;
    QHash<QString, QList<qsizetype>> m_salonsByReference;
    QHash<QString, QList<qsizetype>> m_salonsByName;
    QHash<QString, qsizetype> m_firstImageByTitle;
    // Each stored title's word set, built once, and the images in which each word occurs.
    QList<QSet<QString>> m_imageWords;
    QHash<QString, QList<qsizetype>> m_imagesByWord;
};

struct FIAPPixorooSalonMatch {
    QString proposalID;
    std::optional<QString> matchedSalonID;
    std::optional<QString> matchedSalonName;
    bool isNew = false;
    std::optional<QString> issue; // "Ambiguous FIAP reference match" or "Ambiguous salon name match"
};

struct FIAPPixorooImageMatch {
    QString proposalID;
    std::optional<QString> matchedImageID;
    std::optional<QString> matchedImageTitle;
    std::optional<QString> possibleMatchID;
    std::optional<QString> possibleMatchTitle;
    bool isNew = false;
};

template <typename Value>
struct FIAPPixorooReading {
    std::optional<Value> value;
    std::optional<QString> issue;
};

// Which salon the new salon proposals of the ready rows become when the import runs. The import
// makes a salon for the first proposal of a salon and lets a later proposal find that salon by
// its reference key, or by its name where either side has no reference; this follows the same
// rules in the same order, with keys in place of the salons.
class FIAPPixorooNewSalonResolution
{
public:
    // The key of the salon the proposal stands for: its own key for an existing salon or for a
    // salon the import makes for it, else the key of the earlier proposal whose salon it takes.
    // Proposals are to be given in the order of their rows.
    QString salonKey(const ImportSalonProposal &proposal);

private:
    struct NewSalon {
        QString referenceKey;
        QString key;
    };
    // The salons the import would make: by reference key (one each), and by name key.
    QHash<QString, QString> m_madeByReference;
    QHash<QString, QList<NewSalon>> m_madeByName;
    QHash<QString, QString> m_keyOfProposal;
};

namespace FIAPPixorooImport {

// Marks, in row order, each ready row whose entry (salon, image, class and type, as the import
// resolves them) an earlier ready row adds already: the import would skip it as a duplicate. A
// duplicate that no stored entry explains is such a mark from an earlier call and is decided
// again, so that the rows can be marked anew after review.
void markRepeatedEntries(QList<ImportProposalRow> &rows, const QSet<ImportEntryIdentity> &existingEntryKeys);

// The key under which names and titles are matched: trimmed, canonically composed, lower-cased.
QString matchingName(const QString &text);

ImportAnalysisResult analyse(const QString &workbookPath, const FIAPPixorooWorkbookReading &reading,
                             const QList<SalonModel *> &salons, const QList<ImageModel *> &images,
                             const QList<EntryModel *> &entries);
ImportAnalysisResult analyse(const QString &workbookPath, const FIAPPixorooWorkbookReading &reading,
                             const FIAPPixorooImportSnapshots &snapshots);

// Reads the workbook and analyses it against the context's records, beside the records' thread
// (BusyIndicator::runBeside, on the thread `xlsx-analysis`), which repaints and answers meanwhile.
// The result; none with `failure` set to the sentence to show when the workbook could not be read
// or the work failed, or left empty when the wait was cancelled (Velorine is ending).
std::optional<ImportAnalysisResult> readAndAnalyse(const QString &workbookPath, ModelContext &context,
                                                   QString *failure);

ImportProposalRow analyseRow(const ImportSourceRow &row, const FIAPPixorooImportSnapshots &snapshots);

// By reference key first (one salon: it; several: ambiguous, no name matching), then by name
// among the salons where the workbook's or the stored reference key is empty, so that yearly
// editions of one salon stay apart; else a new salon.
FIAPPixorooSalonMatch matchSalon(const QString &name, const QString &reference,
                                 const FIAPPixorooImportSnapshots &snapshots);
// "new-salon-fiap:" + the reference key, or "new-salon-name:" + the name key without one.
QString newSalonProposalID(const QString &name, const QString &normalizedReference);

FIAPPixorooImageMatch matchImage(const QString &title, const FIAPPixorooImportSnapshots &snapshots);
// The lower-cased words of a title: runs of user-perceived characters whose base is a letter or a
// number, each with the marks that follow it.
QSet<QString> titleWordSet(const QString &title);

// The class of a SectionName keyword; an issue for a blank or unknown value.
FIAPPixorooReading<EntryClass> entryClass(const QString &sectionName);
// The result of the Accepted and Award values; an issue when they give none.
FIAPPixorooReading<EntryStatus> result(const QString &accepted, const QString &award);

} // namespace FIAPPixorooImport
