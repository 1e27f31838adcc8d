#pragma once

// The detail pane of one master image: its title with either the date it was added or, while the
// notes are unsaved, "Unsaved changes" with "Cancel Changes" and "Save Changes"; the photograph
// preview beside (or, when narrow, above) the overview of its figures; its salon-entry history;
// and its notes, edited as a working copy (ImageNotesSession). The pane reports unsaved notes to
// the library, which then stays locked; unsaved notes are discarded when the pane goes.

#include <QWidget>
#include <functional>
#include <memory>

#include "workspaces/UnsavedWork.h"
#include "workspaces/images/ImageNotesSession.h"

class AlertPresenter;
class AppNavigationState;
class ImageHistoryView;
class ImageModel;
class ImageThumbnailView;
class ModelContext;
class QBoxLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class ImageRecordDetailView : public QWidget, public UnsavedWork
{
    Q_OBJECT

public:
    ImageRecordDetailView(ImageModel &image, bool allowsEditing, ModelContext &context,
                          AppNavigationState &navigation, AlertPresenter &alerts,
                          std::function<void(bool)> setHasUnsavedRecordChanges, QWidget *parent = nullptr);
    ~ImageRecordDetailView() override;

    ImageModel &image() const { return m_image; }
    // As an edit session: notes typed and not stored, "the notes of the image “Dawn”"; saved as
    // "Save Changes" does, dropped as "Cancel Changes" does.
    bool hasUnsavedChanges() const override { return m_notes.hasUnsavedChanges(); }
    QString unsavedChangesSubject() const override;
    bool saveUnsavedChanges(AlertPresenter &) override { return saveChanges(); }
    void discardUnsavedChanges() override { cancelChanges(); }

    // "Save Changes": true when the notes were stored (a failure shows its alert).
    bool saveChanges();
    void cancelChanges();
    // The store changed: figures, history and (without unsaved changes) the notes follow it.
    void reload();

    QPlainTextEdit *notesField() const { return m_notesField; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QWidget *unsavedLabel() const { return m_unsaved; }
    ImageHistoryView *history() const { return m_history; }
    ImageThumbnailView *preview() const { return m_preview; }
    // The overview's value labels by row title ("Entries", "Acceptance Rate", "FIAP", ...).
    QString overviewValue(const QString &row) const;
    bool isStacked() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshFigures();
    void refreshHeader();
    void notesEdited();
    void arrangeGroups();

    ImageModel &m_image;
    bool m_allowsEditing;
    ModelContext &m_context;
    AlertPresenter &m_alerts;
    std::function<void(bool)> m_setHasUnsavedRecordChanges;
    ImageNotesSession m_notes;

    QLabel *m_title;
    QWidget *m_unsaved;
    QPushButton *m_cancel;
    QPushButton *m_save;
    QWidget *m_added;
    QLabel *m_addedDate;
    QBoxLayout *m_groups;
    QGroupBox *m_previewGroup;
    QGroupBox *m_overviewGroup;
    ImageThumbnailView *m_preview;
    QHash<QString, QLabel *> m_values;
    ImageHistoryView *m_history;
    QPlainTextEdit *m_notesField;
};
