/*
 * Turns the rows of a Pixoroo workbook into import proposals, matched against snapshots of the
 * stored salons, images and entries. FIAPPixorooImportSnapshots copies the records once and
 * indexes them by reference, name, title and title word. RowAnalyser then reads each row, working
 * out what each distinct cell text gives only once through DerivedFromTexts, and builds the row's
 * salon, image and entry proposals, its issues and its state. Once all rows are analysed,
 * markRepeatedEntries marks later ready rows that would add the same entry as an earlier one, with
 * FIAPPixorooNewSalonResolution letting new salons that will merge count as one. readAndAnalyse
 * runs the reading and the analysis beside the busy indicator and turns any failure into a
 * description.
 */
#include "import/FIAPPixorooImportAnalysis.h"

#include "import/ReferenceNormalization.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/BusyIndicator.h"
#include "platform/TextServices.h"
#include "platform/TextUnits.h"
#include "platform/WorkerThread.h"
#include "store/ModelContext.h"
#include "store/RecordSlices.h"

namespace {

// The value counted as empty under SectionName and Award (Pixoroo writes it for "none").
const QString blankMarker = QStringLiteral("16");

// Compares the whole trimmed text, so a value holding the marker among other characters is kept as
// it is.
QString withoutBlankMarker(const QString &trimmed)
{
    return trimmed == blankMarker ? QString() : trimmed;
}

// An empty text never equals a word, so an empty Accepted cell reads as neither yes nor no. The
// comparison ignores case under the locale, so "yes" and "Yes" both match "YES".
bool equalsWord(const QString &trimmed, const QString &word)
{
    return !trimmed.isEmpty() && TextServices::localizedCaseInsensitiveCompare(trimmed, word) == 0;
}

// Every type other than print gives "PI". Stored entry identities carry this text, so anything
// compared against them must build its type text the same way.
QString imageTypeValue(ImageType type)
{
    return type == ImageType::print ? QStringLiteral("Pr") : QStringLiteral("PI");
}

// Each issue gets a fresh id, so two rows with the same message still hold distinct issues.
ImportValidationIssue issue(const QString &message, ImportIssueKind kind)
{
    return {QUuid::createUuid(), message, kind};
}

// An entry a ready row adds: the keys of its salon and image, its class and its type.
struct AddedEntry {
    QString salonKey;
    QString imageKey;
    EntryClass entryClass;
    ImageType imageType;

    bool operator==(const AddedEntry &) const = default;
    // Hashes the same four fields that == compares, so equal entries land in the same bucket.
    friend size_t qHash(const AddedEntry &entry, size_t seed)
    {
        return qHashMulti(seed, entry.salonKey, entry.imageKey, int(entry.entryClass), int(entry.imageType));
    }
};

// What a salon name gives the matching: the name trimmed, its key, and the proposal keys made
// from it, made once for each distinct name, so that rows naming it share them.
struct SalonNameKeys {
    QString name;
    QString key;
    QString newProposalID;
    QString ambiguousProposalID;

    // Proposal ids are built from the matching key rather than the raw text. For example, " Salon
    // A" and "salon a" both give "new-salon-name:salon a", so they share one new or ambiguous
    // proposal.
    static SalonNameKeys of(const QString &name)
    {
        SalonNameKeys keys;
        keys.name = TextServices::trimmed(name);
        keys.key = FIAPPixorooImport::matchingName(keys.name);
        keys.newProposalID = QStringLiteral("new-salon-name:") + keys.key;
        keys.ambiguousProposalID = QStringLiteral("ambiguous-salon-name:") + keys.key;
        return keys;
    }
};

// The same for a Patronage reference.
struct SalonReferenceKeys {
    QString reference;
    QString key;
    QString newProposalID;
    QString ambiguousProposalID;

