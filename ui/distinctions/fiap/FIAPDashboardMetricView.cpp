/*
 * Lays out one metric: a caption title above a row holding the value and a status symbol, with a
 * fixed-size progress bar below. The value text, the met state and the fraction are all read from
 * the FIAPDashboardMetric once, at construction; nothing here updates them afterwards.
 */
#include "distinctions/fiap/FIAPDashboardMetricView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "distinctions/fiap/FIAPColors.h"
#include "distinctions/fiap/FIAPDashboardProgressBar.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

FIAPDashboardMetricView::FIAPDashboardMetricView(const FIAPDashboardMetric &metric, QWidget *parent) : QWidget(parent)
{
    setMinimumWidth(150);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    QLabel *title = TextStyles::label(metric.title, TextStyle::caption, TextColor::secondary);
    // The title and the value don't wrap, so long text widens the view rather than adding lines.
    title->setWordWrap(false);
    layout->addWidget(title);

    auto *row = new QHBoxLayout;
    row->setSpacing(7);
    m_value = TextStyles::label(metric.valueText(), TextStyle::title3, TextColor::primary, QFont::DemiBold);
    m_value->setWordWrap(false);
    row->addWidget(m_value);
    auto *symbol = new QLabel(this);
    // The object name records which symbol was chosen, met or unmet.
    symbol->setObjectName(metric.isMet() ? QStringLiteral("metSymbol") : QStringLiteral("unmetSymbol"));
    // The symbol's side is the value font's ascent, so it matches the height of the figures rather
    // than the full line height.
    const int side = QFontMetrics(m_value->font()).ascent();
    symbol->setPixmap(metric.isMet() ? SymbolIcons::pixmap(QStringLiteral("checkmark.circle.fill"), QSize(side, side),
                                                           FIAPColors::green())
                                     : SymbolIcons::pixmap(QStringLiteral("circle"), QSize(side, side),
                                                           TextStyles::color(TextColor::secondary, palette())));
    row->addWidget(symbol);
    row->addStretch(1);
    layout->addLayout(row);
    // The bar is 145 by 8, inside the 150 minimum width. The bar itself clamps the fraction to
    // 0–1.
    layout->addWidget(new FIAPDashboardProgressBar(metric.fraction(), 145, 8, this));
}
