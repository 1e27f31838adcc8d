/*
 * Holds the state of a form that adds or edits one entry of a salon. The constructor copies the
 * entry, aligns the star path and result with the salon's working copy, lists the chooser's images
 * and records the opened form as the baseline for unsaved changes. Setters such as
 * chooseEntryClass and chooseStarPath keep the star path and its division paired. The validation
 * methods feed saveBlocker, canSave and the message lines. save writes to the edited entry or
 * creates a new one, saves the context, rolls back on an error, and otherwise makes the saved form
 * the new baseline.
 */
#include "workspaces/salons/SalonEntryEditorState.h"

#include <QCollatorSortKey>
#include <cmath>
#include <vector>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"
#include "store/ModelContext.h"
#include "workspaces/salons/PatronageRules.h"
#include "workspaces/salons/SalonEntryTexts.h"

// Every class yields exactly one path, so callers can take first(). Any class other than the four
// named yields notApplicable.
QList<PSAStarPath> allowedStarPaths(EntryClass entryClass)
{
    switch (entryClass) {
    case EntryClass::openColour:
        return {PSAStarPath::pidColour};
    case EntryClass::openMono:
        return {PSAStarPath::pidMonochrome};
    case EntryClass::nature:
        return {PSAStarPath::nature};
    case EntryClass::photojournalism:
        return {PSAStarPath::photojournalism};
    default:
        return {PSAStarPath::notApplicable};
    }
}

// Example: with both patronages there are 13 options (3, then 4 IAAP, then 4 FIAP, then 2); with
// neither there are 5. HM and Diploma always come last.
QList<EntryStatus> statusOptions(const SalonFields &salon)
{
    QList<EntryStatus> options{EntryStatus::pending, EntryStatus::acceptance, EntryStatus::rejected};
    if (salon.hasIAAPPatronage)
        options << EntryStatus::iaapGoldMedal << EntryStatus::iaapSilverMedal << EntryStatus::iaapBronzeMedal
                << EntryStatus::iaapRibbon;
    if (salon.hasFIAPPatronage)
        options << EntryStatus::fiapGoldMedal << EntryStatus::fiapSilverMedal << EntryStatus::fiapBronzeMedal
                << EntryStatus::fiapRibbon;
    options << EntryStatus::honourableMention << EntryStatus::diploma;
    return options;
}

// The zero check keeps the division away from an empty denominator. Example: 2 of 3 gives 66.67,
// which rounds to 67; 1 of 8 gives 12.5, which std::round takes to 13.
qint64 acceptanceRate(qint64 resolved, qint64 qualifying)
{
    if (resolved <= 0)
        return 0;
    return static_cast<qint64>(std::round(static_cast<double>(qualifying) * 100.0 / static_cast<double>(resolved)));
}

// A status text that names no result counts like pending: it is unresolved. Rejected counts as
// resolved only, and any result beyond acceptance is both qualifying and an award. Example:
// acceptance, a gold medal, rejected and pending give resolved 3, qualifying 2 and awards 1, shown
// as "67% accepted · 4 salons · 1 awards", since the salon count includes pending entries.
QString imageRecordLine(const ImageModel &image)
{
    qint64 resolved = 0;
    qint64 qualifying = 0;
    qint64 awards = 0;
    for (const EntryModel *entry : image.entries()) {
        const auto status = fromRawValue<EntryStatus>(entry->statusValue());
        if (!status || *status == EntryStatus::pending)
            continue;
        ++resolved;
        if (*status == EntryStatus::rejected)
            continue;
        ++qualifying;
        if (*status != EntryStatus::acceptance)
            ++awards;
    }
    return QStringLiteral("%1% accepted \u00B7 %2 salons \u00B7 %3 awards")
        .arg(acceptanceRate(resolved, qualifying))
        .arg(image.entries().size())
        .arg(awards);
}