    static SalonReferenceKeys of(const QString &reference)
    {
        SalonReferenceKeys keys;
        keys.reference = TextServices::trimmed(reference);
        keys.key = normalizedReference(keys.reference);
        // With an empty reference key both ids stay empty; matchSalon then falls back to the name
        // ids.
        if (!keys.key.isEmpty()) {
            keys.newProposalID = QStringLiteral("new-salon-fiap:") + keys.key;
            keys.ambiguousProposalID = QStringLiteral("ambiguous-salon-fiap:") + keys.key;
        }
        return keys;
    }
};

// By reference key first (one salon: it; several: ambiguous, no name matching), then by name
// among the salons where the workbook's or the stored reference key is empty; else a new salon.
FIAPPixorooSalonMatch matchSalon(const SalonNameKeys &name, const SalonReferenceKeys &reference,
                                 const FIAPPixorooImportSnapshots &snapshots)
{
    // The proposal id comes from the stored salon id, so every row matching that salon shares one
    // proposal.
    const auto existing = [&](qsizetype index) {
        const SalonSnapshot &salon = snapshots.salons()[index];
        return FIAPPixorooSalonMatch{
            QStringLiteral("existing-salon:") + salon.id, salon.id, salon.name, false, {}};
    };
    if (!reference.key.isEmpty()) {
        const QList<qsizetype> byReference = snapshots.salonsWithReference(reference.key);
        if (byReference.size() == 1)
            return existing(byReference.first());
        // Several stored salons carry the reference, so the match ends as ambiguous without trying
        // the names.
        if (byReference.size() > 1)
            return {reference.ambiguousProposalID,
                    {},
                    {},
                    false,
                    QStringLiteral("Ambiguous FIAP reference match")};
    }
    QList<qsizetype> byName;
    for (qsizetype index : snapshots.salonsWithName(name.key)) {
        // When the row has a reference, only stored salons without one qualify by name. For
        // example, a row with reference "X" and name "A" never takes a stored "A" whose reference
        // is "Y", so it becomes a new salon keyed by its reference.
        if (reference.key.isEmpty() || snapshots.salons()[index].normalizedFIAPReference.isEmpty())
            byName.append(index);
    }
    if (byName.size() == 1)
        return existing(byName.first());
    if (byName.size() > 1)
        return {name.ambiguousProposalID, {}, {}, false, QStringLiteral("Ambiguous salon name match")};
    // A new salon's id comes from the reference when there is one, else from the name.
    return {reference.key.isEmpty() ? name.newProposalID : reference.newProposalID, {}, {}, true, {}};
}

// What an Accepted value (trimmed) says on its own.
struct AcceptedReading {
    QString text;
    bool no = false;
    bool yes = false;
    QString unrecognisedIssue; // when it is neither

    // NO is tested first and YES only when the text is not NO. The issue quotes the text and is
    // only raised when no award names a result (see result below).
    static AcceptedReading of(const QString &text)
    {
        AcceptedReading reading;
        reading.text = text;
        reading.no = equalsWord(text, QStringLiteral("NO"));
        reading.yes = !reading.no && equalsWord(text, QStringLiteral("YES"));
        if (!reading.no && !reading.yes)
            reading.unrecognisedIssue = QStringLiteral("Accepted value not recognised: ") + text;
        return reading;
    }
};

// The result an Award value (trimmed) names, or the issue it raises; none when it is empty.
std::optional<FIAPPixorooReading<EntryStatus>> awardResult(const QString &awardText)
{
    using Reading = FIAPPixorooReading<EntryStatus>;
    // An empty award gives nothing, which lets result fall back on the Accepted value.
    if (awardText.isEmpty())
        return std::nullopt;
    // Diploma is tested first, on the folding key, so a text naming both a diploma and a medal
    // reads as a diploma.
    if (TextServices::foldingKey(awardText).contains(u"diploma"))
        return Reading{EntryStatus::diploma, std::nullopt};
    const QString lower = awardText.toLower();
    const auto has = [&](const char16_t *a, const char16_t *b) {
        return lower.contains(QStringView(a)) && lower.contains(QStringView(b));
    };
    // Each medal needs both words somewhere in the lowercased text. FIAP is tried before IAAP and
    // gold before silver before bronze, so "FIAP Gold Medal" gives fiapGoldMedal, and a text
    // naming both bodies reads as FIAP.
    if (has(u"fiap", u"gold medal"))
        return Reading{EntryStatus::fiapGoldMedal, std::nullopt};
    if (has(u"fiap", u"silver medal"))
        return Reading{EntryStatus::fiapSilverMedal, std::nullopt};
    if (has(u"fiap", u"bronze medal"))
        return Reading{EntryStatus::fiapBronzeMedal, std::nullopt};
    if (has(u"iaap", u"gold medal"))
        return Reading{EntryStatus::iaapGoldMedal, std::nullopt};
    if (has(u"iaap", u"silver medal"))
        return Reading{EntryStatus::iaapSilverMedal, std::nullopt};
    if (has(u"iaap", u"bronze medal"))
        return Reading{EntryStatus::iaapBronzeMedal, std::nullopt};
    if (lower.contains(u"trophy"))
        return Reading{EntryStatus::trophy, std::nullopt};
    if (lower.contains(u"certificate"))
        return Reading{EntryStatus::certificate, std::nullopt};
    // An award matching none of the words gives no status and an issue quoting the text.
    return Reading{std::nullopt, QStringLiteral("Award: ") + awardText};
}

// The result of a row: rejected on NO, else what the award names, else acceptance on YES.
FIAPPixorooReading<EntryStatus> result(const AcceptedReading &accepted,
                                       const std::optional<FIAPPixorooReading<EntryStatus>> &award)
{
    // NO wins over any award and YES only counts when there is no award. For example, Accepted
    // "NO" with Award "Trophy" gives rejected, and "YES" with "Trophy" gives trophy. "YES" with an
    // unrecognised award gives that award's issue rather than acceptance, and an empty Accepted
    // with no award gives the Accepted issue.
    if (accepted.no)
        return {EntryStatus::rejected, std::nullopt};
    if (award)
        return *award;
    if (accepted.yes)
        return {EntryStatus::acceptance, std::nullopt};
    return {std::nullopt, accepted.unrecognisedIssue};
}

} // namespace

