#pragma once

// The notes of the image detail, edited as a working copy: typing changes only the copy, so the
// image's stored notes change only by "Save Changes", and a failed save keeps what was typed. The
// copy has unsaved changes while it differs from the saved notes (exactly; typing the saved text
// back clears them).

#include <QString>

class AlertPresenter;
class ImageModel;
class ModelContext;

class ImageNotesSession
{
public:
    explicit ImageNotesSession(ImageModel &image);

    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    const QString &savedText() const { return m_saved; }
    bool hasUnsavedChanges() const { return m_text != m_saved; }

    // Puts the saved notes back into the copy.
    void cancel() { m_text = m_saved; }
    // Writes the copy into the image and saves. On failure the store is rolled back, the copy
    // stays as typed (still unsaved) and an alert titled "Notes Not Saved" gives the reason.
    bool save(ModelContext &context, AlertPresenter &alerts);
    // The image's notes changed elsewhere: without unsaved changes the copy follows them; with
    // them only the reference moves, so the user's text is kept.
    void imageChanged();

private:
    ImageModel &m_image;
    QString m_saved;
    QString m_text;
};
