#pragma once

// The sheet between the GPU card's "Generate GPU Crown Workbook…" and the workbook: the
// applicant and membership, workbook readiness and application-rule checks of the snapshot, all
// passes or warnings. "Cancel" closes it; "Generate GPU Crown Workbook…" calls the action it was
// given, which closes the sheet and starts the production. Window-modal, 680 × 700.

#include <QDialog>
#include <functional>

#include "workspaces/distinctions/gpu/GPUCrownApplicationReviewSnapshot.h"

class QPushButton;

class GPUCrownApplicationReviewSheet : public QDialog
{
    Q_OBJECT

public:
    GPUCrownApplicationReviewSheet(const GPUCrownApplicationReviewSnapshot &review, std::function<void()> generateWorkbook,
                                   QWidget *parent = nullptr);

    const GPUCrownApplicationReviewSnapshot &review() const { return m_review; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *generateButton() const { return m_generate; }

private:
    GPUCrownApplicationReviewSnapshot m_review;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_generate = nullptr;
};