SalonEntryEditorState::SalonEntryEditorState(ModelContext &context, SalonModel &salon, const SalonFields &workingCopy,
                                             EntryModel *entry)
    : m_context(context), m_salon(salon), m_fields(workingCopy), m_entry(entry)
{
    if (entry) {
        selectedImageID = entry->image() ? entry->image()->id() : QString();
        // A blank stored title falls back to the master image's trimmed title.
        submittedTitle = TextServices::trimmed(entry->submittedTitle());
        if (submittedTitle.isEmpty() && entry->image())
            submittedTitle = TextServices::trimmed(entry->image()->title());
        entryClass = entry->entryClass();
        customEntryClass = entry->customEntryClass();
        // The path is taken only when the stored text equals its raw value exactly. Any other text
        // leaves the path unset and keeps the stored division as it is.
        if (const auto path = fromRawValue<PSAStarPath>(entry->psaStarPathValue());
            path && rawValue(*path) == entry->psaStarPathValue()) {
            psaStarPath = path;
            psaDivision = division(*path);
        } else {
            psaDivision = entry->psaDivision();
        }
        scoreText = editableScoreText(entry->score());
        status = entry->status();
        notes = entry->notes();
        // A stored result the editor does not offer but the salon allows stays one of its choices.
        if (!statusOptions(m_fields).contains(status) && isResultStatusAllowed(status, m_fields))
            m_keptStoredStatus = status;
    }
    // With PSA patronage, an unset path is filled with the class's one path. Without it, the path
    // is cleared.
    if (m_fields.hasPSAPatronage) {
        if (!psaStarPath)
            psaStarPath = allowedStarPaths(entryClass).first();
    } else {
        psaStarPath.reset();
    }
    // A stored result that is not among statusChoices reverts to pending. Example: an IAAP medal
    // on a salon whose working copy no longer allows it.
    if (!isStatusAllowed(status))
        status = EntryStatus::pending;
    synchronizePSASelection();
    listImages();
    // The baseline is taken after all normalization, so adjusting the opened entry does not count
    // as an unsaved change.
    m_unchanged = formValues();
}

SalonEntryEditorState::FormValues SalonEntryEditorState::formValues() const
{
    return {selectedImageID, submittedTitle, entryClass, customEntryClass, psaDivision, psaStarPath,
            scoreText,       status,         notes};
}

bool SalonEntryEditorState::hasUnsavedChanges() const
{
    // Only the nine FormValues fields are compared; the search text and hasAttemptedSave are not.
    return formValues() != m_unchanged;
}

QString SalonEntryEditorState::unsavedChangesSubject() const
{
    const QString salon =
        QStringLiteral(" of the salon “") + TextServices::trimmed(m_salon.name()) + QStringLiteral("”");
    if (!m_entry)
        return QStringLiteral("the new entry") + salon;
    return QStringLiteral("the entry “") + displayTitle(*m_entry) + QStringLiteral("”") + salon;
}

// The checks run in a fixed order, and only the first failing check's message is returned.
std::optional<QString> SalonEntryEditorState::saveBlocker() const
{
    if (!selectedImage())
        return QStringLiteral("Choose the master image of the entry.");
    if (selectedImageAlreadyEntered())
        return QStringLiteral("This master image is already entered in the salon.");
    if (TextServices::trimmed(submittedTitle).isEmpty())
        return QStringLiteral("A submitted title is required.");
    if (!hasRequiredClassName())
        return QStringLiteral("Enter the salon's class name.");
    if (!hasRequiredStarPath())
        return QStringLiteral("Choose the PSA star path of the entry.");
    if (!isScoreValid())
        return QStringLiteral("Score must be a whole number.");
    if (!isStatusAllowed(status))
        return QStringLiteral("Choose a result that the salon allows.");
    return std::nullopt;
}

void SalonEntryEditorState::listImages()
{
    struct Keyed {
        ImageModel *image;
        QCollatorSortKey title;
    };
    // m_storeHasImages reflects every fetched image, before images already entered here are
    // filtered out.
    const QList<ImageModel *> images = m_context.fetchImages();
    m_storeHasImages = !images.isEmpty();
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(images.size()));
    for (ImageModel *image : images) {
        // While editing, no image is skipped, so the entry's own image remains listed.
        if (isAdding()) {
            bool entered = false;
            for (const EntryModel *entry : image->entries()) {
                if (entry->salon() && entry->salon()->id() == m_salon.id()) {
                    entered = true;
                    break;
                }
            }
            if (entered)
                continue;
        }
        keyed.push_back({image, TextServices::localizedCaseInsensitiveSortKey(image->title())});
    }
    // Sort keys are computed once per image. The stable sort keeps the fetch order for titles that
    // compare equal.
    stableSortInPlace(keyed, [](const Keyed &a, const Keyed &b) { return a.title.compare(b.title) < 0; });
    m_available.clear();
    m_available.reserve(static_cast<qsizetype>(keyed.size()));
    m_availableByID.clear();
    m_availableByID.reserve(static_cast<qsizetype>(keyed.size()));
    for (const Keyed &item : keyed) {
        m_available.append(item.image);
        // For a repeated identifier, the first image in sorted order wins.
        if (!m_availableByID.contains(item.image->id()))
            m_availableByID.insert(item.image->id(), item.image);
    }
}

ImageModel *SalonEntryEditorState::availableImage(const QString &id) const
{
    return m_availableByID.value(id);
}

void SalonEntryEditorState::synchronizePSASelection()
{
    // Without PSA patronage, both the path and the division are cleared.
    if (!m_fields.hasPSAPatronage) {
        psaStarPath.reset();
        psaDivision.reset();
        return;
    }
    const QList<PSAStarPath> allowed = allowedStarPaths(entryClass);
    // A path already allowed for the class is kept; otherwise it is replaced by the class's one
    // path. The division is always derived from the path.
    if (psaStarPath && allowed.contains(*psaStarPath)) {
        psaDivision = division(*psaStarPath);
        return;
    }
    psaStarPath = allowed.first();
    psaDivision = division(*psaStarPath);
}

