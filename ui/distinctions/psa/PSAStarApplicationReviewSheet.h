#pragma once

// The PSA star application review sheet: one star path at a time, its readiness, calculated
// progress and evidence, and the form that records the path's formal PSA rating. Window-modal,
// 700 × 700; Escape cancels and Return saves. The state and rules live in the review; the sheet
// shows them and forwards the user's choices. A rating changed but not saved is unsaved work for
// the end of the application.

#include <QDialog>
#include <QList>

#include "workspaces/UnsavedWork.h"
#include "workspaces/distinctions/psa/PSAStarApplicationReview.h"

class EntryModel;
class QCheckBox;
class QComboBox;
class DateField;
class QLabel;
class QPushButton;
class QVBoxLayout;
class UserDefaults;

class PSAStarApplicationReviewSheet : public QDialog, public UnsavedWork
{
    Q_OBJECT

public:
    PSAStarApplicationReviewSheet(const QList<EntryModel *> &entries, PSAStarPath initialPath, UserDefaults &defaults,
                                  QWidget *parent = nullptr);

    // New records: the calculated sections follow, the draft stays.
    void setEntries(const QList<EntryModel *> &entries);

    const PSAStarApplicationReview &review() const { return m_review; }
    QComboBox *pathPicker() const { return m_pathPicker; }
    QComboBox *levelPicker() const { return m_levelPicker; }
    QCheckBox *dateToggle() const { return m_dateToggle; }
    DateField *dateField() const { return m_dateField; }
    QLabel *savedMessageLabel() const { return m_savedMessage; }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    // The message and detail texts of the check lines shown, section by section.
    QStringList checkTexts() const;

    bool hasUnsavedChanges() const override { return m_review.hasUnsavedChanges(); }
    QString unsavedChangesSubject() const override;
    // "Save PSA Rating"; a rating the records do not support is explained in an alert.
    bool saveUnsavedChanges(AlertPresenter &alerts) override;
    // Cancel.
    void discardUnsavedChanges() override { reject(); }

private:
    void showCalculated();
    void showDraft();

    PSAStarApplicationReview m_review;
    UserDefaults &m_defaults;

    QComboBox *m_pathPicker = nullptr;
    QVBoxLayout *m_readiness = nullptr;
    QVBoxLayout *m_progress = nullptr;
    QVBoxLayout *m_evidence = nullptr;
    QComboBox *m_levelPicker = nullptr;
    QCheckBox *m_dateToggle = nullptr;
    QWidget *m_dateRow = nullptr;
    DateField *m_dateField = nullptr;
    QLabel *m_savedMessage = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_saveButton = nullptr;
};
