#pragma once

// The form in which a new master image is made: title, photograph (chosen by a click on the box or
// dropped on it) and notes, with the duplicate warning row and the Cancel, "Create & Add Another"
// and "Create Image" buttons. The values and rules live in MasterImageForm; the library does the
// record work through the three actions and says whether the image was stored.

#include <QWidget>
#include <functional>

#include "workspaces/UnsavedWork.h"
#include "workspaces/images/MasterImageForm.h"

class AlertPresenter;
class FilePanelPresenter;
class MasterImageAspectFitView;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class MasterImageEditorView : public QWidget, public UnsavedWork
{
    Q_OBJECT

public:
    // Called with the form's values; returns whether the image was stored.
    using CreateAction = std::function<bool(const MasterImageForm::Values &)>;

    MasterImageEditorView(FilePanelPresenter &filePanels, AlertPresenter &alerts, MasterImageKeyIndex index,
                          std::function<void()> onCancel, CreateAction onSave, CreateAction onSaveAndContinue,
                          QWidget *parent = nullptr);

    // The store changed: duplicates are checked against the new images.
    void setIndex(MasterImageKeyIndex index);

    const MasterImageForm &form() const { return m_form; }
    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *notesField() const { return m_notes; }
    MasterImageAspectFitView *photographBox() const { return m_box; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *createAndAddAnotherButton() const { return m_addAnother; }
    QPushButton *createButton() const { return m_create; }
    QLabel *warningLabel() const { return m_warningText; }
    QWidget *confirmation() const { return m_confirmation; }

    // Sets the title as if typed.
    void setTitle(const QString &title);

    // The file chooser and a drop: the first path is taken (see MasterImageForm::takePhotograph).
    void chooseFile();
    bool takeDroppedFiles(const QList<QUrl> &urls);

    // "Create Image": true when the image was stored.
    bool save();
    void createAndAddAnother();

    // As an edit session: the form differs from a new, empty one.
    bool hasUnsavedChanges() const override { return m_form.hasUnsavedChanges(); }
    QString unsavedChangesSubject() const override { return m_form.unsavedChangesSubject(); }
    // "Create Image", explaining in an alert why the image cannot be created yet; true when stored.
    bool saveUnsavedChanges(AlertPresenter &alerts) override;
    // "Cancel".
    void discardUnsavedChanges() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();

    FilePanelPresenter &m_filePanels;
    AlertPresenter &m_alerts;
    MasterImageForm m_form;
    std::function<void()> m_onCancel;
    CreateAction m_onSave;
    CreateAction m_onSaveAndContinue;

    QLineEdit *m_title;
    QLabel *m_warningIcon;
    QLabel *m_warningText;
    MasterImageAspectFitView *m_box;
    QPlainTextEdit *m_notes;
    QWidget *m_confirmation;
    QLabel *m_confirmationText;
    QPushButton *m_cancel;
    QPushButton *m_addAnother;
    QPushButton *m_create;
    QString m_previousWindowTitle;
};
