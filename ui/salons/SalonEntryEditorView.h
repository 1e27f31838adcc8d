#pragma once

// The sheet in which an entry of the salon is added or edited: the image chooser (search field,
// list of images not yet entered here, preview with the image's record; or the locked image of
// an edited entry), the entry form with its message lines, Cancel, "Save & Add Another" (adding)
// and "Save & Close". A form with changes is unsaved work for the end of the application.

#include <QDialog>
#include <memory>

#include "app/AppServices.h"
#include "workspaces/UnsavedWork.h"
#include "workspaces/salons/SalonEntryEditorState.h"

class EntryModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QWidget;
class SalonDetailState;

class SalonEntryEditorView : public QDialog, public UnsavedWork
{
    Q_OBJECT

public:
    // entry is none to add an entry.
    SalonEntryEditorView(const AppServices &services, SalonDetailState &detail, EntryModel *entry,
                         QWidget *parent = nullptr);
    ~SalonEntryEditorView() override;

    SalonEntryEditorState &state() const { return *m_state; }
    QLineEdit *searchField() const { return m_search; }
    QListWidget *imageList() const { return m_list; }
    QLineEdit *titleField() const { return m_title; }
    QComboBox *classPicker() const { return m_class; }
    QLineEdit *classNameField() const { return m_className; }
    QComboBox *starPathPicker() const { return m_starPath; }
    QComboBox *statusPicker() const { return m_status; }
    QLineEdit *scoreField() const { return m_score; }
    QLineEdit *notesField() const { return m_notes; }
    QLabel *titleMessageLine() const { return m_titleMessage; }
    QLabel *classNameMessageLine() const { return m_classNameMessage; }
    QLabel *scoreMessageLine() const { return m_scoreMessage; }
    QPushButton *saveAndCloseButton() const { return m_saveAndClose; }
    QPushButton *saveAndAddButton() const { return m_saveAndAdd; }
    // The title of the chooser's empty state shown now, or empty.
    QString chooserEmptyTitle() const;
    QLabel *recordLine() const { return m_recordLine; }

    void saveAndClose();
    void saveAndAddAnother();
    // Moves the keyboard focus to a control of the form.
    void moveFocus(SalonEntryEditorState::Field field);

    bool hasUnsavedChanges() const override { return m_state->hasUnsavedChanges(); }
    QString unsavedChangesSubject() const override { return m_state->unsavedChangesSubject(); }
    // Save & Close; an entry that cannot be saved yet is explained in an alert.
    bool saveUnsavedChanges(AlertPresenter &alerts) override;
    // Cancel: the sheet closes and nothing is written.
    void discardUnsavedChanges() override;

Q_SIGNALS:
    void entrySaved(const QString &entryID);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeChooser();
    QWidget *makeForm();
    // The image of a list row becomes the chosen one, and the title field takes the focus.
    void chooseImage(const QModelIndex &row);
    void fillImageList();
    // The rows' "Selected" / "Available" accessibility values, from the chosen image.
    void refreshRowStates();
    void refreshChooser();
    void refreshForm();
    void refreshMessages();
    bool save();
    QWidget *widgetFor(SalonEntryEditorState::Field field) const;

    AppServices m_services;
    std::unique_ptr<SalonEntryEditorState> m_state;
    bool m_refreshing = false;
    QStackedWidget *m_chooserStack = nullptr;
    QWidget *m_chooserPage = nullptr;
    QWidget *m_lockedPage = nullptr;
    class ContentUnavailableView *m_chooserEmpty = nullptr;
    QLineEdit *m_search = nullptr;
    QStackedWidget *m_listStack = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_noResults = nullptr;
    QStackedWidget *m_previewStack = nullptr;
    QWidget *m_previewCard = nullptr;
    QWidget *m_choosePlaceholder = nullptr;
    QLabel *m_previewTitle = nullptr;
    QLabel *m_recordLine = nullptr;
    QWidget *m_previewThumbnail = nullptr;
    QLineEdit *m_title = nullptr;
    QComboBox *m_class = nullptr;
    QWidget *m_classNameRow = nullptr;
    QLineEdit *m_className = nullptr;
    QWidget *m_starPathRow = nullptr;
    QComboBox *m_starPath = nullptr;
    QComboBox *m_status = nullptr;
    QLineEdit *m_score = nullptr;
    QLineEdit *m_notes = nullptr;
    QLabel *m_titleMessage = nullptr;
    QLabel *m_classNameMessage = nullptr;
    QLabel *m_scoreMessage = nullptr;
    QPushButton *m_saveAndAdd = nullptr;
    QPushButton *m_saveAndClose = nullptr;
};
