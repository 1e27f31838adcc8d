#pragma once

// The sheet "FIAP Application Details": the awarded distinction with its award (diploma) date, or
// with no distinction the first application target. It works on drafts and writes the three
// settings only on Save; Cancel, Escape and closing the window write nothing. A changed draft is
// unsaved work for the end of the application.

#include <QDialog>

#include "workspaces/UnsavedWork.h"
#include "workspaces/distinctions/fiap/FIAPAwardDetailsDraft.h"

class QComboBox;
class DateField;
class QFormLayout;
class QPushButton;
class UserDefaults;

class FIAPAwardDetailsEditor : public QDialog, public UnsavedWork
{
    Q_OBJECT

public:
    FIAPAwardDetailsEditor(UserDefaults &defaults, const QDateTime &now, QWidget *parent = nullptr);

    const FIAPAwardDetailsDraft &draft() const { return m_draft; }
    QComboBox *awardedPicker() const { return m_awarded; }
    QComboBox *firstTargetPicker() const { return m_firstTarget; }
    DateField *awardDateField() const { return m_date; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    // True when the date field is shown in place of the first-target picker.
    bool isShowingAwardDate() const;

    void save();

    bool hasUnsavedChanges() const override { return m_draft.hasUnsavedChanges(); }
    QString unsavedChangesSubject() const override { return QStringLiteral("the FIAP application details"); }
    // Save; writing the settings cannot fail.
    bool saveUnsavedChanges(AlertPresenter &alerts) override;
    // Cancel.
    void discardUnsavedChanges() override { reject(); }

private:
    void showFields();

    UserDefaults &m_defaults;
    FIAPAwardDetailsDraft m_draft;
    QFormLayout *m_form = nullptr;
    QComboBox *m_awarded = nullptr;
    QComboBox *m_firstTarget = nullptr;
    DateField *m_date = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};
