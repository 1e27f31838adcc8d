/*
 * Holds a record table row's cells in a horizontal layout and turns mouse actions into signals
 * instead of acting on them. Selection changes the text colours through applyColours, and together
 * with framing it decides what paintEvent draws. Both setters do nothing when the value is
 * unchanged, and repaint otherwise.
 */
#include "platform/VelorineRecordTableRow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/TextStyle.h"

VelorineRecordTableRow::VelorineRecordTableRow(bool isSelected, QWidget *parent)
    : QWidget(parent), m_cells(new QHBoxLayout(this)), m_isSelected(isSelected)
{
    setFont(TextStyles::font(TextStyle::subheadline));
    m_cells->setContentsMargins(8, 5, 8, 5);
    applyColours();
}

void VelorineRecordTableRow::addCell(QWidget *cell, int stretch, Qt::Alignment alignment)
{
    // A cell that ignores the mouse lets a press over it reach the row's own handlers, so the
    // whole row emits clicked.
    cell->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cells->addWidget(cell, stretch, alignment);
}

void VelorineRecordTableRow::setSelected(bool selected)
{
    if (selected == m_isSelected)
        return;
    m_isSelected = selected;
    applyColours();
    update();
}

void VelorineRecordTableRow::setFramed(bool framed)
{
    if (framed == m_isFramed)
        return;
    m_isFramed = framed;
    update();
}

QRect VelorineRecordTableRow::selectionRect() const
{
    // For a row 200 by 30 pixels, the fill covers 192 by 26 pixels, starting at 4,2.
    return rect().adjusted(4, 2, -4, -2);
}

void VelorineRecordTableRow::applyColours()
{
    QPalette colours = palette();
    // Selected text is white so it stands out on the accent fill. Other text takes the primary
    // level from the application palette, because this method overwrites the widget's own text
    // colours.
    const QColor foreground =
        m_isSelected ? QColor(Qt::white) : TextStyles::color(TextColor::primary, QApplication::palette());
    colours.setColor(QPalette::WindowText, foreground);
    colours.setColor(QPalette::Text, foreground);
    setPalette(colours);
}

void VelorineRecordTableRow::paintEvent(QPaintEvent *)
{
    // An unselected, unframed row paints nothing, so the parent's background shows through.
    if (!m_isSelected && !m_isFramed)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    QPainterPath path;
    path.addRoundedRect(QRectF(selectionRect()), 7, 7);
    if (m_isSelected) {
        QColor accent = highlight;
        accent.setAlphaF(0.78f);
        painter.fillPath(path, accent);
    }
    if (m_isFramed) {
        // On the accent fill the frame is white, elsewhere in the accent colour.
        painter.setPen(QPen(m_isSelected ? QColor(Qt::white) : highlight, 1.5));
        // The frame sits a pixel inside the fill with a radius one smaller, 6 against 7, so its
        // curve follows the fill's edge.
        painter.drawRoundedRect(QRectF(selectionRect()).adjusted(1, 1, -1, -1), 6, 6);
    }
}

void VelorineRecordTableRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
    // Every press is accepted, whatever the button, so it never reaches the parent widget.
    event->accept();
}

void VelorineRecordTableRow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
    event->accept();
}

void VelorineRecordTableRow::contextMenuEvent(QContextMenuEvent *event)
{
    Q_EMIT contextMenuRequested(event->globalPos());
    event->accept();
}
