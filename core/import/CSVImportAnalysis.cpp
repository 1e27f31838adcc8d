/*
 * Matches each row of a read CSV file against copies of the stored salons, images and entries, and
 * builds the import rows the review shows. The snapshot structs copy the records once, and
 * CSVAnalysisSnapshots indexes those copies by name key, by each kind's reference key, by title
 * key and by entry key. For each row, analyseRow parses the cells, matches the salon and the
 * image, adds any reference conflicts, detects duplicates and picks a state. analyse runs
 * analyseRow over the rows in file order with one shared set of running entry keys, then attaches
 * the summary and the existing records. readAndAnalyse does the reading, the snapshot copy and the
 * analysis away from the records' thread.
 */
#include "import/CSVImportAnalysis.h"

#include "import/CSVFieldParsers.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/BusyIndicator.h"
#include "platform/WorkerThread.h"
#include "store/ModelContext.h"
#include "store/RecordSlices.h"

namespace {

// Builds the same "salon|image|class|type" shape that entryKey gives when both the salon and the
// image are matched, so store entries and matched rows produce equal strings for the same entry.
QString existingEntryKey(const QString &salonID, const QString &imageID, EntryClass entryClass, ImageType type)
{
    return salonID + u'|' + imageID + u'|' + rawValue(entryClass) + u'|' + csvImageTypeCode(type);
}

} // namespace

CSVSalonSnapshot::CSVSalonSnapshot(const SalonModel &salon)
    : id(salon.id()), name(salon.name()), normalizedName(csvMatchingKey(salon.name())),
      closingDate(salon.closingDate()), fiapReference(salon.fiapReference()), psaReference(salon.psaReference()),
      iaapReference(salon.iaapReference()), gpuReference(salon.gpuReference()), bpeReference(salon.bpeReference()),
      ukicpgReference(salon.ukicpgReference())
{
}

const QString &CSVSalonSnapshot::reference(CSVPatronageKind kind) const
{
    // Each of the six kinds returns its own field; a value outside the enum's cases falls past the
    // switch to fiapReference.
    switch (kind) {
    case CSVPatronageKind::fiap: return fiapReference;
    case CSVPatronageKind::psa: return psaReference;
    case CSVPatronageKind::iaap: return iaapReference;
    case CSVPatronageKind::gpu: return gpuReference;
    case CSVPatronageKind::bpe: return bpeReference;
    case CSVPatronageKind::ukicpg: return ukicpgReference;
    }
    return fiapReference;
}

CSVSalonCandidate CSVSalonSnapshot::candidate() const
{
    return CSVSalonCandidate{id,           name,         closingDate,  fiapReference,  psaReference,
                             iaapReference, gpuReference, bpeReference, ukicpgReference};
}

CSVImageSnapshot::CSVImageSnapshot(const ImageModel &image)
    : id(image.id()), title(image.title()), normalizedTitle(csvMatchingKey(image.title()))
{
}

// An entry without a salon or image leaves that id as none, and such an entry never enters the
// entry-key index.
CSVEntrySnapshot::CSVEntrySnapshot(const EntryModel &entry)
    : entryClass(entry.entryClass()), imageType(entry.imageType())
{
    if (entry.salon())
        salonID = entry.salon()->id();
    if (entry.image())
        imageID = entry.image()->id();
}