void SalonEntryEditorState::chooseEntryClass(EntryClass chosen)
{
    entryClass = chosen;
    if (chosen != EntryClass::other)
        customEntryClass.clear();
    synchronizePSASelection();
}

void SalonEntryEditorState::chooseStarPath(std::optional<PSAStarPath> path)
{
    psaStarPath = path;
    psaDivision = path ? division(*path) : std::nullopt;
}

QList<EntryStatus> SalonEntryEditorState::statusChoices() const
{
    const QList<EntryStatus> options = statusOptions(m_fields);
    // With no kept stored result, the plain option order applies. Otherwise the list is rebuilt in
    // resultPickerOrder, so the kept result lands at its place among the options.
    if (!m_keptStoredStatus)
        return options;
    QList<EntryStatus> choices;
    for (EntryStatus candidate : resultPickerOrder()) {
        if (options.contains(candidate) || candidate == *m_keptStoredStatus)
            choices.append(candidate);
    }
    return choices;
}

bool SalonEntryEditorState::isStatusAllowed(EntryStatus candidate) const
{
    // Rebuilds the choice list on each call.
    return statusChoices().contains(candidate);
}

QList<ImageModel *> SalonEntryEditorState::filteredAvailableImages() const
{
    // The query and both searched texts are NFC-normalized, so composed and decomposed accents
    // still match each other. A blank query returns the whole list.
    const QString query = TextServices::trimmed(imageSearchText).normalized(QString::NormalizationForm_C);
    if (query.isEmpty())
        return m_available;
    QList<ImageModel *> found;
    for (ImageModel *image : m_available) {
        if (image->title().normalized(QString::NormalizationForm_C).contains(query, Qt::CaseInsensitive)
            || image->notes().normalized(QString::NormalizationForm_C).contains(query, Qt::CaseInsensitive))
            found.append(image);
    }
    return found;
}

void SalonEntryEditorState::selectImage(const ImageModel &image)
{
    selectedImageID = image.id();
    // Choosing an image replaces the submitted title with the image's title, untrimmed.
    submittedTitle = image.title();
}

ImageModel *SalonEntryEditorState::selectedImage() const
{
    // While editing, the entry's own image is returned and selectedImageID is ignored. While
    // adding, every fetched image is searched, not only the available ones.
    if (m_entry)
        return m_entry->image();
    if (selectedImageID.isEmpty())
        return nullptr;
    for (ImageModel *image : m_context.fetchImages()) {
        if (image->id() == selectedImageID)
            return image;
    }
    return nullptr;
}

bool SalonEntryEditorState::selectedImageAlreadyEntered() const
{
    // While adding, the image is checked again here because it may have been entered in this salon
    // after the list was built.
    if (m_entry)
        return false;
    const ImageModel *image = selectedImage();
    if (!image)
        return false;
    for (const EntryModel *entry : image->entries()) {
        if (entry->salon() && entry->salon()->id() == m_salon.id())
            return true;
    }
    return false;
}

bool SalonEntryEditorState::hasRequiredClassName() const
{
    return entryClass != EntryClass::other || !TextServices::trimmed(customEntryClass).isEmpty();
}

bool SalonEntryEditorState::isScoreValid() const
{
    return isValidScoreText(scoreText);
}

bool SalonEntryEditorState::submittedTitleDiffersFromMasterTitle() const
{
    const ImageModel *image = selectedImage();
    const QString title = TextServices::trimmed(submittedTitle);
    if (!image || title.isEmpty())
        return false;
    // Trimmed titles are compared by folding key. There is no note without an image or with a
    // blank title.
    return TextServices::foldingKey(title) != TextServices::foldingKey(TextServices::trimmed(image->title()));
}

bool SalonEntryEditorState::hasRequiredStarPath() const
{
    return !m_fields.hasPSAPatronage || psaStarPath.has_value();
}

bool SalonEntryEditorState::canSave() const
{
    return selectedImage() && !selectedImageAlreadyEntered() && !TextServices::trimmed(submittedTitle).isEmpty()
        && hasRequiredClassName() && isScoreValid() && isStatusAllowed(status) && hasRequiredStarPath();
}

QString SalonEntryEditorState::titleMessage() const
{
    // The title error appears only after a save attempt, whereas the score message shows as soon
    // as the text is invalid.
    if (hasAttemptedSave && TextServices::trimmed(submittedTitle).isEmpty())
        return QStringLiteral("A submitted title is required.");
    return {};
}

