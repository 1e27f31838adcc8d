/*
 * Builds the IAAP progress card from the context's entries: a summary panel made from the model's
 * panel data, above a records browser of the model's qualifying entries that
 * ProgressStandInCards::bindRecordsBrowser ties to scene storage and navigation. The browser takes
 * the space the panel leaves.
 */
#include "distinctions/IAAPProgressCardView.h"

#include <QVBoxLayout>

#include "distinctions/IAAPSummaryPanel.h"
#include "distinctions/ProgressCardContext.h"
#include "distinctions/ProgressStandInCards.h"
#include "distinctions/RecordsBrowser.h"

IAAPProgressCardView::IAAPProgressCardView(const ProgressCardContext &context, QWidget *parent)
    : QWidget(parent), m_model(context.entries)
{
    setObjectName(QStringLiteral("progressCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    m_panel = new IAAPSummaryPanel(m_model.panel());
    layout->addWidget(m_panel);
    m_browser = new RecordsBrowser(RecordsBrowserKind::iaap);
    ProgressStandInCards::bindRecordsBrowser(m_browser, m_model.qualifyingEntries(), context);
    layout->addWidget(m_browser, 1);
}
