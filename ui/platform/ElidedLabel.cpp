/*
 * A label that draws its text on one line, cut at the right edge. Painting, the tooltip and
 * elidedText() all measure the text against the current width. The cut goes through ElidedText, so
 * a screenshot recorder sees it, tagged with the place held in the widget's cut-place property.
 */
#include "platform/ElidedLabel.h"
#include "platform/ElidedText.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    // The fixed vertical policy keeps the label one line high. The horizontal policy lets it
    // shrink to nothing, as minimumSizeHint allows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // A new text changes sizeHint, so the layout is asked to recompute before the repaint.
    updateGeometry();
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QString ElidedLabel::elidedText() const
{
    // A label whose cut is on purpose names its place (a salon's name in a history table).
    const ElidedText::Place place(property(TourMarkers::cutPlace).toString());
    // The Place object lives until this return, so a cut recorded inside elide() carries the
    // property's name. An unset property gives an empty name.
    return ElidedText::elide(fontMetrics(), m_text, Qt::ElideRight, width());
}

QSize ElidedLabel::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(m_text), fontMetrics().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, fontMetrics().height());
}

bool ElidedLabel::event(QEvent *event)
{
    // The full text appears as a tooltip only when it does not fit and no tooltip was set.
    // Otherwise the event goes on to the normal tooltip handling.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() &&
        fontMetrics().horizontalAdvance(m_text) > width()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), TextStyles::toolTip(m_text), this);
        return true;
    }
    return QWidget::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), int(m_alignment), elidedText());
}
