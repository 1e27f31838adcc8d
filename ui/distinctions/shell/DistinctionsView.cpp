/*
 * The Distinctions section's window: a sidebar, a stacked main area that switches between a
 * Progress column and the league table, and a scrolling inspector. It keeps the user's section and
 * workspace as raw values, read from and written back to scene storage. It also keeps the records
 * and summary, which it reloads when the model context or the relevant settings change. While the
 * section is hidden, changes are only flagged and then applied in sectionShownAgain. A change of
 * choices goes through DistinctionsShell, then storeChoices, then showChoices. Review sheets are
 * presented one per slot, each tracked by a presentation that only its own sheet's finish clears.
 */
#include "distinctions/shell/DistinctionsView.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include "distinctions/bpe/BPECrownApplicationReviewSheet.h"
#include "distinctions/shell/DistinctionsInspector.h"
#include "distinctions/browsers/ImageRowListView.h"
#include "distinctions/shell/DistinctionsSidebar.h"
#include "distinctions/shell/FederationRowButton.h"
#include "distinctions/shared/DistinctionsStyle.h"
#include "distinctions/fiap/FIAPApplicationWorkflow.h"
#include "distinctions/gpu/GPUCrownApplicationReviewSheet.h"
#include "distinctions/league/ImageLeagueTableView.h"
#include "distinctions/psa/PSAStarApplicationReviewSheet.h"
#include "distinctions/shared/PatronProgressHeader.h"
#include "distinctions/shell/ProgressCardContext.h"
#include "distinctions/shell/ProgressCards.h"
#include "distinctions/shell/ProgressColumn.h"
#include "documents/FIAPDossierSupport.h"
#include "platform/ReadingOrder.h"
#include "platform/SceneStorage.h"
#include "platform/SheetUnsavedWork.h"
#include "platform/UserDefaults.h"
#include "settings/DistinctionsSettings.h"
#include "settings/PhotographerSettings.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/distinctions/shared/DistinctionsSummaryAhead.h"