CSVAnalysisSnapshots::CSVAnalysisSnapshots(QList<CSVSalonSnapshot> salons, QList<CSVImageSnapshot> images,
                                           QList<CSVEntrySnapshot> entries)
    : m_salons(std::move(salons)), m_images(std::move(images)), m_entries(std::move(entries))
{
    for (qsizetype index = 0; index < m_salons.size(); ++index) {
        const CSVSalonSnapshot &salon = m_salons.at(index);
        // Every index is appended, so salons sharing a name key all stay listed in store order;
        // this is what lets name matching report ambiguity.
        m_salonsByName[salon.normalizedName].append(index);
        // Only references csvReferenceGiven accepts are indexed, so a blank reference can never
        // match a row. size_t(kind) indexes the six-slot array, so each kind's value must lie in
        // 0..5.
        for (CSVPatronageKind kind : allCases<CSVPatronageKind>()) {
            const QString &reference = salon.reference(kind);
            if (!csvReferenceGiven(kind, reference))
                continue;
            m_salonsByReference[size_t(kind)][csvReferenceKey(kind, reference)].append(index);
        }
    }
    for (qsizetype index = 0; index < m_images.size(); ++index) {
        // The first image in store order keeps its title key; later images with the same key can
        // never be found by title.
        if (!m_imagesByTitle.contains(m_images.at(index).normalizedTitle))
            m_imagesByTitle.insert(m_images.at(index).normalizedTitle, index);
    }
    for (const CSVEntrySnapshot &entry : m_entries) {
        if (entry.salonID && entry.imageID)
            m_entryKeys.insert(existingEntryKey(*entry.salonID, *entry.imageID, entry.entryClass, entry.imageType));
    }
}

QList<qsizetype> CSVAnalysisSnapshots::salonsWithName(const QString &normalizedName) const
{
    // QHash::value gives an empty list for an unknown key, which the callers read as "no salon".
    return m_salonsByName.value(normalizedName);
}

QList<qsizetype> CSVAnalysisSnapshots::salonsWithReference(CSVPatronageKind kind, const QString &referenceKey) const
{
    return m_salonsByReference[size_t(kind)].value(referenceKey);
}

qsizetype CSVAnalysisSnapshots::firstImageWithTitle(const QString &normalizedTitle) const
{
    return m_imagesByTitle.value(normalizedTitle, -1);
}

bool CSVAnalysisSnapshots::hasEntry(const QString &salonID, const QString &imageID, EntryClass entryClass,
                                    ImageType type) const
{
    return m_entryKeys.contains(existingEntryKey(salonID, imageID, entryClass, type));
}

