#pragma once

// The window-modal sheet that gives a master image a new title. The rules are
// RenameMasterImageForm's: "Rename" is enabled for a trimmed title that is new and no other
// image's; a collision shows a red warning. A failed save keeps the sheet open with the text.

#include <QDialog>

#include "workspaces/UnsavedWork.h"
#include "workspaces/images/RenameMasterImageForm.h"

class AlertPresenter;
class ModelContext;
class QLabel;
class QLineEdit;
class QPushButton;

class RenameMasterImageView : public QDialog, public UnsavedWork
{
    Q_OBJECT

public:
    RenameMasterImageView(ImageModel &image, MasterImageKeyIndex index, ModelContext &context,
                          AlertPresenter &alerts, QWidget *parent = nullptr);

    QLineEdit *titleField() const { return m_field; }
    QPushButton *renameButton() const { return m_rename; }
    QPushButton *cancelButton() const { return m_cancel; }
    QWidget *warning() const { return m_warning; }

    // "Rename": true when the new title was stored.
    bool rename();

    // As an edit session: a typed title that is not the stored one.
    bool hasUnsavedChanges() const override { return isVisible() && m_form.hasUnsavedChanges(); }
    QString unsavedChangesSubject() const override { return m_form.unsavedChangesSubject(); }
    // "Rename", explaining in an alert why a title cannot be stored; true when stored.
    bool saveUnsavedChanges(AlertPresenter &alerts) override;
    // "Cancel".
    void discardUnsavedChanges() override { reject(); }

private:
    void refresh();

    RenameMasterImageForm m_form;
    ModelContext &m_context;
    AlertPresenter &m_alerts;
    QLineEdit *m_field;
    QWidget *m_warning;
    QPushButton *m_cancel;
    QPushButton *m_rename;
};