DistinctionsView::DistinctionsView(const AppServices &services, std::unique_ptr<SceneStorage> scenes, QWidget *parent,
                                   DistinctionsSummaryAhead *ahead)
    : QWidget(parent), m_services(services), m_ahead(ahead), m_scenes(std::move(scenes))
{
    setObjectName(QStringLiteral("distinctionsWorkspace"));
    setMinimumSize(1020, 650);
    // Both choices start from the scene's stored strings, or the settings' fallbacks when nothing
    // is stored.
    m_choices.selectedSectionRawValue =
        m_scenes->string(DistinctionsSettings::selectedSection.name(), DistinctionsSettings::selectedSection.fallback());
    m_choices.workspaceRawValue =
        m_scenes->string(DistinctionsSettings::workspace.name(), DistinctionsSettings::workspace.fallback());

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_sidebar = new DistinctionsSidebar(this);
    m_sidebar->setContentsMargins(8, 8, 0, 8);
    m_sidebar->setFixedWidth(228);
    layout->addWidget(m_sidebar);
    auto *sidebarLine = new QFrame(this);
    sidebarLine->setFrameShape(QFrame::VLine);
    sidebarLine->setForegroundRole(QPalette::Mid);
    layout->addWidget(sidebarLine);

    m_main = new QStackedWidget(this);
    m_progressHost = new QWidget(m_main);
    // The layout is made with the host as its parent, which installs it; it is reached later
    // through layout().
    new QHBoxLayout(m_progressHost);
    m_progressHost->layout()->setContentsMargins(0, 0, 0, 0);
    m_main->addWidget(m_progressHost);
    m_league = new ImageLeagueTableView(*m_scenes, *m_services.navigation, m_main);
    m_main->addWidget(m_league);
    layout->addWidget(m_main, 1);

    auto *inspectorLine = new QFrame(this);
    inspectorLine->setFrameShape(QFrame::VLine);
    inspectorLine->setForegroundRole(QPalette::Mid);
    layout->addWidget(inspectorLine);
    m_inspectorScroll = new QScrollArea(this);
    m_inspectorScroll->setObjectName(QStringLiteral("inspectorScroll"));
    m_inspectorScroll->setFixedWidth(250);
    m_inspectorScroll->setFrameShape(QFrame::NoFrame);
    m_inspectorScroll->setWidgetResizable(true);
    m_inspectorScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical bar is always shown, so the inspector's content width stays the same whether or
    // not it scrolls.
    m_inspectorScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Made without a parent; setWidget reparents it into the scroll area.
    m_inspector = new DistinctionsInspector;
    m_inspectorScroll->setWidget(m_inspector);
    layout->addWidget(m_inspectorScroll);

    connect(m_sidebar, &DistinctionsSidebar::sectionChosen, this, &DistinctionsView::selectSection);
    connect(m_sidebar, &DistinctionsSidebar::workspaceChosen, this, &DistinctionsView::selectWorkspace);
    AppNavigationState *navigation = m_services.navigation;
    // A hidden section applies the requests when it is shown again.
    const auto applyRequestWhileShown = [this] {
        if (!m_hidden)
            applyNavigationRequest();
    };
    connect(navigation, &AppNavigationState::requestedDistinctionSectionChanged, this, applyRequestWhileShown);
    connect(navigation, &AppNavigationState::requestedDistinctionsWorkspaceChanged, this, applyRequestWhileShown);
    if (m_services.container)
        connect(&m_services.container->mainContext(), &ModelContext::didChange, this, &DistinctionsView::figuresChanged);
    if (m_services.defaults) {
        connect(m_services.defaults, &UserDefaults::changed, this, [this](const QString &key) {
            // These FIAP settings feed the summary, so a change reloads every record. Other
            // photographer keys only rebuild the card, and only for GPU or BPE.
            if (key == PhotographerSettings::awardedFIAPDistinction.name()
                || key == PhotographerSettings::firstFIAPApplicationTarget.name()
                || key == PhotographerSettings::awardedFIAPDate.name())
                figuresChanged();
            // The GPU and BPE cards read the photographer's details and awards as they draw.
            else if (key.startsWith(QStringLiteral("settings.photographer."))
                     && (m_choices.selectedSection() == DistinctionsSection::gpu
                         || m_choices.selectedSection() == DistinctionsSection::bpe)) {
                if (m_hidden)
                    m_figuresChangedWhileHidden = true;
                else
                    rebuildProgress();
            }
        });
    }
    // Records are loaded first so that showChoices finds a summary. The shell's answer is ignored
    // here because the choices are stored and shown anyway.
    reloadRecords();
    // The view is made when the section is first shown: pending menu requests apply at once.
    DistinctionsShell::applyNavigationRequest(m_choices, *m_services.navigation);
    storeChoices();
    showChoices();
}

DistinctionsView::~DistinctionsView() = default;

void DistinctionsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time the widget is shown, a pending navigation request is applied; choices are stored
    // and redrawn only if the shell reports a change.
    applyNavigationRequest();
}

void DistinctionsView::figuresChanged()
{
    // While hidden, any number of changes cost one reload, done when the section is shown again.
    if (m_hidden)
        m_figuresChangedWhileHidden = true;
    else
        reloadRecords();
}

void DistinctionsView::sectionHidden()
{
    m_hidden = true;
    // The sheets this showing presented go with it, open or closed: a sheet left behind would go on
    // answering the settings with figures of records that may be gone when the section returns. A
    // closed one goes at once (one replaced earlier may still wait for a deferred deletion that a
    // nested event loop never runs); an open one once control has left it.
    for (QDialog *sheet : findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (sheet->isVisible()) {
            sheet->hide();
            sheet->deleteLater();
        } else {
            delete sheet;
        }
    }
    // With the sheets gone, no review presentation stays recorded as open.
    m_gpuReview.reset();
    m_bpeReview.reset();
    m_fiapPreflight.reset();
    m_psaReview.reset();
}

void DistinctionsView::sectionShownAgain()
{
    m_hidden = false;
    // As in the constructor, the choices are stored whether or not a request changed them.
    DistinctionsShell::applyNavigationRequest(m_choices, *m_services.navigation);
    storeChoices();
    if (m_figuresChangedWhileHidden) {
        m_figuresChangedWhileHidden = false;
        // A new card, as a new section makes, rather than one continuing the old card.
        discardProgress();
        // reloadRecords rebuilds the Progress column from scratch, because discardProgress has
        // cleared m_progress.
        reloadRecords();
    } else if (m_progress) {
        // With no changes the same card is kept, restarted and scrolled back to its top.
        ProgressCards::restartCard(*m_progress->card());
        m_progress->verticalScrollBar()->setValue(0);
    }
    showChoices();
}