// Salons without a reference key are left out of the reference index, while every salon, even one
// with an empty name key, is indexed by name. Images are visited in index order, so each word's
// list is ascending, which firstImageSharingWords relies on to stop early. Entries lacking a salon
// or an image are skipped, since an identity needs both.
FIAPPixorooImportSnapshots::FIAPPixorooImportSnapshots(QList<SalonSnapshot> salons, QList<ImageSnapshot> images,
                                                       QList<EntrySnapshot> entries)
    : m_salons(std::move(salons)), m_images(std::move(images))
{
    for (qsizetype index = 0; index < m_salons.size(); ++index) {
        const SalonSnapshot &salon = m_salons[index];
        if (!salon.normalizedFIAPReference.isEmpty())
            m_salonsByReference[salon.normalizedFIAPReference].append(index);
        m_salonsByName[salon.normalizedName].append(index);
    }
    m_imageWords.reserve(m_images.size());
    for (qsizetype index = 0; index < m_images.size(); ++index) {
        if (!m_firstImageByTitle.contains(m_images[index].normalizedTitle))
            m_firstImageByTitle.insert(m_images[index].normalizedTitle, index);
        m_imageWords.append(FIAPPixorooImport::titleWordSet(m_images[index].title));
        for (const QString &word : std::as_const(m_imageWords.last()))
            m_imagesByWord[word].append(index);
    }
    for (const EntrySnapshot &entry : entries) {
        if (!entry.salonID || !entry.imageID)
            continue;
        ImportEntryIdentity identity{*entry.imageID, *entry.salonID, rawValue(entry.entryClass),
                                     imageTypeValue(entry.imageType)};
        m_entryIdentitySet.insert(identity);
        m_entryIdentities.append(std::move(identity));
    }
}

namespace {

SalonSnapshot salonSnapshot(const SalonModel &salon)
{
    // The name and the reference go through the same functions that make the row keys, so lookups
    // compare like with like.
    return {salon.id(), salon.name(), FIAPPixorooImport::matchingName(salon.name()),
            normalizedReference(salon.fiapReference())};
}

ImageSnapshot imageSnapshot(const ImageModel &image)
{
    return {image.id(), image.title(), FIAPPixorooImport::matchingName(image.title())};
}

EntrySnapshot entrySnapshot(const EntryModel &entry)
{
    // The salon and image ids stay empty when the entry has none.
    EntrySnapshot snapshot;
    if (entry.salon())
        snapshot.salonID = entry.salon()->id();
    if (entry.image())
        snapshot.imageID = entry.image()->id();
    snapshot.entryClass = entry.entryClass();
    snapshot.imageType = entry.imageType();
    return snapshot;
}

} // namespace

FIAPPixorooImportSnapshots FIAPPixorooImportSnapshots::fromRecords(const QList<SalonModel *> &salons,
                                                                   const QList<ImageModel *> &images,
                                                                   const QList<EntryModel *> &entries)
{
    QList<SalonSnapshot> salonSnapshots;
    salonSnapshots.reserve(salons.size());
    // Every pointer is dereferenced, so the lists must hold no null.
    for (const SalonModel *salon : salons)
        salonSnapshots.append(salonSnapshot(*salon));
    QList<ImageSnapshot> imageSnapshots;
    imageSnapshots.reserve(images.size());
    for (const ImageModel *image : images)
        imageSnapshots.append(imageSnapshot(*image));
    QList<EntrySnapshot> entrySnapshots;
    entrySnapshots.reserve(entries.size());
    for (const EntryModel *entry : entries)
        entrySnapshots.append(entrySnapshot(*entry));
    return FIAPPixorooImportSnapshots(std::move(salonSnapshots), std::move(imageSnapshots), std::move(entrySnapshots));
}