QString SalonEntryEditorState::titleNote() const
{
    // The difference note gives way to the required-title error.
    if (titleMessage().isEmpty() && submittedTitleDiffersFromMasterTitle())
        return QStringLiteral("Submitted title differs from the master image title.");
    return {};
}

QString SalonEntryEditorState::classNameMessage() const
{
    if (hasAttemptedSave && TextServices::trimmed(customEntryClass).isEmpty())
        return QStringLiteral("Enter the salon's class name.");
    return {};
}

QString SalonEntryEditorState::scoreMessage() const
{
    return isScoreValid() ? QString() : QStringLiteral("Score must be a whole number.");
}

std::optional<SalonEntryEditorState::Field> SalonEntryEditorState::nextField(Field from, bool backwards) const
{
    // Example: class Other with PSA patronage gives the cycle title, class, class name, star path,
    // result, score, notes. Starting from imageSearch, psaDivision or a class name that is not in
    // the cycle leads to the title.
    QList<Field> cycle{Field::submittedTitle, Field::entryClass};
    if (entryClass == EntryClass::other)
        cycle.append(Field::customEntryClass);
    if (m_fields.hasPSAPatronage)
        cycle.append(Field::psaStarPath);
    cycle << Field::status << Field::score << Field::notes;
    const qsizetype at = cycle.indexOf(from);
    if (at < 0)
        return Field::submittedTitle;
    const qsizetype next = at + (backwards ? -1 : 1);
    // Moving past either end returns none, so Tab leaves the form.
    if (next < 0 || next >= cycle.size())
        return std::nullopt;
    return cycle.at(next);
}

SalonEntryEditorState::SaveOutcome SalonEntryEditorState::save()
{
    ImageModel *image = selectedImage();
    // When the guard fails, the outcome carries neither an identifier nor an error.
    if (!image || selectedImageAlreadyEntered() || TextServices::trimmed(submittedTitle).isEmpty()
        || !hasRequiredClassName() || !isScoreValid() || !isStatusAllowed(status))
        return {};
    const std::optional<qint64> score = parseScoreText(scoreText).value;
    // The path and division are written only with PSA patronage. The division is derived from the
    // path, not taken from the psaDivision field.
    const QString pathCode = m_fields.hasPSAPatronage && psaStarPath ? rawValue(*psaStarPath) : QString();
    std::optional<PSADivision> pathDivision;
    if (m_fields.hasPSAPatronage && psaStarPath)
        pathDivision = division(*psaStarPath);
    const QString divisionCode = pathDivision ? rawValue(*pathDivision) : QString();
    // A class name is stored only for Other.
    const QString className = entryClass == EntryClass::other ? TextServices::trimmed(customEntryClass) : QString();
    QString id;
    if (m_entry) {
        // The edited entry's image is left unchanged; every other form field, and the salon, is
        // written.
        m_entry->setSalon(&m_salon);
        m_entry->setSubmittedTitle(TextServices::trimmed(submittedTitle));
        m_entry->setEntryClassValue(rawValue(entryClass));
        m_entry->setCustomEntryClass(className);
        m_entry->setPsaStarPathValue(pathCode);
        m_entry->setPsaDivisionValue(divisionCode);
        m_entry->setScore(score);
        m_entry->setStatusValue(rawValue(status));
        m_entry->setNotes(notes);
        id = m_entry->id();
    } else {
        // A new entry gets a fresh UUID, the projected-image type and the current UTC time.
        auto created = EntryModel::create({.id = TextServices::newUUIDString(),
                                           .submittedTitle = TextServices::trimmed(submittedTitle),
                                           .entryClassValue = rawValue(entryClass),
                                           .customEntryClass = className,
                                           .psaDivisionValue = divisionCode,
                                           .psaStarPathValue = pathCode,
                                           .score = score,
                                           .statusValue = rawValue(status),
                                           .imageTypeValue = rawValue(ImageType::projectedImage),
                                           .entryDate = QDateTime::currentDateTimeUtc(),
                                           .notes = notes,
                                           .image = image,
                                           .salon = &m_salon});
        m_context.insert(created);
        id = created->id();
    }
    // After a rollback, the form values stay as they are and the baseline is not refreshed, so
    // hasUnsavedChanges remains true.
    if (auto error = m_context.save()) {
        m_context.rollback();
        return {std::nullopt, error};
    }
    m_unchanged = formValues();
    return {id, std::nullopt};
}

// The class and the PSA selection survive the reset. Relisting drops the image just saved, because
// while adding, images already entered in this salon are skipped.
void SalonEntryEditorState::resetForNextImage()
{
    selectedImageID.clear();
    submittedTitle.clear();
    customEntryClass.clear();
    scoreText.clear();
    notes.clear();
    imageSearchText.clear();
    status = EntryStatus::pending;
    hasAttemptedSave = false;
    synchronizePSASelection();
    listImages();
    m_unchanged = formValues();
}