QWidget *DistinctionsView::mainList() const
{
    // The ranking of the league table, or the sidebar's row of the federation shown.
    if (isShowingLeagueTables())
        return m_league->ranking();
    // For a section with no row this is null.
    return m_sidebar->row(m_choices.selectedSection());
}

void DistinctionsView::selectSection(DistinctionsSection section)
{
    // Only a change reported by the shell is stored and shown, so choosing the current section
    // again does nothing.
    if (DistinctionsShell::selectSection(m_choices, section, *m_services.navigation)) {
        storeChoices();
        showChoices();
    }
}

void DistinctionsView::selectWorkspace(DistinctionsWorkspace workspace)
{
    DistinctionsShell::selectWorkspace(m_choices, workspace, *m_services.navigation);
    storeChoices();
    showChoices();
}

void DistinctionsView::applyNavigationRequest()
{
    if (DistinctionsShell::applyNavigationRequest(m_choices, *m_services.navigation)) {
        storeChoices();
        showChoices();
    }
}

bool DistinctionsView::isShowingLeagueTables() const
{
    // Read from the stacked widget rather than from m_choices; the two agree once showChoices has
    // run.
    return m_main->currentWidget() == m_league;
}

void DistinctionsView::storeChoices()
{
    m_scenes->setString(DistinctionsSettings::selectedSection.name(), m_choices.selectedSectionRawValue);
    m_scenes->setString(DistinctionsSettings::workspace.name(), m_choices.workspaceRawValue);
}

void DistinctionsView::reloadRecords()
{
    const DistinctionsSummaryAhead::Records records =
        DistinctionsSummaryAhead::currentRecords(m_services.container, m_services.defaults);
    // The record lists are copied into members for the league table and the progress cards.
    m_images = records.images;
    m_entries = records.input.entries;
    // The summary made beside the window when it is of these records (the one made at the start,
    // or after a change while the section was hidden); otherwise the section makes its own.
    std::optional<DistinctionsSummary> madeAhead;
    if (m_ahead)
        madeAhead = m_ahead->take(records);
    // take returns nothing when no summary was prepared or the records differ; the summary is then
    // made here from the same input.
    m_summary = madeAhead ? std::move(*madeAhead) : DistinctionsSummary::make(records.input);
    m_sidebar->setSummary(m_summary);
    m_inspector->setSummary(m_summary);
    // The league table ranks the images only when it is the workspace shown, now or when it is
    // next chosen.
    m_leagueRecordsOutdated = true;
    if (m_choices.workspace() == DistinctionsWorkspace::leagueTables)
        giveLeagueItsRecords();
    // The Progress column is built only while Progress is the workspace shown; League Tables
    // gets a fresh one when the user switches back.
    if (m_choices.workspace() == DistinctionsWorkspace::leagueTables) {
        // With the column gone, the next showChoices for Progress builds a new one.
        discardProgress();
    } else {
        rebuildProgress(m_summary.fiapEvaluation);
    }
}

void DistinctionsView::giveLeagueItsRecords()
{
    // The records are handed over once per reload, however many times League Tables is shown.
    if (!m_leagueRecordsOutdated)
        return;
    m_leagueRecordsOutdated = false;
    m_league->setRecords(m_images, m_entries);
}

void DistinctionsView::discardProgress()
{
    // Deleted later: the change that asks for a rebuild may come from inside the column (a card's
    // action that saves), whose widgets are still on the stack.
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
        // Cleared at once, so the rest of the view treats the column as gone while its widgets
        // wait for deletion.
        m_progress = nullptr;
    }
}

