/*
 * Shows the number as QLabel text made by QString::number, so without grouping. Margins and a
 * fixed size policy keep the box close around the digits; paintEvent draws the frame, then lets
 * QLabel draw the text.
 */
#include "distinctions/shared/MetricBadge.h"

#include <QPainter>

#include "distinctions/shared/DistinctionsStyle.h"
#include "platform/TextStyle.h"

MetricBadge::MetricBadge(qint64 value, QWidget *parent) : QLabel(QString::number(value), parent)
{
    QFont font = TextStyles::font(TextStyle::body);
    setFont(font);
    setContentsMargins(9, 4, 9, 4);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MetricBadge::paintEvent(QPaintEvent *event)
{
    {
        // The painter is scoped so it ends before QLabel::paintEvent opens its own painter on the
        // widget.
        QPainter painter(this);
        DistinctionsStyle::paintRoundedPanel(painter, rect(), 6, palette().color(QPalette::Window),
                                             DistinctionsStyle::separator(palette(), 1.0));
    }
    QLabel::paintEvent(event);
}
