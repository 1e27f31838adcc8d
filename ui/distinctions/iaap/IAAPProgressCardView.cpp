/*
 * Builds the IAAP card: a model made from the context's entries feeds a summary panel on top, and
 * the records browser below is bound to that model's qualifying entries together with the context.
 */
#include "distinctions/iaap/IAAPProgressCardView.h"

#include <QVBoxLayout>

#include "distinctions/iaap/IAAPSummaryPanel.h"
#include "distinctions/shared/FlexibleHeightHost.h"
#include "distinctions/shell/ProgressCardContext.h"
#include "distinctions/shell/ProgressCards.h"
#include "distinctions/browsers/RecordsBrowser.h"

IAAPProgressCardView::IAAPProgressCardView(const ProgressCardContext &context, QWidget *parent)
    : QWidget(parent), m_model(context.entries)
{
    setObjectName(QStringLiteral("progressCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    // The panel reads m_model, which is already built when the constructor body runs.
    m_panel = new IAAPSummaryPanel(m_model.panel());
    // The panel keeps its full height; the records browser takes what is left.
    m_panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_panel);
    m_browser = new RecordsBrowser(RecordsBrowserKind::iaap);
    // Binding passes the model's qualifying entries, not all of the context's entries, to the
    // browser.
    ProgressCards::bindRecordsBrowser(m_browser, m_model.qualifyingEntries(), context);
    layout->addWidget(new FlexibleHeightHost(m_browser), 1);
}
