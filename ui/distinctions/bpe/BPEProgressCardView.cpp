/*
 * Builds the BPE progress card from a context. A model computed from the context's entries and
 * defaults drives the header action, the summary panel and the records browser. The model is owned
 * through unique_ptr and the context is copied, so prepareApplication can still use both after
 * construction. The header action calls prepareApplication, which builds a timestamped snapshot
 * and passes it, with the applicant's names, to the context's presentBPEReview callback.
 */
#include "distinctions/bpe/BPEProgressCardView.h"

#include <QDateTime>
#include <QToolButton>
#include <QVBoxLayout>

#include "distinctions/bpe/BPESummaryPanel.h"
#include "distinctions/shared/PatronProgressHeader.h"
#include "distinctions/shell/ProgressCards.h"
#include "distinctions/browsers/RecordsBrowser.h"
#include "workspaces/distinctions/bpe/BPEProgressCardModel.h"

BPEProgressCardView::BPEProgressCardView(const ProgressCardContext &context, QWidget *parent)
    : QWidget(parent), m_context(context),
      m_model(std::make_unique<BPEProgressCardModel>(context.entries, *context.defaults))
{
    setObjectName(QStringLiteral("progressCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    PatronProgressHeader::Action action{QStringLiteral("Prepare BPE Crown Application…"), QStringLiteral("Prepare\nApplication"),
                                        QStringLiteral("doc.richtext.fill"), QColor(0x9B, 0x4D, 0xCA),
                                        [this] { prepareApplication(); }};
    m_header = new PatronProgressHeader(QStringLiteral("BPE Progress"), QStringLiteral("BPE acceptances and crown-level progress."),
                                        action);
    // With no application target, the action button is disabled and its tooltip explains why.
    if (!m_model->applicationTarget()) {
        m_header->actionButton()->setEnabled(false);
        m_header->actionButton()->setToolTip(BPEProgressCardModel::noFurtherCrownToolTip());
    }
    column->addWidget(m_header);

    auto *body = new QVBoxLayout;
    body->setSpacing(14);
    // Computed once and given to both the summary panel and the browser, so both show the same set
    // of entries.
    const QList<EntryModel *> qualifying = m_model->qualifyingEntries();
    m_summary = new BPESummaryPanel(m_model->status(), m_model->postCrownStatus(), qualifying, bpeCrownThresholds(),
                                    QColor::fromRgbF(0.72f, 0.53f, 0.17f));
    body->addWidget(m_summary);
    m_browser = new RecordsBrowser(RecordsBrowserKind::bpe);
    ProgressCards::bindRecordsBrowser(m_browser, qualifying, context);
    body->addWidget(m_browser);
    column->addLayout(body);
}

// Defined here, where BPEProgressCardModel is complete, because the header only forward-declares
// it for the unique_ptr.
BPEProgressCardView::~BPEProgressCardView() = default;

void BPEProgressCardView::prepareApplication()
{
    const std::optional<BPECrownApplicationPDFSnapshot> snapshot =
        m_model->makeApplicationSnapshot(QDateTime::currentDateTimeUtc());
    // Does nothing when the model returns no snapshot or the context supplies no review callback.
    if (!snapshot || !m_context.presentBPEReview)
        return;
    m_context.presentBPEReview(*snapshot, m_model->applicantGivenNames(), m_model->applicantSurname());
}
