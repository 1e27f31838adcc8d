#pragma once

// The entry editor without its widgets: what is being typed for a new or an edited entry of a
// salon, the image chooser's lists, the validation and messages, and the save.
//
// The result choices and the PSA rules follow the salon's working copy (what the user sees); a
// save writes this entry only.

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "models/Vocabulary.h"
#include "store/StoreError.h"
#include "workspaces/salons/SalonFields.h"

class EntryModel;
class ImageModel;
class ModelContext;
class SalonModel;

// The one star path each class offers.
QList<PSAStarPath> allowedStarPaths(EntryClass entryClass);

// The results the editor offers: "Pending", "Acceptance", "Rejected", the IAAP results with IAAP
// patronage, the FIAP results with FIAP patronage, "HM (Honourable Mention)", "Diploma".
QList<EntryStatus> statusOptions(const SalonFields &salon);

// The whole-number percentage of qualifying entries among resolved ones, halves away from zero;
// 0 without resolved entries.
qint64 acceptanceRate(qint64 resolved, qint64 qualifying);
// "67% accepted · 3 salons · 2 awards" for a master image's entries.
QString imageRecordLine(const ImageModel &image);

class SalonEntryEditorState
{
public:
    // The focusable controls, in declaration order.
    enum class Field { imageSearch, submittedTitle, entryClass, customEntryClass, psaDivision, psaStarPath, status, score, notes };

    // Adding (entry is none) or editing an entry of the salon; workingCopy is the salon as the
    // user sees it.
    SalonEntryEditorState(ModelContext &context, SalonModel &salon, const SalonFields &workingCopy, EntryModel *entry);

    bool isAdding() const { return m_entry == nullptr; }
    EntryModel *entry() const { return m_entry; }
    SalonModel &salon() const { return m_salon; }
    bool hasPSAPatronage() const { return m_fields.hasPSAPatronage; }

    // The state, as the form shows it.
    QString selectedImageID;
    QString submittedTitle;
    EntryClass entryClass = EntryClass::openColour;
    QString customEntryClass;
    std::optional<PSADivision> psaDivision;
    std::optional<PSAStarPath> psaStarPath;
    QString scoreText;
    EntryStatus status = EntryStatus::pending;
    QString notes;
    bool hasAttemptedSave = false;
    QString imageSearchText;

    // Brings the star path and division in line with the PSA patronage and the class.
    void synchronizePSASelection();
    // A class chosen: leaving "Other" empties the class name, then the PSA selection follows.
    void chooseEntryClass(EntryClass chosen);
    // A star path chosen (none for "Select Star path"); the division follows.
    void chooseStarPath(std::optional<PSAStarPath> path);
    // The results offered for this entry: statusOptions, plus a stored result of an edited entry
    // that the list lacks ("Trophy", "Certificate") at its place in the result order.
    QList<EntryStatus> statusChoices() const;
    bool isStatusAllowed(EntryStatus candidate) const;

    // The images the chooser offers: by title under the localized comparison (ties in store
    // order); while adding, without the images entered in this salon.
    const QList<ImageModel *> &availableImages() const { return m_available; }
    // The available images whose title or notes contain the trimmed search text, ignoring case
    // but not accents.
    QList<ImageModel *> filteredAvailableImages() const;
    // The available image of the identifier (the first one listed), or none.
    ImageModel *availableImage(const QString &id) const;
    bool storeHasImages() const { return m_storeHasImages; }
    // A row chosen: its image and its title.
    void selectImage(const ImageModel &image);
    ImageModel *selectedImage() const;
    bool selectedImageAlreadyEntered() const;

    bool hasRequiredClassName() const;
    bool isScoreValid() const;
    bool submittedTitleDiffersFromMasterTitle() const;
    bool hasRequiredStarPath() const;
    bool canSave() const;

    // The message lines; empty when none shows.
    QString titleMessage() const;
    QString titleNote() const;
    QString classNameMessage() const;
    QString scoreMessage() const;

    // The Tab order of the form's controls; backwards for Shift+Tab. None after the notes (before
    // the title going backwards): Tab then leaves the form for the sheet's other controls, so that
    // the keyboard reaches the image chooser and the buttons too.
    std::optional<Field> nextField(Field from, bool backwards = false) const;

    // The form differs from how it was opened (or cleared for the next image): another image, title,
    // class, class name, star path, result, score text or notes. The search text does not count.
    bool hasUnsavedChanges() const;
    // The entry as the quit alert names it: "the entry “Dawn” of the salon “Harbour Salon”" or "the
    // new entry of the salon “Harbour Salon”".
    QString unsavedChangesSubject() const;
    // Why the entry cannot be saved now, or none when canSave().
    std::optional<QString> saveBlocker() const;

    // Stores the entry and saves only it. On success returns the entry's identifier. On failure
    // the context is rolled back (nothing half-inserted stays), every value here is kept, and the
    // error is returned; a failed guard returns neither.
    struct SaveOutcome {
        std::optional<QString> entryID;
        std::optional<StoreError> error;
    };
    SaveOutcome save();
    // After "Save & Add Another": clears the per-image values, keeps the class, and lists the
    // images again.
    void resetForNextImage();

private:
    struct FormValues {
        QString selectedImageID;
        QString submittedTitle;
        EntryClass entryClass = EntryClass::openColour;
        QString customEntryClass;
        std::optional<PSADivision> psaDivision;
        std::optional<PSAStarPath> psaStarPath;
        QString scoreText;
        EntryStatus status = EntryStatus::pending;
        QString notes;
        friend bool operator==(const FormValues &, const FormValues &) = default;
    };
    FormValues formValues() const;
    void listImages();

    ModelContext &m_context;
    SalonModel &m_salon;
    SalonFields m_fields;
    EntryModel *m_entry;
    std::optional<EntryStatus> m_keptStoredStatus;
    QList<ImageModel *> m_available;
    QHash<QString, ImageModel *> m_availableByID;
    bool m_storeHasImages = false;
    // The form as it was opened, cleared or saved.
    FormValues m_unchanged;
};