FIAPPixorooImportSnapshots FIAPPixorooImportSnapshots::fromContext(ModelContext &context)
{
    QList<SalonSnapshot> salons;
    QList<ImageSnapshot> images;
    QList<EntrySnapshot> entries;
    // The start step clears and reserves, so the lists hold only what the slice steps after it
    // append. Each slice applies the same range to all three lists; mid gives fewer or no records
    // past a shorter list's end.
    RecordSlices::copy(
        context,
        [&](const RecordLists &lists) {
            salons.clear();
            images.clear();
            entries.clear();
            salons.reserve(lists.salons.size());
            images.reserve(lists.images.size());
            entries.reserve(lists.entries.size());
        },
        [&](const RecordLists &lists, qsizetype from, qsizetype count) {
            for (const SalonModel *salon : lists.salons.mid(from, count))
                salons.append(salonSnapshot(*salon));
            for (const ImageModel *image : lists.images.mid(from, count))
                images.append(imageSnapshot(*image));
            for (const EntryModel *entry : lists.entries.mid(from, count))
                entries.append(entrySnapshot(*entry));
        });
    return FIAPPixorooImportSnapshots(std::move(salons), std::move(images), std::move(entries));
}

std::optional<qsizetype> FIAPPixorooImportSnapshots::firstImageWithTitle(const QString &titleKey) const
{
    // Gives the earliest stored image with that matching title, as kept by the constructor.
    const auto found = m_firstImageByTitle.constFind(titleKey);
    if (found == m_firstImageByTitle.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<qsizetype> FIAPPixorooImportSnapshots::firstImageSharingWords(const QSet<QString> &words) const
{
    if (words.isEmpty())
        return std::nullopt;
    // Either set containing the other means they share a word, so only images holding one of the
    // row's words can fit.
    std::optional<qsizetype> first;
    // Each word's list is ascending, so a scan stops at the first index not below the best found,
    // and the result is the lowest fitting index over all words. For example, with words {sunset,
    // sea}, image 3 {sunset} and image 7 {sunset, sea, boat}, "sunset" finds 3 first (its set lies
    // within the row's), and "sea" stops at 7.
    for (const QString &word : words) {
        const auto found = m_imagesByWord.constFind(word);
        if (found == m_imagesByWord.constEnd())
            continue;
        for (qsizetype index : *found) {
            if (first && index >= *first)
                break;
            const QSet<QString> &stored = m_imageWords[index];
            if (stored.contains(words) || words.contains(stored)) {
                first = index;
                break;
            }
        }
    }
    return first;
}

QString FIAPPixorooNewSalonResolution::salonKey(const ImportSalonProposal &proposal)
{
    // Existing salons already share an id per stored salon, so their proposal id is the key.
    if (!proposal.isNew)
        return proposal.proposalID;
    if (const auto found = m_keyOfProposal.constFind(proposal.proposalID); found != m_keyOfProposal.constEnd())
        return *found;
    // A new salon first joins an earlier new salon with the same reference key. Failing that, it
    // joins the one earlier new salon with its name where either reference is empty, mirroring
    // matchSalon.
    const QString referenceKey = normalizedReference(proposal.sourceFIAPReference);
    const QString nameKey = FIAPPixorooImport::matchingName(proposal.sourceName);
    std::optional<QString> key;
    if (!referenceKey.isEmpty()) {
        if (const auto found = m_madeByReference.constFind(referenceKey); found != m_madeByReference.constEnd())
            key = *found;
    }
    if (!key) {
        QStringList byName;
        for (const NewSalon &salon : m_madeByName.value(nameKey)) {
            if (referenceKey.isEmpty() || salon.referenceKey.isEmpty())
                byName.append(salon.key);
        }
        // Several would stop the import as ambiguous; the proposal then counts as a salon of its own.
        if (byName.size() == 1)
            key = byName.first();
    }
    // Found no earlier salon, or several, so the proposal becomes a salon of its own and is
    // recorded for the proposals after it. For example, a first row "new-salon-name:a" without a
    // reference and a second "new-salon-fiap:r1" named "A" both get the key "new-salon-name:a".
    if (!key) {
        key = proposal.proposalID;
        if (!referenceKey.isEmpty())
            m_madeByReference.insert(referenceKey, *key);
        m_madeByName[nameKey].append({referenceKey, *key});
    }
    // Remembered per proposal id, so later rows with the same proposal skip the search and get the
    // same answer.
    m_keyOfProposal.insert(proposal.proposalID, *key);
    return *key;
}

namespace FIAPPixorooImport {

void markRepeatedEntries(QList<ImportProposalRow> &rows, const QSet<ImportEntryIdentity> &existingEntryKeys)
{
    // A stored entry needs a matched salon, a matched image and a class, and its identity must be
    // among the stored entry keys.
    const auto isStoredEntry = [&](const ImportProposalRow &row) {
        return row.salon && row.salon->matchedSalonID && row.image && row.image->matchedImageID && row.entry
               && row.entry->entryClass
               && existingEntryKeys.contains({*row.image->matchedImageID, *row.salon->matchedSalonID,
                                              rawValue(*row.entry->entryClass), imageTypeValue(row.entry->imageType)});
    };
    FIAPPixorooNewSalonResolution salons;
    // The entries added so far, by their parts: the texts are those of the proposals, shared, never
    // joined into a key of their own.
    QSet<AddedEntry> entries;
    for (ImportProposalRow &row : rows) {
        // Read through a const view, so that reading leaves the proposals shared.
        const ImportProposalRow &proposals = row;
        // The reset reads the salon and the image directly, so a duplicateSkip row with an entry
        // is expected to carry both.
        if (row.state == ImportMatchState::duplicateSkip && row.entry && !isStoredEntry(row)) {
            // Marked as ready once: ready again until decided below.
            row.entry->isDuplicate = false;
            row.state = proposals.salon->isNew || proposals.image->isNew ? ImportMatchState::new_
                                                                         : ImportMatchState::ready;
        }
        if (!isReadyRow(row))
            continue;
        // New images share "new-image:" ids by title, so two rows naming one new image over one
        // merged new salon give the same key.
        const AddedEntry key{salons.salonKey(*proposals.salon), proposals.image->proposalID,
                             *proposals.entry->entryClass, proposals.entry->imageType};
        // The earlier row in list order keeps its state and every later equal row is skipped.
        if (entries.contains(key)) {
            row.entry->isDuplicate = true;
            row.state = ImportMatchState::duplicateSkip;
        } else {
            entries.insert(key);
        }
    }
}

QString matchingName(const QString &text)
{
    // Trims, composes and lowercases, so a decomposed "Café" and " CAFÉ " give one key.
    return TextServices::trimmed(text).normalized(QString::NormalizationForm_C).toLower();
}

// Gives the same ids SalonNameKeys and SalonReferenceKeys make, provided the reference is already
// normalized; a reference takes precedence over the name.
QString newSalonProposalID(const QString &name, const QString &normalizedReference)
{
    if (!normalizedReference.isEmpty())
        return QStringLiteral("new-salon-fiap:") + normalizedReference;
    return QStringLiteral("new-salon-name:") + matchingName(name);
}

FIAPPixorooSalonMatch matchSalon(const QString &name, const QString &reference,
                                 const FIAPPixorooImportSnapshots &snapshots)
{
    // Builds the keys on each call, with nothing kept between calls.
    return ::matchSalon(SalonNameKeys::of(name), SalonReferenceKeys::of(reference), snapshots);
}

QSet<QString> titleWordSet(const QString &title)
{
    QSet<QString> words;
    // Lowercased and composed first, so the words compare the way matching names do.
    const QString text = title.normalized(QString::NormalizationForm_C).toLower();
    // Words are made of whole user-perceived characters, so that a combining mark or a vowel sign
    // continues the word it follows; a character belongs to a word when its base is a letter or a
    // number.
    const QList<qsizetype> boundaries = TextUnits::graphemeClusterBoundaries(text);
    qsizetype wordStart = -1;
    // Each pair of neighbouring boundaries bounds one cluster, so the last boundary only closes
    // the final cluster.
    for (qsizetype cluster = 0; cluster + 1 < boundaries.size(); ++cluster) {
        const qsizetype start = boundaries[cluster];
        char32_t base = text[start].unicode();
        // Decodes a surrogate pair so that a letter outside the basic plane still counts as one.
        if (text[start].isHighSurrogate() && start + 1 < text.size() && text[start + 1].isLowSurrogate())
            base = QChar::surrogateToUcs4(text[start], text[start + 1]);
        if (QChar::isLetterOrNumber(base)) {
            if (wordStart < 0)
                wordStart = start;
        } else if (wordStart >= 0) {
            // A cluster whose base is neither a letter nor a number ends the word, so "Sea-Side 2"
            // gives {"sea", "side", "2"}.
            words.insert(text.mid(wordStart, start - wordStart));
            wordStart = -1;
        }
    }
    // Keeps a word that runs to the end of the title.
    if (wordStart >= 0)
        words.insert(text.mid(wordStart));
    return words;
}

FIAPPixorooImageMatch matchImage(const QString &title, const FIAPPixorooImportSnapshots &snapshots)
{
    const QString key = matchingName(title);
    // An exact matching title makes the image existing, with no possible match given.
    if (const auto index = snapshots.firstImageWithTitle(key)) {
        const ImageSnapshot &image = snapshots.images()[*index];
        return {QStringLiteral("existing-image:") + image.id, image.id, image.title, {}, {}, false};
    }
    // A new image's id comes from the title key, so rows with the same title share it. Word
    // overlap only suggests a possible match and never makes the image existing.
    FIAPPixorooImageMatch match{QStringLiteral("new-image:") + key, {}, {}, {}, {}, true};
    if (const auto index = snapshots.firstImageSharingWords(titleWordSet(title))) {
        match.possibleMatchID = snapshots.images()[*index].id;
        match.possibleMatchTitle = snapshots.images()[*index].title;
    }
    return match;
}

FIAPPixorooReading<EntryClass> entryClass(const QString &sectionName)
{
    static const QHash<QString, EntryClass> keywords = {
        {QStringLiteral("open color"), EntryClass::openColour},
        {QStringLiteral("open colour"), EntryClass::openColour},
        {QStringLiteral("open monochrome"), EntryClass::openMono},
        {QStringLiteral("monochrome"), EntryClass::openMono},
        {QStringLiteral("nature"), EntryClass::nature},
        {QStringLiteral("photojournalism"), EntryClass::photojournalism},
        {QStringLiteral("portrait"), EntryClass::portrait},
        {QStringLiteral("architecture"), EntryClass::architecture},
        {QStringLiteral("street"), EntryClass::street},
        {QStringLiteral("scapes"), EntryClass::scapes},
        {QStringLiteral("landscape"), EntryClass::scapes},
    };
    // Matching is exact after trimming, composing and lowercasing, with no partial matching: "Open
    // Colour Prints" is unrecognised, while "color" and "colour" give the same class.
    const QString trimmed = TextServices::trimmed(sectionName);
    if (trimmed.isEmpty())
        return {std::nullopt, QStringLiteral("Entry Class not supplied by Pixoroo")};
    const auto found = keywords.constFind(trimmed.normalized(QString::NormalizationForm_C).toLower());
    if (found != keywords.constEnd())
        return {*found, std::nullopt};
    return {std::nullopt, QStringLiteral("Unrecognised Entry Class: ") + trimmed};
}

FIAPPixorooReading<EntryStatus> result(const QString &accepted, const QString &award)
{
    // Both values are trimmed; the blank marker is not removed here.
    return ::result(AcceptedReading::of(TextServices::trimmed(accepted)),
                    awardResult(TextServices::trimmed(award)));
}

} // namespace FIAPPixorooImport

namespace {

// What is worked out from the texts of rows, remembered for the length of one analysis. A long text
// is known by its storage: the cells that name one shared string of a workbook hold one text, so
// the rows that repeat a salon, a title or an award, however long, share the trimmed text, the
// match, the keys and the issue made from it, instead of each working them out and keeping copies
// of them; a long text of a row's own is counted in the import's bound on kept characters. A short
// text is known by its characters, so that the rows repeating it share what it gives even when each
// holds a copy of its own. The memo holds the texts it was given, so that their storage cannot pass
// to another text while it lives.
template <size_t count, typename Value> class DerivedFromTexts
{
public:
    using Texts = std::array<QString, count>;

    template <typename Derive> Value value(const Texts &texts, Derive &&derive)
    {
        // A text of up to 256 characters is keyed by its content and a longer one by its data
        // pointer and length. For example, two 300-character cells sharing one string give one
        // entry, while two separate equal copies are each worked out.
        Key key;
        for (size_t index = 0; index < count; ++index) {
            if (texts[index].size() <= shortTextLength)
                key.shortTexts[index] = texts[index];
            else
                key.storage[index] = {quintptr(texts[index].constData()), texts[index].size()};
        }
        // derive runs only when the key is new, and the value is returned as a copy.
        auto found = m_entries.constFind(key);
        if (found == m_entries.constEnd())
            found = m_entries.insert(key, Entry{texts, derive()});
        return found->value;
    }

private:
    static constexpr qsizetype shortTextLength = 256;

    struct Key {
        std::array<QString, count> shortTexts;
        // Short texts leave their storage slot at zero and long ones leave their text slot empty,
        // with a length over 256, so a short and a long text never give equal keys.
        std::array<std::pair<quintptr, qsizetype>, count> storage{};
        bool operator==(const Key &) const = default;
        friend size_t qHash(const Key &key, size_t seed)
        {
            // Mixes every slot of the key into the seed.
            for (size_t index = 0; index < count; ++index)
                seed = qHashMulti(seed, key.shortTexts[index], key.storage[index].first,
                                  key.storage[index].second);
            return seed;
        }
    };
    struct Entry {
        Texts texts;
        Value value;
    };
    QHash<Key, Entry> m_entries;
};

struct ImageReading {
    QString title; // the ImageName, trimmed
    QString normalizedTitle;
    FIAPPixorooImageMatch match;
    std::optional<QString> issue;
};

struct SectionReading {
    QString sectionName; // trimmed, the blank marker counted as empty
    FIAPPixorooReading<EntryClass> entryClass;
};

// Analyses rows against one set of snapshots. What each distinct text of a column gives is worked
// out once; a row then only puts together what its texts gave.
class RowAnalyser
{
public:
    explicit RowAnalyser(const FIAPPixorooImportSnapshots &snapshots) : m_snapshots(snapshots) {}

    ImportProposalRow analyse(const ImportSourceRow &row)
    {
        ImportProposalRow proposal;
        proposal.id = QUuid::createUuid();
        proposal.sourceRow = row;

        // The memos are keyed by the raw cell text, so " X" and "X" are worked out separately but
        // give equal keys.
        const SalonReferenceKeys reference = m_references.value({row.value(PixorooHeading::patronage)}, [&] {
            return SalonReferenceKeys::of(row.value(PixorooHeading::patronage));
        });
        const SalonNameKeys name = m_names.value({row.value(PixorooHeading::salonName)}, [&] {
            return SalonNameKeys::of(row.value(PixorooHeading::salonName));
        });
        // Keyed by the trimmed texts, which rows naming the same name and reference share.
        const FIAPPixorooSalonMatch salon = m_salons.value(
            {reference.reference, name.name}, [&] { return ::matchSalon(name, reference, m_snapshots); });
        // Only an ambiguous match raises a salon issue.
        if (salon.issue)
            proposal.issues.append(issue(*salon.issue, ImportIssueKind::salon));
        proposal.salon = ImportSalonProposal{
            salon.proposalID,       name.name,  reference.reference, reference.key, salon.matchedSalonID,
            salon.matchedSalonName, salon.isNew};

        const ImageReading image = m_images.value({row.value(PixorooHeading::imageName)}, [&] {
            ImageReading reading;
            reading.title = TextServices::trimmed(row.value(PixorooHeading::imageName));
            reading.normalizedTitle = FIAPPixorooImport::matchingName(reading.title);
            reading.match = FIAPPixorooImport::matchImage(reading.title, m_snapshots);
            // A possible match is raised as an issue only when no exact title matched.
            if (reading.match.possibleMatchTitle && !reading.match.matchedImageID)
                reading.issue = QStringLiteral("Possible image match: ") + *reading.match.possibleMatchTitle;
            return reading;
        });
        if (image.issue)
            proposal.issues.append(issue(*image.issue, ImportIssueKind::imageMatch));
        proposal.image = ImportImageProposal{image.match.proposalID,         image.title,
                                             image.normalizedTitle,          image.match.matchedImageID,
                                             image.match.matchedImageTitle,  image.match.possibleMatchID,
                                             image.match.possibleMatchTitle, image.match.isNew};

        const SectionReading section = m_sections.value({row.value(PixorooHeading::sectionName)}, [&] {
            SectionReading reading;
            // The blank marker is cleared before reading the class, so a marker cell raises the
            // "not supplied" issue.
            reading.sectionName =
                withoutBlankMarker(TextServices::trimmed(row.value(PixorooHeading::sectionName)));
            reading.entryClass = FIAPPixorooImport::entryClass(reading.sectionName);
            return reading;
        });
        if (section.entryClass.issue)
            proposal.issues.append(issue(*section.entryClass.issue, ImportIssueKind::entryClass));

        const AcceptedReading accepted = m_accepted.value({row.value(PixorooHeading::accepted)}, [&] {
            return AcceptedReading::of(TextServices::trimmed(row.value(PixorooHeading::accepted)));
        });
        const auto award = m_awards.value({row.value(PixorooHeading::award)}, [&] {
            // The marker is cleared here too, so a marker award leaves the result to the Accepted
            // value.
            return awardResult(withoutBlankMarker(TextServices::trimmed(row.value(PixorooHeading::award))));
        });
        const FIAPPixorooReading<EntryStatus> result = ::result(accepted, award);
        if (result.issue)
            proposal.issues.append(issue(*result.issue, ImportIssueKind::result));

        bool duplicate = false;
        // Only checked when the salon and the image match stored records and the class is known.
        // The type is always taken as "PI".
        if (salon.matchedSalonID && image.match.matchedImageID && section.entryClass.value) {
            duplicate = m_snapshots.entryIdentitySet().contains(
                {*image.match.matchedImageID, *salon.matchedSalonID, rawValue(*section.entryClass.value),
                 QStringLiteral("PI")});
        }

        ImportEntryProposal entry;
        entry.entryClass = section.entryClass.value;
        entry.rawEntryClass = section.sectionName;
        entry.result = result.value;
        // The raw award keeps the untrimmed cell, while the raw Accepted value is trimmed.
        entry.rawAward = row.value(PixorooHeading::award);
        entry.rawAccepted = accepted.text;
        entry.isDuplicate = duplicate;
        proposal.entry = entry;

        // Duplicate comes before issues, issues before new, new before ready. For example, a row
        // matching a stored entry that also has an award issue is skipped as a duplicate.
        if (duplicate)
            proposal.state = ImportMatchState::duplicateSkip;
        else if (!proposal.issues.isEmpty())
            proposal.state = ImportMatchState::needsReview;
        else if (salon.isNew || image.match.isNew)
            proposal.state = ImportMatchState::new_;
        else
            proposal.state = ImportMatchState::ready;
        return proposal;
    }

private:
    const FIAPPixorooImportSnapshots &m_snapshots;
    DerivedFromTexts<1, SalonReferenceKeys> m_references;
    DerivedFromTexts<1, SalonNameKeys> m_names;
    DerivedFromTexts<2, FIAPPixorooSalonMatch> m_salons;
    DerivedFromTexts<1, ImageReading> m_images;
    DerivedFromTexts<1, SectionReading> m_sections;
    DerivedFromTexts<1, AcceptedReading> m_accepted;
    DerivedFromTexts<1, std::optional<FIAPPixorooReading<EntryStatus>>> m_awards;
};

} // namespace

namespace FIAPPixorooImport {

ImportProposalRow analyseRow(const ImportSourceRow &row, const FIAPPixorooImportSnapshots &snapshots)
{
    // A fresh analyser shares nothing with other calls, so each call works everything out again.
    return RowAnalyser(snapshots).analyse(row);
}

ImportAnalysisResult analyse(const QString &workbookPath, const FIAPPixorooWorkbookReading &reading,
                             const FIAPPixorooImportSnapshots &snapshots)
{
    ImportAnalysisResult result;
    result.workbookPath = workbookPath;
    result.worksheetName = reading.worksheetName;
    result.rows.reserve(reading.rows.size());
    // One analyser serves all rows, so the rows repeating a text share what it gives.
    RowAnalyser analyser(snapshots);
    for (const ImportSourceRow &row : reading.rows) {
        result.rows.append(analyser.analyse(row));
        if (result.rows.size() % 1024 == 0)
            BusyIndicator::pulse();
    }
    // Runs after every row is analysed and before counting, so the summary counts the in-file
    // repeats as duplicates.
    markRepeatedEntries(result.rows, snapshots.entryIdentitySet());
    result.summary = ImportAnalysisSummary::counted(reading.rowsRead, reading.rowsIgnored, result.rows);
    result.existingEntryKeys = snapshots.entryIdentities();
    result.existingEntryKeySet = snapshots.entryIdentitySet();
    return result;
}

ImportAnalysisResult analyse(const QString &workbookPath, const FIAPPixorooWorkbookReading &reading,
                             const QList<SalonModel *> &salons, const QList<ImageModel *> &images,
                             const QList<EntryModel *> &entries)
{
    return analyse(workbookPath, reading, FIAPPixorooImportSnapshots::fromRecords(salons, images, entries));
}

std::optional<ImportAnalysisResult> readAndAnalyse(const QString &workbookPath, ModelContext &context,
                                                   QString *failure)
{
    std::optional<ImportAnalysisResult> result;
    QString reason;
    try {
        // A read failure leaves the result empty and keeps the reader's description.
        const bool ended = BusyIndicator::runBeside("xlsx-analysis", [&] {
            FIAPPixorooWorkbookReadFailure readFailure;
            const auto reading = readWorkbook(workbookPath, &readFailure);
            if (!reading) {
                reason = readFailure.description();
                return;
            }
            result = analyse(workbookPath, *reading, FIAPPixorooImportSnapshots::fromContext(context));
        });
        // When the busy run does not end, nothing is returned and failure is left untouched.
        if (!ended)
            return std::nullopt;
    } catch (...) {
        // Any exception drops a partial result and is turned into a description of the failure.
        result.reset();
        reason = QStringLiteral("Velorine could not analyse the workbook: %1")
                     .arg(failureDescription(std::current_exception()));
    }
    // The failure text is written only when there is no result and a place to write it.
    if (!result && failure)
        *failure = reason;
    return result;
}

} // namespace FIAPPixorooImport