void DistinctionsView::rebuildProgress(std::shared_ptr<const FIAPTargetEvaluation> fiapEvaluation)
{
    const DistinctionsSection section = m_choices.selectedSection();
    PatronProgressHeader *header = nullptr;
    // A header is made only for sections for which the shell gives header content.
    if (const std::optional<DistinctionsShell::ProgressHeader> content = DistinctionsShell::progressHeader(section)) {
        PatronProgressHeader::Action action;
        // Only content with an action title gets an action, and that action opens the PSA review.
        if (content->actionTitle) {
            action = {content->actionTitle, content->actionLabel, content->actionSystemImage, QColor(0xE6, 0xB4, 0x00),
                      [this] { presentPSAReview(); }};
        }
        header = new PatronProgressHeader(content->title, content->subtitle, action);
    }
    ProgressCardContext context;
    context.entries = m_entries;
    context.fiapEvaluation = std::move(fiapEvaluation);
    context.scenes = m_scenes.get();
    context.navigation = m_services.navigation;
    context.defaults = m_services.defaults;
    context.editableDefaults = m_services.defaults;
    context.container = m_services.container;
    context.alerts = m_services.alerts;
    context.filePanels = m_services.filePanels;
    context.busy = m_services.busy;
    context.unsavedWork = m_services.unsavedWork;
    context.presentFIAPPreflight = [this](const FIAPApplicationPreflightPresentation &presentation) {
        presentFIAPPreflight(presentation);
    };
    context.presentGPUReview = [this](const GPUCrownApplicationReviewSnapshot &snapshot, std::function<void()> generate) {
        presentGPUReview(snapshot, std::move(generate));
    };
    context.presentBPEReview = [this](const BPECrownApplicationPDFSnapshot &snapshot, const QString &given,
                                      const QString &surname) { presentBPEReview(snapshot, given, surname); };
    // Asked once a document is written beside the windows, by which time this view may be gone.
    context.shownCard = [view = QPointer<DistinctionsView>(this)]() -> QWidget * {
        return view && view->m_progress ? view->m_progress->card() : nullptr;
    };
    // Both defaults fall back to the standard store when the services give none.
    if (!context.defaults)
        context.defaults = &UserDefaults::standard();
    if (!context.editableDefaults)
        context.editableDefaults = &UserDefaults::standard();
    // The card is made without a parent; the column, new or continued, takes it over.
    QWidget *card = ProgressCards::makeCard(section, context, nullptr);
    // A refresh of the section shown continues where the user was: the column and its scroll
    // position stay, and the rebuilt card takes over the old card's view state.
    if (m_progress && m_progress->property("section").toString() == m_choices.selectedSectionRawValue) {
        ProgressCards::continueCard(*m_progress->card(), *card);
        m_progress->replaceContent(header, card);
        keepReadingOrder();
        return;
    }
    discardProgress();
    // The new column goes into the progress host and is tagged with its section for the comparison
    // above.
    m_progress = new ProgressColumn(section, header, card, m_progressHost);
    m_progress->setProperty("section", m_choices.selectedSectionRawValue);
    m_progressHost->layout()->addWidget(m_progress);
    keepReadingOrder();
}

void DistinctionsView::keepReadingOrder()
{
    // The column's card is made after the inspector; Tab still goes sidebar, column, inspector.
    ReadingOrder::chain({m_sidebar, m_main, m_inspectorScroll});
}

void DistinctionsView::showChoices()
{
    m_sidebar->setChoices(m_choices);
    const bool league = m_choices.workspace() == DistinctionsWorkspace::leagueTables;
    // Progress is rebuilt only when there is no column or it shows another section; League Tables
    // gets its records lazily.
    if (!league && (!m_progress || m_progress->property("section").toString() != m_choices.selectedSectionRawValue))
        rebuildProgress();
    if (league)
        giveLeagueItsRecords();
    // The cast gives both branches of the conditional the same type.
    m_main->setCurrentWidget(league ? static_cast<QWidget *>(m_league) : m_progressHost);
}

void DistinctionsView::presentSheet(QPointer<QDialog> &slot, QDialog *sheet,
                                    std::function<void()> clearItem)
{
    // The sheet already in this slot is deleted later; the QPointer slot turns null once it is
    // gone.
    if (slot)
        slot->deleteLater();
    slot = sheet;
    // The sheet frees itself when closed, and the slot's QPointer then reads null.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // clearItem runs on every finish, accepted or rejected.
    connect(sheet, &QDialog::finished, this, [clearItem] { clearItem(); });
    sheet->open();
}

void DistinctionsView::presentFIAPPreflight(const FIAPApplicationPreflightPresentation &presentation)
{
    m_fiapPreflight = presentation;
    FIAPApplicationWorkflow::Services services;
    services.defaults = m_services.defaults ? m_services.defaults : &UserDefaults::standard();
    services.alerts = m_services.alerts;
    services.filePanels = m_services.filePanels;
    services.busy = m_services.busy;
    services.hasOfficialWorkbookTemplate = FIAPDossierGenerator::templatePath().has_value();
    FIAPApplicationWorkflow *workflow =
        FIAPApplicationWorkflow::start(presentation, services, [this] { cancelFIAPWorkflow(); }, this);
    const QUuid id = presentation.id;
    // The id check keeps a late finish of an older sheet from clearing a newer presentation.
    presentSheet(m_fiapSheet, workflow->preflightSheet(), [this, id] {
        if (m_fiapPreflight && m_fiapPreflight->id == id)
            m_fiapPreflight.reset();
    });
}

