/*
 * Saves the detail's notes copy into the image. On success the copy becomes the new saved
 * reference; on failure the store is rolled back and the typed copy is kept.
 */
#include "workspaces/images/ImageNotesSession.h"

#include "models/ImageModel.h"
#include "platform/AlertPresenter.h"
#include "store/ModelContext.h"

ImageNotesSession::ImageNotesSession(ImageModel &image) : m_image(image), m_saved(image.notes()), m_text(image.notes())
{
}

bool ImageNotesSession::save(ModelContext &context, AlertPresenter &alerts)
{
    const QString typed = m_text;
    m_image.setNotes(typed);
    if (const std::optional<StoreError> error = context.save()) {
        context.rollback();
        // Reassigned after the rollback so the copy still holds the typed text and stays unsaved
        // against m_saved.
        m_text = typed;
        alerts.showErrorAlert(QStringLiteral("Notes Not Saved"), error->description());
        return false;
    }
    m_saved = typed;
    m_text = typed;
    return true;
}

void ImageNotesSession::imageChanged()
{
    // Read before m_saved moves, because moving it changes the comparison.
    const bool unsaved = hasUnsavedChanges();
    m_saved = m_image.notes();
    if (!unsaved)
        m_text = m_saved;
}
