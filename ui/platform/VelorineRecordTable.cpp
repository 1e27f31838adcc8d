/*
 * Draws a record table's frame in two layers. The widget itself fills a rounded rectangle in the
 * palette's Base colour behind the content. A TableOutline child that lets mouse events through
 * strokes the same rounded edge in the Mid colour. It covers the whole widget and stays above the
 * content. setContent and resizeEvent both raise the outline, so new content never hides it.
 */
#include "platform/VelorineRecordTable.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

QPainterPath roundedFrame(const QRectF &bounds)
{
    QPainterPath path;
    // Insetting half a pixel centres the one-pixel stroke on whole pixels and keeps it inside the
    // widget's rectangle.
    path.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), VelorineRecordTable::cornerRadius,
                        VelorineRecordTable::cornerRadius);
    return path;
}

// The outline lies over the content and lets every mouse event through to it.
class TableOutline : public QWidget
{
public:
    explicit TableOutline(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.drawPath(roundedFrame(rect()));
    }
};

} // namespace

VelorineRecordTable::VelorineRecordTable(QWidget *content, QWidget *parent)
    : QWidget(parent), m_outline(new TableOutline(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content)
        setContent(content);
}

void VelorineRecordTable::setContent(QWidget *content)
{
    // The previous content is deleted first; a null content leaves the frame empty but still
    // drawn.
    delete m_content;
    m_content = content;
    if (m_content)
        layout()->addWidget(m_content);
    m_outline->raise();
}

void VelorineRecordTable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedFrame(rect()), palette().color(QPalette::Base));
}

void VelorineRecordTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_outline->setGeometry(rect());
    m_outline->raise();
}
