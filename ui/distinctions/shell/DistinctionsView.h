#pragma once

// The Distinctions section of the main window: the federation sidebar, the main column (the
// Progress workspace or the League Tables), and the Career Overview inspector. It keeps the
// window's choices in its scene storage, answers the Distinctions menu's requests when it is shown
// and when they change, rebuilds its figures when the records or the FIAP settings change, and
// presents the review sheets the cards ask for.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/AppServices.h"
#include "platform/KeptSection.h"
#include "workspaces/distinctions/shell/DistinctionsPresentations.h"
#include "workspaces/distinctions/shell/DistinctionsShell.h"
#include "workspaces/distinctions/shared/DistinctionsSummary.h"

class QDialog;
class DistinctionsInspector;
class DistinctionsSummaryAhead;
class DistinctionsSidebar;
class ImageLeagueTableView;
class ProgressColumn;
class QScrollArea;
class QStackedWidget;
class SceneStorage;

class DistinctionsView : public QWidget, public KeptSection
{
    Q_OBJECT

public:
    // `ahead`: the summary made beside the window before the section is shown (first, or again after
    // a change while it was hidden), which the section takes when it is still the one it would make.
    DistinctionsView(const AppServices &services, std::unique_ptr<SceneStorage> scenes, QWidget *parent = nullptr,
                     DistinctionsSummaryAhead *ahead = nullptr);
    ~DistinctionsView() override;

    void selectSection(DistinctionsSection section);
    void selectWorkspace(DistinctionsWorkspace workspace);
    void applyNavigationRequest();

    void presentFIAPPreflight(const FIAPApplicationPreflightPresentation &presentation);
    void presentGPUReview(const GPUCrownApplicationReviewSnapshot &snapshot, std::function<void()> generateWorkbook);
    void presentBPEReview(const BPECrownApplicationPDFSnapshot &snapshot, const QString &givenNames, const QString &surname);
    void presentPSAReview();
    // Closes the GPU sheet, then runs the workbook action on the next turn of the event loop, only
    // while this view still exists.
    void generateGPUWorkbook(const GPUApplicationReviewPresentation &presentation);
    // Closes the FIAP preflight and every sheet stacked on it.
    void cancelFIAPWorkflow();

    // Hidden, the section keeps its figures and notes what changes under them (the records, the
    // photographer's settings); shown again, it applies the pending requests, works its figures out
    // again only when something changed, and starts its card's view state afresh.
    void sectionHidden() override;
    void sectionShownAgain() override;
    QWidget *mainList() const override;

    const DistinctionsChoices &choices() const { return m_choices; }
    const DistinctionsSummary &summary() const { return m_summary; }
    DistinctionsSidebar *sidebar() const { return m_sidebar; }
    DistinctionsInspector *inspector() const { return m_inspector; }
    ImageLeagueTableView *leagueTable() const { return m_league; }
    ProgressColumn *progressColumn() const { return m_progress; }
    bool isShowingLeagueTables() const;
    SceneStorage &scenes() const { return *m_scenes; }

    const std::optional<FIAPApplicationPreflightPresentation> &fiapApplicationPreflight() const { return m_fiapPreflight; }
    const std::optional<GPUApplicationReviewPresentation> &gpuApplicationReview() const { return m_gpuReview; }
    const std::optional<BPEApplicationReviewPresentation> &bpeApplicationReview() const { return m_bpeReview; }
    const std::optional<PSAApplicationReviewPresentation> &psaApplicationReview() const { return m_psaReview; }
    QDialog *presentedSheet() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void storeChoices();
    void reloadRecords();
    // The records or the settings the figures read changed: reloads now, or on return when hidden.
    void figuresChanged();
    // `fiapEvaluation`: the FIAP figures of the records just worked out for the summary, which
    // a FIAP card made now shows.
    void rebuildProgress(std::shared_ptr<const FIAPTargetEvaluation> fiapEvaluation = nullptr);
    void discardProgress();
    // Tab goes in reading order: sidebar, middle column, inspector.
    void keepReadingOrder();
    void giveLeagueItsRecords();
    void showChoices();
    void presentSheet(QPointer<QDialog> &slot, QDialog *sheet,
                      std::function<void()> clearItem);

    AppServices m_services;
    // Until the first summary is made.
    QPointer<DistinctionsSummaryAhead> m_ahead;
    std::unique_ptr<SceneStorage> m_scenes;
    DistinctionsChoices m_choices;
    DistinctionsSummary m_summary;
    QList<class ImageModel *> m_images;
    QList<class EntryModel *> m_entries;

    DistinctionsSidebar *m_sidebar = nullptr;
    QStackedWidget *m_main = nullptr;
    QWidget *m_progressHost = nullptr;
    ProgressColumn *m_progress = nullptr;
    ImageLeagueTableView *m_league = nullptr;
    DistinctionsInspector *m_inspector = nullptr;
    QScrollArea *m_inspectorScroll = nullptr;

    std::optional<GPUApplicationReviewPresentation> m_gpuReview;
    std::optional<BPEApplicationReviewPresentation> m_bpeReview;
    std::optional<FIAPApplicationPreflightPresentation> m_fiapPreflight;
    std::optional<PSAApplicationReviewPresentation> m_psaReview;
    QPointer<QDialog> m_gpuSheet;
    QPointer<QDialog> m_bpeSheet;
    QPointer<QDialog> m_fiapSheet;
    QPointer<QDialog> m_psaSheet;
    bool m_hidden = false;
    bool m_figuresChangedWhileHidden = false;
    // The league table has not been given the records read last.
    bool m_leagueRecordsOutdated = true;
};
