#pragma once

// The last sheet of the FIAP application workflow, with its two steps in one window: the evidence
// step, then the dossier step from which the dossier is generated. When it first comes on screen
// it stores a valid representative for every chosen photograph that has candidates.

#include "distinctions/fiap/FIAPWorkflowSheet.h"
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceReview.h"

class FIAPDossierStepView;
class FIAPEvidenceStepView;
class QStackedWidget;

class FIAPApplicationEvidenceReviewSheet : public FIAPWorkflowSheet
{
    Q_OBJECT

public:
    FIAPApplicationEvidenceReviewSheet(FIAPDistinction target, FIAPStatus status, QStringList selectedSubmissionImageIDs,
                                       UserDefaults &defaults, bool hasOfficialWorkbookTemplate,
                                       std::function<void()> cancelWorkflow, QWidget *parent = nullptr);

    FIAPApplicationEvidenceReview &review() { return m_review; }
    FIAPEvidenceStepView *evidenceStep() const { return m_evidence; }
    FIAPDossierStepView *dossierStep() const { return m_dossier; }
    QStackedWidget *steps() const { return m_steps; }

    void setDossierStepShown(bool shown);

Q_SIGNALS:
    // "Generate FIAP Dossier…" while the dossier can be generated.
    void generateRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    FIAPApplicationEvidenceReview m_review;
    QStackedWidget *m_steps = nullptr;
    FIAPEvidenceStepView *m_evidence = nullptr;
    FIAPDossierStepView *m_dossier = nullptr;
    bool m_storedChoices = false;
};