void DistinctionsView::cancelFIAPWorkflow()
{
    m_fiapPreflight.reset();
    if (!m_fiapSheet)
        return;
    // When the sheet owns a workflow, the workflow closes everything it opened; otherwise only the
    // sheet is closed.
    if (auto *workflow = m_fiapSheet->findChild<FIAPApplicationWorkflow *>(QString(), Qt::FindDirectChildrenOnly))
        workflow->closeAll();
    else
        m_fiapSheet->close();
}

void DistinctionsView::presentGPUReview(const GPUCrownApplicationReviewSnapshot &snapshot, std::function<void()> generateWorkbook)
{
    GPUApplicationReviewPresentation presentation{QUuid::createUuid(), snapshot, std::move(generateWorkbook)};
    m_gpuReview = presentation;
    auto *sheet = new GPUCrownApplicationReviewSheet(snapshot, [this, presentation] { generateGPUWorkbook(presentation); }, this);
    const QUuid id = presentation.id;
    presentSheet(m_gpuSheet, sheet, [this, id] {
        if (m_gpuReview && m_gpuReview->id == id)
            m_gpuReview.reset();
    });
}

void DistinctionsView::generateGPUWorkbook(const GPUApplicationReviewPresentation &presentation)
{
    // State is cleared and the sheet closed before the action. The zero-delay timer runs the
    // copied action from the event loop, after the closing has returned.
    m_gpuReview.reset();
    if (m_gpuSheet)
        m_gpuSheet->close();
    const std::function<void()> action = presentation.generateWorkbook;
    QTimer::singleShot(0, this, [action] {
        if (action)
            action();
    });
}

void DistinctionsView::presentBPEReview(const BPECrownApplicationPDFSnapshot &snapshot, const QString &givenNames,
                                        const QString &surname)
{
    // Without file panels or alerts nothing is shown and any earlier BPE presentation stays as it
    // was.
    if (!m_services.filePanels || !m_services.alerts)
        return;
    m_bpeReview = BPEApplicationReviewPresentation{QUuid::createUuid(), snapshot, givenNames, surname};
    auto *sheet = new BPECrownApplicationReviewSheet(snapshot, givenNames, surname, *m_services.filePanels,
                                                     *m_services.alerts, this);
    sheet->setBusyIndicator(m_services.busy);
    const QUuid id = m_bpeReview->id;
    presentSheet(m_bpeSheet, sheet, [this, id] {
        if (m_bpeReview && m_bpeReview->id == id)
            m_bpeReview.reset();
    });
}

void DistinctionsView::presentPSAReview()
{
    // The first applicable path is used, or pidColour when there is none.
    m_psaReview = PSAApplicationReviewPresentation{QUuid::createUuid(), applicablePaths().value(0, PSAStarPath::pidColour)};
    UserDefaults &defaults = m_services.defaults ? *m_services.defaults : UserDefaults::standard();
    auto *sheet = new PSAStarApplicationReviewSheet(m_entries, m_psaReview->initialPath, defaults, this);
    SheetUnsavedWork::registerWhileOpen(*sheet, *sheet, m_services.unsavedWork,
                                        UnsavedWorkScope::section(AppSection::distinctions));
    // The records are reloaded before this runs (that connection was made first).
    if (m_services.container) {
        // The connection's context is the sheet, so it ends when the sheet is deleted.
        connect(&m_services.container->mainContext(), &ModelContext::didChange, sheet,
                [this, sheet] { sheet->setEntries(m_entries); });
    }
    const QUuid id = m_psaReview->id;
    presentSheet(m_psaSheet, sheet, [this, id] {
        if (m_psaReview && m_psaReview->id == id)
            m_psaReview.reset();
    });
}

QDialog *DistinctionsView::presentedSheet() const
{
    // When several sheets are visible, the first in this order is returned.
    for (const QPointer<QDialog> &sheet : {m_gpuSheet, m_bpeSheet, m_fiapSheet, m_psaSheet}) {
        if (sheet && sheet->isVisible())
            return sheet;
    }
    return nullptr;
}
