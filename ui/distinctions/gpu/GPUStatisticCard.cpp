/*
 * Builds one statistic tile as a rounded panel holding three stacked labels: the title, the value
 * as a number and the detail. Only the detail label is kept as a member, and every resize refits
 * it from the stored statistic's detail text, so its font size and elision follow the card's
 * current width.
 */
#include "distinctions/gpu/GPUStatisticCard.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QVBoxLayout>

#include "distinctions/shared/DistinctionsStyle.h"
#include "platform/ElidedText.h"
#include "platform/TextStyle.h"

GPUStatisticCard::GPUStatisticCard(const SummaryStatistic &statistic, QWidget *parent)
    : RoundedPanel(
          8, [](const QPalette &palette) { return DistinctionsStyle::secondaryFill(palette, 0.06); },
          [](const QPalette &) { return QColor(Qt::transparent); }, parent),
      m_statistic(statistic)
{
    setObjectName(QStringLiteral("statisticCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    QLabel *title = TextStyles::label(statistic.title, TextStyle::caption, TextColor::secondary);
    title->setWordWrap(false);
    column->addWidget(title);
    auto *value = new QLabel(QString::number(statistic.value));
    value->setObjectName(QStringLiteral("statisticValue"));
    value->setFont(TextStyles::font(TextStyle::title3, QFont::DemiBold));
    column->addWidget(value);
    m_detail = new QLabel(statistic.detail);
    m_detail->setObjectName(QStringLiteral("statisticDetail"));
    TextStyles::apply(m_detail, TextStyle::caption, TextColor::secondary);
    m_detail->setFont(TextStyles::scaledFont(9));
    // A minimum width of 1 keeps the detail's text width from setting the card's minimum size, so
    // a narrow card elides the detail rather than growing.
    m_detail->setMinimumWidth(1);
    column->addWidget(m_detail);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GPUStatisticCard::resizeEvent(QResizeEvent *event)
{
    RoundedPanel::resizeEvent(event);
    fitDetail();
}

void GPUStatisticCard::fitDetail()
{
    // One line: shrink towards 78 % of the size, then elide what still does not fit.
    const QFont base = TextStyles::scaledFont(9);
    // Every fit starts again from the 9-point base and the full detail text, so shrinking or
    // eliding on one resize never carries over into the next.
    QFont font = base;
    const qreal available = qMax(1, m_detail->width());
    const qreal natural = QFontMetricsF(base).horizontalAdvance(m_statistic.detail);
    // The size scales by available over natural, floored at 78 %: at 9 points with natural 150 and
    // available 100, 6 is below 7.02, so 7.02 is used and the rest is elided; with natural 110 the
    // size is 8.18.
    if (natural > available)
        font.setPointSizeF(qMax(base.pointSizeF() * 0.78, base.pointSizeF() * available / natural));
    m_detail->setFont(font);
    m_detail->setText(ElidedText::elide(QFontMetricsF(font), m_statistic.detail, Qt::ElideRight, available));
}
