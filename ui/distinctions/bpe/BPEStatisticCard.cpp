/*
 * Draws one summary statistic as a small rounded tile of three stacked labels (title, value,
 * detail), and keeps a copy of the statistic for the accessor.
 */
#include "distinctions/bpe/BPEStatisticCard.h"

#include <QLabel>
#include <QVBoxLayout>

#include "distinctions/shared/DistinctionsStyle.h"
#include "platform/TextStyle.h"

BPEStatisticCard::BPEStatisticCard(const SummaryStatistic &statistic, QWidget *parent)
    : RoundedPanel(
          8, [](const QPalette &palette) { return DistinctionsStyle::secondaryFill(palette, 0.06); },
          [](const QPalette &) { return QColor(Qt::transparent); }, parent),
      m_statistic(statistic)
{
    setObjectName(QStringLiteral("statisticCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    column->addWidget(TextStyles::label(statistic.title, TextStyle::caption, TextColor::secondary));
    auto *value = new QLabel(QString::number(statistic.value));
    value->setObjectName(QStringLiteral("statisticValue"));
    value->setFont(TextStyles::font(TextStyle::title3, QFont::DemiBold));
    column->addWidget(value);
    QLabel *detail = TextStyles::label(statistic.detail, TextStyle::caption, TextColor::secondary);
    detail->setObjectName(QStringLiteral("statisticDetail"));
    // Replaces the caption font set by TextStyles::label with a scaled font of size 9.
    detail->setFont(TextStyles::scaledFont(9));
    column->addWidget(detail);
    column->addStretch(1);
    // Expanding width lets the tiles in a row share the width they are given through their
    // stretch.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}
