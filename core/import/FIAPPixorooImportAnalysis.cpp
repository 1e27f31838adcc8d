#include "import/FIAPPixorooImportAnalysis.h"

#include "import/FIAPPixorooImportCommit.h"
#include "import/ReferenceNormalization.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/BusyIndicator.h"
#include "platform/TextServices.h"
#include "platform/TextUnits.h"

namespace {

// The value counted as empty under SectionName and Award (Pixoroo writes it for "none").
const QString blankMarker = QStringLiteral("16");

QString withoutBlankMarker(const QString &trimmed)
{
    return trimmed == blankMarker ? QString() : trimmed;
}

bool equalsWord(const QString &trimmed, const QString &word)
{
    return !trimmed.isEmpty() && TextServices::localizedCaseInsensitiveCompare(trimmed, word) == 0;
}

QString imageTypeValue(ImageType type)
{
    return type == ImageType::print ? QStringLiteral("Pr") : QStringLiteral("PI");
}

ImportValidationIssue issue(const QString &message, ImportIssueKind kind)
{
    return {QUuid::createUuid(), message, kind};
}

} // namespace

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

FIAPPixorooImportSnapshots FIAPPixorooImportSnapshots::fromRecords(const QList<SalonModel *> &salons,
                                                                   const QList<ImageModel *> &images,
                                                                   const QList<EntryModel *> &entries)
{
    QList<SalonSnapshot> salonSnapshots;
    salonSnapshots.reserve(salons.size());
    for (const SalonModel *salon : salons)
        salonSnapshots.append({salon->id(), salon->name(), FIAPPixorooImport::matchingName(salon->name()),
                               normalizedReference(salon->fiapReference())});
    QList<ImageSnapshot> imageSnapshots;
    imageSnapshots.reserve(images.size());
    for (const ImageModel *image : images)
        imageSnapshots.append({image->id(), image->title(), FIAPPixorooImport::matchingName(image->title())});
    QList<EntrySnapshot> entrySnapshots;
    entrySnapshots.reserve(entries.size());
    for (const EntryModel *entry : entries) {
        EntrySnapshot snapshot;
        if (entry->salon())
            snapshot.salonID = entry->salon()->id();
        if (entry->image())
            snapshot.imageID = entry->image()->id();
        snapshot.entryClass = entry->entryClass();
        snapshot.imageType = entry->imageType();
        entrySnapshots.append(std::move(snapshot));
    }
    return FIAPPixorooImportSnapshots(std::move(salonSnapshots), std::move(imageSnapshots), std::move(entrySnapshots));
}

std::optional<qsizetype> FIAPPixorooImportSnapshots::firstImageWithTitle(const QString &titleKey) const
{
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
    if (!proposal.isNew)
        return proposal.proposalID;
    if (const auto found = m_keyOfProposal.constFind(proposal.proposalID); found != m_keyOfProposal.constEnd())
        return *found;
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
    if (!key) {
        key = proposal.proposalID;
        if (!referenceKey.isEmpty())
            m_madeByReference.insert(referenceKey, *key);
        m_madeByName[nameKey].append({referenceKey, *key});
    }
    m_keyOfProposal.insert(proposal.proposalID, *key);
    return *key;
}

