/*
 * The GPU progress card shows a header with a workbook action, a summary panel, a hidden
 * saved-workbook line and a records browser of the qualifying entries, all built from a model over
 * the context's entries and defaults. The header action calls presentReview(). That hands the
 * window a fresh review snapshot and a callback to the static produceWorkbook(), which holds only
 * a copy of the context and a QPointer to the card. produceWorkbook() rebuilds the model from the
 * current entries, runs the production, and then shows the saved line on the GPU card shown at
 * that moment, or a critical alert on failure.
 */
#include "distinctions/gpu/GPUProgressCardView.h"

#include <QDateTime>
#include <QLabel>
#include <QVBoxLayout>

#include "distinctions/shared/DistinctionsStyle.h"
#include "distinctions/gpu/GPUSummaryPanel.h"
#include "distinctions/shared/PatronProgressHeader.h"
#include "distinctions/shell/ProgressCards.h"
#include "distinctions/browsers/RecordsBrowser.h"
#include "platform/AlertPresenter.h"
#include "platform/TextStyle.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "workspaces/distinctions/gpu/GPUProgressCardModel.h"
#include "workspaces/distinctions/gpu/GPUWorkbookProduction.h"

GPUProgressCardView::GPUProgressCardView(const ProgressCardContext &context, QWidget *parent)
    : QWidget(parent), m_context(context),
      m_model(std::make_unique<GPUProgressCardModel>(context.entries, *context.defaults))
{
    setObjectName(QStringLiteral("progressCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    PatronProgressHeader::Action action{QStringLiteral("Generate GPU Crown Workbook…"), QStringLiteral("Generate\nWorkbook"),
                                        QStringLiteral("tablecells.fill"), DistinctionsStyle::orange(),
                                        [this] { presentReview(); }};
    m_header = new PatronProgressHeader(QStringLiteral("GPU Progress"),
                                        QStringLiteral("Career points earned through qualifying salon results."), action);
    column->addWidget(m_header);

    auto *body = new QVBoxLayout;
    body->setSpacing(14);
    const QList<EntryModel *> qualifying = m_model->qualifyingEntries();
    m_summary = new GPUSummaryPanel(m_model->status(), qualifying, std::nullopt, {}, gpuCrownThresholds());
    body->addWidget(m_summary);
    m_savedLine = TextStyles::label(QString(), TextStyle::caption, TextColor::secondary);
    m_savedLine->setObjectName(QStringLiteral("savedWorkbookLine"));
    m_savedLine->setWordWrap(false);
    m_savedLine->setTextFormat(Qt::PlainText);
    m_savedLine->hide();
    body->addWidget(m_savedLine);
    // Created without a parent. Adding it to the layout reparents it to the card.
    m_browser = new RecordsBrowser(RecordsBrowserKind::gpu);
    ProgressCards::bindRecordsBrowser(m_browser, qualifying, context);
    body->addWidget(m_browser, 1);
    column->addLayout(body, 1);
}

GPUProgressCardView::~GPUProgressCardView() = default;

void GPUProgressCardView::presentReview()
{
    // Without a window hook to present the review, the action does nothing.
    if (!m_context.presentGPUReview)
        return;
    // The context is copied and the card is held through a QPointer. The callback may run after a
    // refresh has deleted this card, so it must not capture this.
    const ProgressCardContext context = m_context;
    QPointer<GPUProgressCardView> card(this);
    m_context.presentGPUReview(m_model->makeReviewSnapshot(QDateTime::currentDateTimeUtc()),
                               [context, card] { produceWorkbook(context, card); });
}

void GPUProgressCardView::produceWorkbook(const ProgressCardContext &context, QPointer<GPUProgressCardView> card)
{
    // Without file panels or defaults, production returns without asking for a file.
    if (!context.filePanels || !context.defaults)
        return;
    // The records of this moment: the card's own list may be gone with the card.
    const QList<EntryModel *> entries = context.container ? context.container->mainContext().fetchEntries() : context.entries;
    const GPUProgressCardModel model(entries, *context.defaults);
    const GPUWorkbookProductionOutcome outcome =
        GPUWorkbookProduction::run(model, *context.filePanels, QDateTime::currentDateTimeUtc(), context.busy);
    switch (outcome.kind) {
    case GPUWorkbookProductionOutcome::Kind::cancelled: break;
    case GPUWorkbookProductionOutcome::Kind::saved:
        // A refresh meanwhile rebuilt the card that asked: the card shown now says it.
        if (context.shownCard)
            card = qobject_cast<GPUProgressCardView *>(context.shownCard());
        // qobject_cast gives null when the shown card is not a GPU card, and the QPointer is null
        // once its card is deleted. In either case only the line is skipped, because the workbook
        // is already written.
        if (card)
            card->showSavedWorkbook(outcome.savedLine());
        break;
    case GPUWorkbookProductionOutcome::Kind::failed:
        // Failures are reported only when an alert presenter exists.
        if (context.alerts)
            context.alerts->showCriticalAlert(GPUWorkbookProduction::alertTitle(), outcome.message);
        break;
    }
}

void GPUProgressCardView::showSavedWorkbook(const QString &savedLine)
{
    // The label was set to plain text, so a file name is shown exactly as written.
    m_savedLine->setText(savedLine);
    m_savedLine->show();
}
