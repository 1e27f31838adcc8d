/*
 * Drives one application run as a chain of stacked dialogs. start makes the preflight sheet and a
 * workflow object owned by it. Each step's continue signal opens the next sheet as a child of the
 * one before: preflight, then photograph selection, then evidence review. Later sheets delete
 * themselves on close and are held through QPointers, so a closed step reads as null and can be
 * opened again. generateDossier writes the dossier from the evidence sheet and then calls
 * cancelWorkflow; closeAll tears the stack down from the top and returns the keyboard to where the
 * run began.
 */
#include "distinctions/fiap/FIAPApplicationWorkflow.h"

#include <QApplication>
#include <QDateTime>
#include <algorithm>
#include <utility>

#include "distinctions/fiap/FIAPApplicationEvidenceReviewSheet.h"
#include "distinctions/fiap/FIAPApplicationPreflightSheet.h"
#include "distinctions/fiap/FIAPDossierStepView.h"
#include "distinctions/fiap/FIAPSubmissionPhotographSelectionSheet.h"
#include "engines/FIAPEngine.h"
#include "workspaces/distinctions/fiap/FIAPDossierGeneration.h"

FIAPApplicationWorkflow *FIAPApplicationWorkflow::start(const FIAPApplicationPreflightPresentation &presentation,
                                                        const Services &services, std::function<void()> cancelWorkflow,
                                                        QWidget *window)
{
    // The keyboard's place before the first sheet opens, where it goes back once they close.
    QWidget *focus = QApplication::focusWidget();
    // The application's focus widget counts only if it sits in the same top-level window.
    // Otherwise that window's own remembered focus widget is used, which may be null.
    if (!focus || focus->window() != window->window())
        focus = window->window()->focusWidget();
    // The preflight is parented to the window and the workflow to the preflight, so deleting the
    // preflight also deletes the workflow.
    auto *preflight = new FIAPApplicationPreflightSheet(presentation, *services.defaults, cancelWorkflow, window);
    auto *workflow = new FIAPApplicationWorkflow(presentation, services, std::move(cancelWorkflow), preflight);
    // Both are kept as QPointers, so if the window or the control is destroyed before closeAll,
    // they read null and are skipped.
    workflow->m_startWindow = window->window();
    workflow->m_startFocus = focus;
    return workflow;
}

FIAPApplicationWorkflow::FIAPApplicationWorkflow(const FIAPApplicationPreflightPresentation &presentation,
                                                 const Services &services, std::function<void()> cancelWorkflow,
                                                 FIAPApplicationPreflightSheet *preflight)
    : QObject(preflight), m_presentation(presentation), m_services(services), m_cancelWorkflow(std::move(cancelWorkflow)),
      m_preflight(preflight)
{
    setObjectName(QStringLiteral("fiapApplicationWorkflow"));
    connect(m_preflight, &FIAPApplicationPreflightSheet::continueRequested, this, &FIAPApplicationWorkflow::showSelection);
}

void FIAPApplicationWorkflow::showSelection()
{
    const std::optional<FIAPDistinction> target = m_presentation.targetDistinction;
    const std::optional<FIAPApplicationWorkProgress> &work = m_presentation.status.applicationWorkProgress;
    // Nothing opens without a target and work progress. A live m_selection means a selection sheet
    // is already up, so a second Continue does not stack another.
    if (!target || !work || m_selection)
        return;
    // The sheet is parented to the preflight, which stacks it there and lets closeAll find it. Its
    // requirement and status come from the presentation captured at start, not from the
    // preflight's refreshed checks.
    m_selection = new FIAPSubmissionPhotographSelectionSheet(*target, work->requirement, m_presentation.status,
                                                             *m_services.defaults, m_cancelWorkflow, m_preflight);
    // Deleting on close turns m_selection null, so a later Continue can open a fresh sheet.
    m_selection->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_selection, &FIAPSubmissionPhotographSelectionSheet::continueRequested, this,
            &FIAPApplicationWorkflow::showEvidenceReview);
    // open() shows the sheet modally without blocking, so this returns at once.
    m_selection->open();
}

void FIAPApplicationWorkflow::showEvidenceReview()
{
    // The review needs a live selection to take the chosen images from. A live m_evidence means
    // the review is already open.
    if (!m_selection || m_evidence)
        return;
    // targetDistinction is dereferenced unchecked: a selection sheet exists only after
    // showSelection found a target, and m_presentation is not changed afterwards.
    m_evidence = new FIAPApplicationEvidenceReviewSheet(*m_presentation.targetDistinction, m_presentation.status,
                                                        m_selection->selection().handOverImageIDs(), *m_services.defaults,
                                                        m_services.hasOfficialWorkbookTemplate, m_cancelWorkflow, m_selection);
    m_evidence->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_evidence, &FIAPApplicationEvidenceReviewSheet::generateRequested, this, &FIAPApplicationWorkflow::generateDossier);
    m_evidence->open();
}

void FIAPApplicationWorkflow::generateDossier()
{
    // Without a file panel or an alert presenter the save can't be asked for, so the request does
    // nothing.
    if (!m_evidence || !m_services.filePanels || !m_services.alerts)
        return;
    // The windows repaint while the dossier is written: whatever ended meanwhile (the application
    // quitting) is not touched after.
    const QPointer<FIAPApplicationWorkflow> self(this);
    const FIAPDossierGeneration::Outcome outcome =
        FIAPDossierGeneration::generateDossier(m_evidence->review(), m_evidence->dossierStep()->step(), *m_services.filePanels,
                                               *m_services.alerts, QDateTime::currentDateTimeUtc(), m_services.busy);
    // After the call the workflow, the evidence sheet, or both may be gone. Only a generated
    // outcome with both still alive goes on; any other outcome leaves the sheets as they are.
    if (!self || !m_evidence || outcome.kind != FIAPDossierGeneration::Outcome::Kind::generated)
        return;
    // result is dereferenced only because the kind is generated.
    m_evidence->dossierStep()->setGenerationResult(*outcome.result);
    // Success ends the whole run the same way Cancel does.
    if (m_cancelWorkflow)
        m_cancelWorkflow();
}

void FIAPApplicationWorkflow::closeAll()
{
    // Every dialog stacked on the preflight, the deepest first, then the preflight itself.
    QList<QDialog *> stacked = m_preflight->findChildren<QDialog *>();
    // findChildren lists a parent before its descendants, so reversing puts the deepest dialog
    // first: the evidence review closes before the selection it hangs from.
    std::reverse(stacked.begin(), stacked.end());
    for (QDialog *dialog : stacked) {
        // Workflow sheets close through closeSheet. Any other dialog under the preflight is
        // rejected only while it is visible.
        if (auto *sheet = qobject_cast<FIAPWorkflowSheet *>(dialog))
            sheet->closeSheet();
        else if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    }
    m_preflight->closeSheet();
    // No sheet is left to take the keyboard: the window the workflow started from takes it back,
    // on the control that had it.
    if (m_startWindow && m_startWindow->isVisible()) {
        m_startWindow->activateWindow();
        // Focus goes back only if the control still exists, is still in that window and is
        // visible; otherwise the window is just activated.
        if (m_startFocus && m_startFocus->window() == m_startWindow && m_startFocus->isVisible())
            m_startFocus->setFocus(Qt::OtherFocusReason);
    }
}