namespace FIAPPixorooImport {

void markRepeatedEntries(QList<ImportProposalRow> &rows, const QSet<ImportEntryIdentity> &existingEntryKeys)
{
    const auto isStoredEntry = [&](const ImportProposalRow &row) {
        return row.salon && row.salon->matchedSalonID && row.image && row.image->matchedImageID && row.entry
               && row.entry->entryClass
               && existingEntryKeys.contains({*row.image->matchedImageID, *row.salon->matchedSalonID,
                                              rawValue(*row.entry->entryClass), imageTypeValue(row.entry->imageType)});
    };
    FIAPPixorooNewSalonResolution salons;
    QSet<QString> entries;
    for (ImportProposalRow &row : rows) {
        // Read through a const view, so that reading leaves the proposals shared.
        const ImportProposalRow &proposals = row;
        if (row.state == ImportMatchState::duplicateSkip && row.entry && !isStoredEntry(row)) {
            // Marked as ready once: ready again until decided below.
            row.entry->isDuplicate = false;
            row.state = proposals.salon->isNew || proposals.image->isNew ? ImportMatchState::new_
                                                                         : ImportMatchState::ready;
        }
        if (!isReadyRow(row))
            continue;
        const QString key = salons.salonKey(*proposals.salon) + u'|' + proposals.image->proposalID + u'|' +
                            rawValue(*proposals.entry->entryClass) + u'|' +
                            imageTypeValue(proposals.entry->imageType);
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
    return TextServices::trimmed(text).normalized(QString::NormalizationForm_C).toLower();
}

QString newSalonProposalID(const QString &name, const QString &normalizedReference)
{
    if (!normalizedReference.isEmpty())
        return QStringLiteral("new-salon-fiap:") + normalizedReference;
    return QStringLiteral("new-salon-name:") + matchingName(name);
}

FIAPPixorooSalonMatch matchSalon(const QString &name, const QString &reference,
                                 const FIAPPixorooImportSnapshots &snapshots)
{
    const auto existing = [&](qsizetype index) {
        const SalonSnapshot &salon = snapshots.salons()[index];
        return FIAPPixorooSalonMatch{QStringLiteral("existing-salon:") + salon.id, salon.id, salon.name, false, {}};
    };
    const QString referenceKey = normalizedReference(reference);
    if (!referenceKey.isEmpty()) {
        const QList<qsizetype> byReference = snapshots.salonsWithReference(referenceKey);
        if (byReference.size() == 1)
            return existing(byReference.first());
        if (byReference.size() > 1)
            return {QStringLiteral("ambiguous-salon-fiap:") + referenceKey, {}, {}, false,
                    QStringLiteral("Ambiguous FIAP reference match")};
    }
    const QString nameKey = matchingName(name);
    QList<qsizetype> byName;
    for (qsizetype index : snapshots.salonsWithName(nameKey)) {
        if (referenceKey.isEmpty() || snapshots.salons()[index].normalizedFIAPReference.isEmpty())
            byName.append(index);
    }
    if (byName.size() == 1)
        return existing(byName.first());
    if (byName.size() > 1)
        return {QStringLiteral("ambiguous-salon-name:") + nameKey, {}, {}, false,
                QStringLiteral("Ambiguous salon name match")};
    return {newSalonProposalID(name, referenceKey), {}, {}, true, {}};
}

QSet<QString> titleWordSet(const QString &title)
{
    QSet<QString> words;
    const QString text = title.normalized(QString::NormalizationForm_C).toLower();
    // Words are made of whole user-perceived characters, so that a combining mark or a vowel sign
    // continues the word it follows; a character belongs to a word when its base is a letter or a
    // number.
    const QList<qsizetype> boundaries = TextUnits::graphemeClusterBoundaries(text);
    qsizetype wordStart = -1;
    for (qsizetype cluster = 0; cluster + 1 < boundaries.size(); ++cluster) {
        const qsizetype start = boundaries[cluster];
        char32_t base = text[start].unicode();
        if (text[start].isHighSurrogate() && start + 1 < text.size() && text[start + 1].isLowSurrogate())
            base = QChar::surrogateToUcs4(text[start], text[start + 1]);
        if (QChar::isLetterOrNumber(base)) {
            if (wordStart < 0)
                wordStart = start;
        } else if (wordStart >= 0) {
            words.insert(text.mid(wordStart, start - wordStart));
            wordStart = -1;
        }
    }
    if (wordStart >= 0)
        words.insert(text.mid(wordStart));
    return words;
}

FIAPPixorooImageMatch matchImage(const QString &title, const FIAPPixorooImportSnapshots &snapshots)
{
    const QString key = matchingName(title);
    if (const auto index = snapshots.firstImageWithTitle(key)) {
        const ImageSnapshot &image = snapshots.images()[*index];
        return {QStringLiteral("existing-image:") + image.id, image.id, image.title, {}, {}, false};
    }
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
    const QString acceptedText = TextServices::trimmed(accepted);
    const QString awardText = TextServices::trimmed(award);
    if (equalsWord(acceptedText, QStringLiteral("NO")))
        return {EntryStatus::rejected, std::nullopt};
    if (!awardText.isEmpty()) {
        if (TextServices::foldingKey(awardText).contains(u"diploma"))
            return {EntryStatus::diploma, std::nullopt};
        const QString lower = awardText.toLower();
        const auto has = [&](const char16_t *a, const char16_t *b) {
            return lower.contains(QStringView(a)) && lower.contains(QStringView(b));
        };
        if (has(u"fiap", u"gold medal"))
            return {EntryStatus::fiapGoldMedal, std::nullopt};
        if (has(u"fiap", u"silver medal"))
            return {EntryStatus::fiapSilverMedal, std::nullopt};
        if (has(u"fiap", u"bronze medal"))
            return {EntryStatus::fiapBronzeMedal, std::nullopt};
        if (has(u"iaap", u"gold medal"))
            return {EntryStatus::iaapGoldMedal, std::nullopt};
        if (has(u"iaap", u"silver medal"))
            return {EntryStatus::iaapSilverMedal, std::nullopt};
        if (has(u"iaap", u"bronze medal"))
            return {EntryStatus::iaapBronzeMedal, std::nullopt};
        if (lower.contains(u"trophy"))
            return {EntryStatus::trophy, std::nullopt};
        if (lower.contains(u"certificate"))
            return {EntryStatus::certificate, std::nullopt};
        return {std::nullopt, QStringLiteral("Award: ") + awardText};
    }
    if (equalsWord(acceptedText, QStringLiteral("YES")))
        return {EntryStatus::acceptance, std::nullopt};
    return {std::nullopt, QStringLiteral("Accepted value not recognised: ") + acceptedText};
}

ImportProposalRow analyseRow(const ImportSourceRow &row, const FIAPPixorooImportSnapshots &snapshots)
{
    ImportProposalRow proposal;
    proposal.id = QUuid::createUuid();
    proposal.sourceRow = row;

    const QString reference = TextServices::trimmed(row.value(PixorooHeading::patronage));
    const QString salonName = TextServices::trimmed(row.value(PixorooHeading::salonName));
    const QString imageTitle = TextServices::trimmed(row.value(PixorooHeading::imageName));

    const FIAPPixorooSalonMatch salon = matchSalon(salonName, reference, snapshots);
    if (salon.issue)
        proposal.issues.append(issue(*salon.issue, ImportIssueKind::salon));
    proposal.salon = ImportSalonProposal{salon.proposalID,     salonName,
                                         reference,            normalizedReference(reference),
                                         salon.matchedSalonID, salon.matchedSalonName,
                                         salon.isNew};

    const FIAPPixorooImageMatch image = matchImage(imageTitle, snapshots);
    if (image.possibleMatchTitle && !image.matchedImageID)
        proposal.issues.append(
            issue(QStringLiteral("Possible image match: ") + *image.possibleMatchTitle, ImportIssueKind::imageMatch));
    proposal.image = ImportImageProposal{image.proposalID,        imageTitle,           matchingName(imageTitle),
                                         image.matchedImageID,    image.matchedImageTitle, image.possibleMatchID,
                                         image.possibleMatchTitle, image.isNew};

    const QString sectionName = withoutBlankMarker(TextServices::trimmed(row.value(PixorooHeading::sectionName)));
    const auto entryClassReading = entryClass(sectionName);
    if (entryClassReading.issue)
        proposal.issues.append(issue(*entryClassReading.issue, ImportIssueKind::entryClass));

    const QString award = withoutBlankMarker(TextServices::trimmed(row.value(PixorooHeading::award)));
    const QString accepted = TextServices::trimmed(row.value(PixorooHeading::accepted));
    const auto resultReading = result(accepted, award);
    if (resultReading.issue)
        proposal.issues.append(issue(*resultReading.issue, ImportIssueKind::result));

    bool duplicate = false;
    if (salon.matchedSalonID && image.matchedImageID && entryClassReading.value) {
        duplicate = snapshots.entryIdentitySet().contains(
            {*image.matchedImageID, *salon.matchedSalonID, rawValue(*entryClassReading.value), QStringLiteral("PI")});
    }

    ImportEntryProposal entry;
    entry.entryClass = entryClassReading.value;
    entry.rawEntryClass = sectionName;
    entry.result = resultReading.value;
    entry.rawAward = row.value(PixorooHeading::award);
    entry.rawAccepted = accepted;
    entry.isDuplicate = duplicate;
    proposal.entry = entry;

    if (duplicate)
        proposal.state = ImportMatchState::duplicateSkip;
    else if (!proposal.issues.isEmpty())
        proposal.state = ImportMatchState::needsReview;
    else if (salon.isNew || image.isNew)
        proposal.state = ImportMatchState::new_;
    else
        proposal.state = ImportMatchState::ready;
    return proposal;
}

ImportAnalysisResult analyse(const QString &workbookPath, const FIAPPixorooWorkbookReading &reading,
                             const FIAPPixorooImportSnapshots &snapshots)
{
    ImportAnalysisResult result;
    result.workbookPath = workbookPath;
    result.worksheetName = reading.worksheetName;
    result.rows.reserve(reading.rows.size());
    for (const ImportSourceRow &row : reading.rows) {
        result.rows.append(analyseRow(row, snapshots));
        if (result.rows.size() % 1024 == 0)
            BusyIndicator::pulse();
    }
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

} // namespace FIAPPixorooImport
