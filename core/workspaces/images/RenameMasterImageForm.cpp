/*
 * Checks a proposed new title for one image against a key index of every image. Saves the trimmed
 * proposal and rolls the store back when the save fails.
 */
#include "workspaces/images/RenameMasterImageForm.h"

#include "models/ImageModel.h"
#include "platform/AlertPresenter.h"
#include "platform/TextServices.h"
#include "store/ModelContext.h"

const QString RenameMasterImageForm::duplicateWarning = QStringLiteral("An image with this title already exists.");

RenameMasterImageForm::RenameMasterImageForm(ImageModel &image, MasterImageKeyIndex index)
    : m_image(image), m_index(std::move(index)), m_proposedTitle(image.title())
{
}

bool RenameMasterImageForm::isDuplicateTitle() const
{
    const QList<ImageModel *> matches = m_index.titleMatches(m_proposedTitle);
    for (const ImageModel *other : matches) {
        // The image's own entry in the index is skipped, so changing only the case or accents of
        // its own title is no duplicate.
        if (other->id() != m_image.id())
            return true;
    }
    return false;
}

bool RenameMasterImageForm::hasUnsavedChanges() const
{
    const QString trimmed = TextServices::trimmed(m_proposedTitle);
    // Compared exactly, while canRename compares canonically. A proposal that differs only in
    // Unicode composition therefore counts as unsaved yet cannot be renamed.
    return !trimmed.isEmpty() && trimmed != m_image.title();
}

QString RenameMasterImageForm::unsavedChangesSubject() const
{
    return QStringLiteral("the new title of the image “") + m_image.title() + QStringLiteral("”");
}

bool RenameMasterImageForm::canRename() const
{
    const QString trimmed = TextServices::trimmed(m_proposedTitle);
    if (trimmed.isEmpty() || TextServices::canonicallyEqual(trimmed, m_image.title()))
        return false;
    return !isDuplicateTitle();
}

bool RenameMasterImageForm::rename(ModelContext &context, AlertPresenter &alerts)
{
    // Checked again here so that a caller cannot store a blank, unchanged or duplicate title.
    if (!canRename())
        return false;
    m_image.setTitle(TextServices::trimmed(m_proposedTitle));
    if (const std::optional<StoreError> error = context.save()) {
        context.rollback();
        alerts.showErrorAlert(QStringLiteral("Image Not Renamed"), error->description());
        return false;
    }
    return true;
}