namespace VelorineCSVImport {

// Kinds come in allCases order, and that order sets which reference wins in newSalonProposalKey
// and matchSalon.
QList<std::pair<CSVPatronageKind, QString>> patronageReferences(const CSVSourceRow &row)
{
    QList<std::pair<CSVPatronageKind, QString>> references;
    references.reserve(6);
    for (CSVPatronageKind kind : allCases<CSVPatronageKind>())
        references.append({kind, row.rawValue(csvReferenceHeading(kind)).trimmed()});
    return references;
}

// Rows whose first given reference has the same key share one proposal key, so they propose the
// same new salon. Rows with no given reference fall back to the name and closing-date key.
QString newSalonProposalKey(const QString &name, const std::optional<QDateTime> &closingDate,
                            const QList<std::pair<CSVPatronageKind, QString>> &references)
{
    for (const auto &[kind, reference] : references) {
        if (csvReferenceGiven(kind, reference))
            return QStringLiteral("new-salon-") + rawValue(kind) + u':' + csvReferenceKey(kind, reference);
    }
    return csvNewSalonNameKey(name, closingDate);
}

namespace {

// Exactly one index matches the stored salon under "existing-salon:<id>". Otherwise the row keeps
// the new-salon key, lists every found salon as a candidate and gets the ambiguity issue. isNew
// stays false, so an ambiguous row is not counted as new. In matchSalon, found is never empty
// here.
CSVSalonMatch decide(const QList<qsizetype> &found, const CSVAnalysisSnapshots &snapshots, const QString &newKey,
                     const QString &ambiguityMessage, CSVImportIssueKind ambiguityKind)
{
    CSVSalonMatch match;
    if (found.size() == 1) {
        const CSVSalonSnapshot &salon = snapshots.salons().at(found.first());
        match.proposalID = QStringLiteral("existing-salon:") + salon.id;
        match.matchedSalonID = salon.id;
        match.matchedSalon = salon;
        return match;
    }
    match.proposalID = newKey;
    for (qsizetype index : found)
        match.candidateSalons.append(snapshots.salons().at(index));
    match.issues.append(CSVImportIssue::make(ambiguityKind, ambiguityMessage));
    return match;
}

} // namespace

CSVSalonMatch matchSalon(const QString &name, const std::optional<QDateTime> &closingDate, const CSVSourceRow &row,
                         const CSVAnalysisSnapshots &snapshots)
{
    const auto references = patronageReferences(row);
    const QString newKey = newSalonProposalKey(name, closingDate, references);
    // The first kind whose key finds any salon decides the match, even when it is ambiguous, and
    // later kinds are not consulted. A kind that finds nothing passes to the next one.
    for (const auto &[kind, reference] : references) {
        if (!csvReferenceGiven(kind, reference))
            continue;
        const QList<qsizetype> found = snapshots.salonsWithReference(kind, csvReferenceKey(kind, reference));
        if (found.isEmpty())
            continue;
        return decide(found, snapshots, newKey, QStringLiteral("Ambiguous ") + rawValue(kind) +
                                                    QStringLiteral(" reference match"),
                      CSVImportIssueKind::ambiguousReference);
    }

    QList<qsizetype> found = snapshots.salonsWithName(csvMatchingKey(name));
    // Narrowing runs only with a parsed date and two or more same-named salons. For example, three
    // salons named "Aurora", one closing on the row's local day, narrow to that single salon,
    // which then matches. Salons without a valid closing date always drop out.
    if (closingDate && found.size() > 1) {
        // A closing date is a calendar day: same-named salons are narrowed by their local day.
        const QDate day = csvLocalDay(*closingDate);
        QList<qsizetype> narrowed;
        for (qsizetype index : found) {
            const auto &salonDate = snapshots.salons().at(index).closingDate;
            if (salonDate && salonDate->isValid() && csvLocalDay(*salonDate) == day)
                narrowed.append(index);
        }
        found = narrowed;
    }
    // A row is proposed as new when no salon has the name, and also when date narrowing removed
    // every same-named salon.
    if (found.isEmpty()) {
        CSVSalonMatch match;
        match.proposalID = newKey;
        match.isNew = true;
        return match;
    }
    return decide(found, snapshots, newKey, QStringLiteral("Ambiguous salon name match"),
                  CSVImportIssueKind::ambiguousSalonName);
}

CSVImageMatch matchImage(const QString &title, const CSVAnalysisSnapshots &snapshots)
{
    const QString key = csvMatchingKey(title);
    // A blank title never matches a stored image, so every blank-title row proposes the same
    // "new-image:" key with an empty key after the colon.
    if (!key.isEmpty()) {
        const qsizetype index = snapshots.firstImageWithTitle(key);
        if (index >= 0) {
            const CSVImageSnapshot &image = snapshots.images().at(index);
            return CSVImageMatch{QStringLiteral("existing-image:") + image.id, image.id, image.title, false};
        }
    }
    return CSVImageMatch{QStringLiteral("new-image:") + key, std::nullopt, std::nullopt, true};
}

QList<CSVImportIssue> referenceConflicts(const CSVSourceRow &row, const std::optional<CSVSalonSnapshot> &matchedSalon)
{
    QList<CSVImportIssue> issues;
    if (!matchedSalon)
        return issues;
    for (const auto &[kind, reference] : patronageReferences(row)) {
        const QString &stored = matchedSalon->reference(kind);
        // A kind is compared only when both the row and the matched salon give a non-blank
        // reference; the comparison is on reference keys, not raw text.
        if (reference.isEmpty() || stored.trimmed().isEmpty())
            continue;
        if (csvReferenceKey(kind, reference) != csvReferenceKey(kind, stored))
            issues.append(CSVImportIssue::make(CSVImportIssueKind::referenceConflict,
                                               rawValue(kind) + QStringLiteral(" reference conflicts with matched salon")));
    }
    return issues;
}

QString entryKey(const CSVSalonProposal &salon, const CSVImageProposal &image, EntryClass entryClass, ImageType type)
{
    // A matched id takes precedence over the proposal key, so new rows proposing the same salon
    // and image compare equal through their shared proposal keys.
    return salon.matchedSalonID.value_or(salon.proposalID) + u'|' + image.matchedImageID.value_or(image.proposalID) +
           u'|' + rawValue(entryClass) + u'|' + csvImageTypeCode(type);
}

CSVImportRow analyseRow(const CSVSourceRow &sourceRow, const CSVAnalysisSnapshots &snapshots,
                        QSet<QString> &runningEntryKeys)
{
    QList<CSVImportIssue> issues;
    const auto addIssue = [&issues](const std::optional<CSVImportIssue> &issue) {
        if (issue)
            issues.append(*issue);
    };

    const QString title = sourceRow.rawValue(CSVHeading::imageTitle).trimmed();
    const QString name = sourceRow.rawValue(CSVHeading::salonName).trimmed();
    // A missing title or name adds an issue but the analysis still runs, matching on the empty
    // text.
    if (title.isEmpty())
        issues.append(CSVImportIssue::make(CSVImportIssueKind::imageTitle, QStringLiteral("Image Title is required")));
    if (name.isEmpty())
        issues.append(CSVImportIssue::make(CSVImportIssueKind::salonName, QStringLiteral("Salon Name is required")));

    const auto closingDate = parseClosingDate(sourceRow.rawValue(CSVHeading::closingDate));
    addIssue(closingDate.issue);
    const auto country = parseCountry(sourceRow.rawValue(CSVHeading::country));
    addIssue(country.issue);

    // Issues are gathered in a fixed order: required fields, closing date, country, salon match,
    // the entry cells, then reference conflicts.
    CSVSalonMatch salonMatch = matchSalon(name, closingDate.value, sourceRow, snapshots);
    issues.append(salonMatch.issues);
    const CSVImageMatch imageMatch = matchImage(title, snapshots);

    const auto entryClass = parseEntryClass(sourceRow.rawValue(CSVHeading::entryClass));
    addIssue(entryClass.issue);
    const auto imageType = parseImageType(sourceRow.rawValue(CSVHeading::imageType));
    addIssue(imageType.issue);
    const auto status = parseStatus(sourceRow.rawValue(CSVHeading::status));
    addIssue(status.issue);
    const auto score = parseScore(sourceRow.rawValue(CSVHeading::score));
    addIssue(score.issue);
    const auto path = parsePSAPath(sourceRow.rawValue(CSVHeading::psaPath));
    addIssue(path.issue);

    if (salonMatch.matchedSalon)
        issues.append(referenceConflicts(sourceRow, salonMatch.matchedSalon));

    CSVSalonProposal salon;
    salon.proposalID = salonMatch.proposalID;
    salon.sourceName = name;
    salon.country = country.value;
    salon.closingDate = closingDate.value;
    salon.rawClosingDate = sourceRow.rawValue(CSVHeading::closingDate).trimmed();
    salon.fiapReference = sourceRow.rawValue(CSVHeading::fiapReference).trimmed();
    salon.psaReference = sourceRow.rawValue(CSVHeading::psaReference).trimmed();
    salon.iaapReference = sourceRow.rawValue(CSVHeading::iaapReference).trimmed();
    salon.gpuReference = sourceRow.rawValue(CSVHeading::gpuReference).trimmed();
    salon.bpeReference = sourceRow.rawValue(CSVHeading::bpeReference).trimmed();
    salon.ukicpgReference = sourceRow.rawValue(CSVHeading::ukicpgReference).trimmed();
    salon.matchedSalonID = salonMatch.matchedSalonID;
    if (salonMatch.matchedSalon)
        salon.matchedSalonName = salonMatch.matchedSalon->name;
    for (const CSVSalonSnapshot &candidate : salonMatch.candidateSalons)
        salon.candidateSalons.append(candidate.candidate());
    salon.isNew = salonMatch.isNew;

    const CSVImageProposal image{imageMatch.proposalID, title, imageMatch.matchedImageID, imageMatch.matchedImageTitle,
                                 imageMatch.isNew};

    bool isDuplicate = false;
    // Duplicates are looked for only when both class and type parsed. A store duplicate needs both
    // the salon and the image matched, and its key is not added to the running set. Otherwise an
    // insert that leaves the set's size unchanged means an earlier row of the file gave the same
    // key. For example, two rows proposing new image "Dawn" at the same salon with the same class
    // and type give the second row as duplicate.
    if (entryClass.value && imageType.value) {
        if (salon.matchedSalonID && image.matchedImageID
            && snapshots.hasEntry(*salon.matchedSalonID, *image.matchedImageID, *entryClass.value, *imageType.value)) {
            isDuplicate = true;
        } else {
            const QString key = entryKey(salon, image, *entryClass.value, *imageType.value);
            const qsizetype before = runningEntryKeys.size();
            runningEntryKeys.insert(key);
            isDuplicate = runningEntryKeys.size() == before;
        }
    }

    CSVEntryProposal entry;
    entry.entryClass = entryClass.value;
    // Each raw field keeps the trimmed cell even when parsing failed, so the review can show what
    // the cell held next to the parsed value.
    entry.rawEntryClass = sourceRow.rawValue(CSVHeading::entryClass).trimmed();
    entry.imageType = imageType.value;
    entry.rawImageType = sourceRow.rawValue(CSVHeading::imageType).trimmed();
    entry.status = status.value;
    entry.rawStatus = sourceRow.rawValue(CSVHeading::status).trimmed();
    entry.score = score.value;
    entry.rawScore = sourceRow.rawValue(CSVHeading::score).trimmed();
    entry.psaStarPath = path.value;
    entry.rawPSAPath = sourceRow.rawValue(CSVHeading::psaPath).trimmed();
    entry.notes = sourceRow.rawValue(CSVHeading::notes).trimmed();
    entry.isDuplicate = isDuplicate;

    // The states are checked in order: a duplicate outranks any issue, an issue outranks a new
    // salon or image, and only a clean row with both matched stays ready.
    CSVImportState state = CSVImportState::ready;
    if (isDuplicate)
        state = CSVImportState::duplicateSkip;
    else if (!issues.isEmpty())
        state = CSVImportState::needsReview;
    else if (salon.isNew || image.isNew)
        state = CSVImportState::newRecord;

    CSVImportRow row;
    // A fresh UUID per call means analysing the same row twice gives different ids.
    row.id = QUuid::createUuid();
    row.sourceRow = sourceRow;
    row.salon = std::move(salon);
    row.image = image;
    row.entry = std::move(entry);
    row.state = state;
    row.issues = std::move(issues);
    return row;
}

CSVImportAnalysisResult analyse(const QString &fileURL, const CSVReadingResult &reading,
                                const CSVAnalysisSnapshots &snapshots)
{
    CSVImportAnalysisResult result;
    result.fileURL = fileURL;
    // The running keys start empty for each call, so in-file duplicates are found only within this
    // one file.
    QSet<QString> runningEntryKeys;
    result.rows.reserve(reading.sourceRows.size());
    for (const CSVSourceRow &sourceRow : reading.sourceRows) {
        result.rows.append(analyseRow(sourceRow, snapshots, runningEntryKeys));
        // The indicator pulses once every 1024 appended rows.
        if (result.rows.size() % 1024 == 0)
            BusyIndicator::pulse();
    }
    result.summary = CSVImportSummary::counted(reading.rowsRead, reading.rowsIgnored, result.rows);
    result.ignoredColumnHeadings = reading.ignoredColumnHeadings;
    // Only store entries with both a salon and an image are offered, as identities ordered image
    // id, salon id, class raw value, type code.
    for (const CSVEntrySnapshot &entry : snapshots.entries()) {
        if (entry.salonID && entry.imageID)
            result.existingEntryKeys.append(CSVImportEntryIdentity{*entry.imageID, *entry.salonID,
                                                                   rawValue(entry.entryClass),
                                                                   csvImageTypeCode(entry.imageType)});
    }
    for (const CSVSalonSnapshot &salon : snapshots.salons())
        result.existingSalons.append(salon.candidate());
    for (const CSVImageSnapshot &image : snapshots.images())
        result.existingImages.append(CSVImageCandidate{image.id, image.title});
    return result;
}

// Each pointer is dereferenced, so the lists must hold no null.
CSVImportAnalysisResult analyse(const QString &fileURL, const CSVReadingResult &reading,
                                const QList<SalonModel *> &salons, const QList<ImageModel *> &images,
                                const QList<EntryModel *> &entries)
{
    QList<CSVSalonSnapshot> salonSnapshots;
    salonSnapshots.reserve(salons.size());
    for (const SalonModel *salon : salons)
        salonSnapshots.append(CSVSalonSnapshot(*salon));
    QList<CSVImageSnapshot> imageSnapshots;
    imageSnapshots.reserve(images.size());
    for (const ImageModel *image : images)
        imageSnapshots.append(CSVImageSnapshot(*image));
    QList<CSVEntrySnapshot> entrySnapshots;
    entrySnapshots.reserve(entries.size());
    for (const EntryModel *entry : entries)
        entrySnapshots.append(CSVEntrySnapshot(*entry));
    return analyse(fileURL, reading,
                   CSVAnalysisSnapshots(std::move(salonSnapshots), std::move(imageSnapshots), std::move(entrySnapshots)));
}

CSVAnalysisSnapshots snapshotsOf(ModelContext &context)
{
    QList<CSVSalonSnapshot> salons;
    QList<CSVImageSnapshot> images;
    QList<CSVEntrySnapshot> entries;
    RecordSlices::copy(
        context,
        [&](const RecordLists &lists) {
            // The first callback clears before reserving, so the lists hold only what the slice
            // callbacks after it append.
            salons.clear();
            images.clear();
            entries.clear();
            salons.reserve(lists.salons.size());
            images.reserve(lists.images.size());
            entries.reserve(lists.entries.size());
        },
        [&](const RecordLists &lists, qsizetype from, qsizetype count) {
            // The same from and count slice all three lists. QList::mid returns fewer items, or
            // none, past a list's end, so lists of different lengths are each copied once.
            for (const SalonModel *salon : lists.salons.mid(from, count))
                salons.append(CSVSalonSnapshot(*salon));
            for (const ImageModel *image : lists.images.mid(from, count))
                images.append(CSVImageSnapshot(*image));
            for (const EntryModel *entry : lists.entries.mid(from, count))
                entries.append(CSVEntrySnapshot(*entry));
        });
    // The indexes are built here, after copying, on the calling thread, not on the records'
    // thread.
    return CSVAnalysisSnapshots(std::move(salons), std::move(images), std::move(entries));
}

std::optional<CSVImportAnalysisResult> readAndAnalyse(const QString &path, ModelContext &context, QString *failure)
{
    std::optional<CSVImportAnalysisResult> result;
    QString reason;
    try {
        // Inside the work, a read failure leaves result as none with the reader's description as
        // the reason; only a successful read goes on to snapshots and analysis.
        const bool ended = BusyIndicator::runBeside("csv-analysis", [&] {
            VelorineCSVImportError error;
            const auto reading = readCSV(path, &error);
            if (!reading) {
                reason = error.description();
                return;
            }
            result = analyse(path, *reading, snapshotsOf(context));
        });
        // A run that did not end returns none without touching failure, which is how a cancelled
        // wait is told apart from a failed one.
        if (!ended)
            return std::nullopt;
    } catch (...) {
        // Any exception discards a partial result and turns the exception into the sentence shown
        // to the user.
        result.reset();
        reason = QStringLiteral("Velorine could not analyse the file: %1").arg(failureDescription(std::current_exception()));
    }
    // failure is written only when there is no result and the pointer is given; a success leaves
    // it untouched.
    if (!result && failure)
        *failure = reason;
    return result;
}

} // namespace VelorineCSVImport
