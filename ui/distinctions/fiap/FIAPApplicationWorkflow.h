#pragma once

// One run of the FIAP application workflow, made for each preflight presentation: the preflight
// sheet window-modal over the main window, the photograph selection over the preflight, the
// evidence review over the selection. Back closes only the top sheet; Cancel, Escape and the
// window's close button in any sheet end the whole workflow through the Distinctions window, as
// does a successful generation. The workflow lives as long as its preflight sheet.

#include <QObject>
#include <QPointer>
#include <functional>

#include "distinctions/fiap/FIAPApplicationEvidenceReviewSheet.h"
#include "distinctions/fiap/FIAPApplicationPreflightSheet.h"
#include "distinctions/fiap/FIAPSubmissionPhotographSelectionSheet.h"
#include "workspaces/distinctions/fiap/FIAPApplicationPreflightPresentation.h"

class AlertPresenter;
class BusyIndicator;
class FilePanelPresenter;
class QDialog;
class QWidget;
class UserDefaults;

class FIAPApplicationWorkflow : public QObject
{
    Q_OBJECT

public:
    struct Services {
        UserDefaults *defaults = nullptr;
        AlertPresenter *alerts = nullptr;
        FilePanelPresenter *filePanels = nullptr;
        // The busy feedback while the dossier is written beside the windows.
        BusyIndicator *busy = nullptr;
        // Whether the official workbook template is built in.
        bool hasOfficialWorkbookTemplate = true;
    };

    // Makes the preflight sheet (not yet shown) as a child of the window; the workflow is the
    // sheet's child. cancelWorkflow ends the whole workflow.
    static FIAPApplicationWorkflow *start(const FIAPApplicationPreflightPresentation &presentation, const Services &services,
                                          std::function<void()> cancelWorkflow, QWidget *window);

    FIAPApplicationPreflightSheet *preflightSheet() const { return m_preflight; }
    FIAPSubmissionPhotographSelectionSheet *selectionSheet() const { return m_selection; }
    FIAPApplicationEvidenceReviewSheet *evidenceSheet() const { return m_evidence; }

    // "Continue to Select Photographs…" and the selection's "Continue".
    void showSelection();
    void showEvidenceReview();
    // Runs the save panel and the generator; ends the workflow on success.
    void generateDossier();
    // Closes every sheet of the workflow, the top one first; the window the workflow started from
    // then has the keyboard again, on the control that had it.
    void closeAll();

private:
    FIAPApplicationWorkflow(const FIAPApplicationPreflightPresentation &presentation, const Services &services,
                            std::function<void()> cancelWorkflow, FIAPApplicationPreflightSheet *preflight);

    FIAPApplicationPreflightPresentation m_presentation;
    Services m_services;
    std::function<void()> m_cancelWorkflow;
    FIAPApplicationPreflightSheet *m_preflight;
    QPointer<FIAPSubmissionPhotographSelectionSheet> m_selection;
    QPointer<FIAPApplicationEvidenceReviewSheet> m_evidence;
    QPointer<QWidget> m_startWindow;
    QPointer<QWidget> m_startFocus;
};
