#pragma once

// The sheet "FIAP Application Details": the awarded distinction with its award (diploma) date, or
// with no distinction the first application target. It works on drafts and writes the three
// settings only on Save; Cancel, Escape and closing the window write nothing.

#include <QDialog>

#include "workspaces/distinctions/FIAPAwardDetailsDraft.h"

class QComboBox;
class QDateEdit;
class QFormLayout;
class QPushButton;
class UserDefaults;

class FIAPAwardDetailsEditor : public QDialog
{
    Q_OBJECT

public:
    FIAPAwardDetailsEditor(UserDefaults &defaults, const QDateTime &now, QWidget *parent = nullptr);

    const FIAPAwardDetailsDraft &draft() const { return m_draft; }
    QComboBox *awardedPicker() const { return m_awarded; }
    QComboBox *firstTargetPicker() const { return m_firstTarget; }
    QDateEdit *awardDateField() const { return m_date; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    // True when the date field is shown in place of the first-target picker.
    bool isShowingAwardDate() const;

    void save();

private:
    void showFields();

    UserDefaults &m_defaults;
    FIAPAwardDetailsDraft m_draft;
    QFormLayout *m_form = nullptr;
    QComboBox *m_awarded = nullptr;
    QComboBox *m_firstTarget = nullptr;
    QDateEdit *m_date = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};
