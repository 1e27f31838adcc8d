#pragma once

// "Select FIAP Submission Photographs": the target's eligible works, of which the user picks
// exactly five. Every pick is stored at once per target; the stored selection is reconciled with
// the eligible works when the sheet is first shown.

#include <memory>

#include "distinctions/fiap/FIAPWorkflowSheet.h"
#include "workspaces/distinctions/fiap/FIAPSubmissionPhotographSelection.h"

class FIAPSubmissionWorkRow;
class QLabel;
class QPushButton;

class FIAPSubmissionPhotographSelectionSheet : public FIAPWorkflowSheet
{
    Q_OBJECT

public:
    FIAPSubmissionPhotographSelectionSheet(FIAPDistinction target, FIAPApplicationWorkRequirement workRequirement,
                                           FIAPStatus status, UserDefaults &defaults, std::function<void()> cancelWorkflow,
                                           QWidget *parent = nullptr);

    FIAPSubmissionPhotographSelection &selection() { return m_selection; }
    const QList<FIAPSubmissionWorkRow *> &rows() const { return m_rows; }
    QLabel *warningLabel() const { return m_warning; }
    QLabel *countLabel() const { return m_count; }
    QPushButton *continueButton() const { return m_continue; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Shows the stored selection: the marks, the limit, the count and Continue.
    void refresh();

Q_SIGNALS:
    // "Continue" with exactly five distinct photographs.
    void continueRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    FIAPSubmissionPhotographSelection m_selection;
    QList<FIAPSubmissionWorkRow *> m_rows;
    QWidget *m_warningRow = nullptr;
    QLabel *m_warning = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_continue = nullptr;
    bool m_reconciled = false;
};
