/*
 * Builds a fixed-size sheet with the evidence and dossier steps stacked in one widget over a
 * shared review object. The steps' signals switch between the two steps, cancel or close the
 * sheet, or pass dossier generation out. setDossierStepShown keeps the review, the page on screen
 * and the default button in step.
 */
#include "distinctions/fiap/FIAPApplicationEvidenceReviewSheet.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <utility>

#include "distinctions/fiap/FIAPDossierStepView.h"
#include "distinctions/fiap/FIAPEvidenceStepView.h"

FIAPApplicationEvidenceReviewSheet::FIAPApplicationEvidenceReviewSheet(FIAPDistinction target, FIAPStatus status,
                                                                       QStringList selectedSubmissionImageIDs,
                                                                       UserDefaults &defaults, bool hasOfficialWorkbookTemplate,
                                                                       std::function<void()> cancelWorkflow, QWidget *parent)
    : FIAPWorkflowSheet(std::move(cancelWorkflow), parent),
      m_review(target, std::move(status), std::move(selectedSubmissionImageIDs), defaults)
{
    setObjectName(QStringLiteral("fiapApplicationEvidenceReviewSheet"));
    setWindowTitle(QStringLiteral("FIAP Application Evidence"));
    setFixedSize(820, 720);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    m_steps = new QStackedWidget(this);
    m_evidence = new FIAPEvidenceStepView(m_review, m_steps);
    m_dossier = new FIAPDossierStepView(m_review, defaults, hasOfficialWorkbookTemplate, m_steps);
    m_steps->addWidget(m_evidence);
    m_steps->addWidget(m_dossier);
    layout->addWidget(m_steps);

    connect(m_evidence, &FIAPEvidenceStepView::cancelRequested, this, &FIAPWorkflowSheet::reject);
    // Back from the evidence step leaves through closeSheet, while Cancel from either step rejects
    // the sheet.
    connect(m_evidence, &FIAPEvidenceStepView::backRequested, this, &FIAPWorkflowSheet::closeSheet);
    connect(m_evidence, &FIAPEvidenceStepView::continueRequested, this, [this] { setDossierStepShown(true); });
    connect(m_dossier, &FIAPDossierStepView::cancelRequested, this, &FIAPWorkflowSheet::reject);
    connect(m_dossier, &FIAPDossierStepView::backRequested, this, [this] { setDossierStepShown(false); });
    connect(m_dossier, &FIAPDossierStepView::generateRequested, this, &FIAPApplicationEvidenceReviewSheet::generateRequested);
    // The sheet opens on the evidence step, with its Continue as the default button.
    setDossierStepShown(false);
}

void FIAPApplicationEvidenceReviewSheet::showEvent(QShowEvent *event)
{
    FIAPWorkflowSheet::showEvent(event);
    // The flag limits the storing to the first show, so later shows leave the stored choices as
    // they are; the dossier is then refreshed so it reflects them.
    if (!m_storedChoices) {
        m_storedChoices = true;
        m_review.storeRepresentativeChoices();
        m_dossier->refresh();
    }
}

void FIAPApplicationEvidenceReviewSheet::setDossierStepShown(bool shown)
{
    // The review is told which step is shown before the page changes, and the default button moves
    // with the page, so only the visible step's button is the default.
    m_review.setDossierStepShown(shown);
    m_steps->setCurrentWidget(shown ? static_cast<QWidget *>(m_dossier) : m_evidence);
    // Return answers the step on screen.
    (shown ? m_dossier->generateButton() : m_evidence->continueButton())->setDefault(true);
    (shown ? m_evidence->continueButton() : m_dossier->generateButton())->setDefault(false);
}
