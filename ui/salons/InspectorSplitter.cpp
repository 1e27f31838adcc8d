/*
 * Lays out a two-column horizontal splitter whose second column keeps a width held in the user
 * defaults, and replaces the stock handle with one that paints a thin line and turns mouse
 * movement into width changes. The handle records where a left press began, waits for 10 points of
 * movement, then calls dragBegan once and dragMoved with the total translation since the press.
 * The splitter turns that translation into a new stored width and re-applies it. Because
 * applyStoredWidth fixes the second column's width, that column changes size only through the
 * stored value, both while dragging and on resize.
 */
#include "salons/InspectorSplitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSplitterHandle>

#include "platform/TourMarkers.h"
#include "platform/UserDefaults.h"
#include "settings/SalonsSettings.h"
#include "workspaces/salons/SalonDetailState.h"

namespace {

// Handles its own mouse events without passing them to QSplitterHandle, so the splitter's built-in
// dragging never runs.
class InspectorHandle : public QSplitterHandle
{
public:
    InspectorHandle(InspectorSplitter *splitter) : QSplitterHandle(Qt::Horizontal, splitter), m_splitter(splitter)
    {
        setToolTip(QStringLiteral("Drag to resize the Salon Summary panel"));
        // The pointer keeps its shape over the handle.
        setCursor(Qt::ArrowCursor);
        TourMarkers::declareDragOnly(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // A one-pixel line in the middle of the 10-point handle. The rest of the handle is an
        // invisible grab area.
        painter.fillRect(QRect(width() / 2, 0, 1, height()), palette().color(QPalette::Mid));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_start = event->globalPosition().x();
        // Clearing the dragging flag makes every new press wait for the 10-point threshold again.
        m_dragging = false;
        m_pressed = true;
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_pressed)
            return;
        // Measured from the press, not from the previous move. For example, moves to +4, +12 and
        // +15 give nothing, then dragBegan followed by dragMoved(12), then dragMoved(15).
        const double translation = event->globalPosition().x() - m_start;
        // A drag starts after 10 points of movement.
        if (!m_dragging && std::abs(translation) < 10)
            return;
        if (!m_dragging) {
            m_dragging = true;
            m_splitter->dragBegan();
        }
        m_splitter->dragMoved(translation);
    }
    // Only m_pressed is cleared here. The next press resets m_dragging.
    void mouseReleaseEvent(QMouseEvent *) override { m_pressed = false; }

private:
    InspectorSplitter *m_splitter;
    double m_start = 0;
    bool m_pressed = false;
    bool m_dragging = false;
};

} // namespace

InspectorSplitter::InspectorSplitter(UserDefaults &defaults, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent), m_defaults(defaults)
{
    // Ten points matches the handle's grab area. Non-collapsible children keep either column from
    // being dragged down to nothing.
    setHandleWidth(10);
    setChildrenCollapsible(false);
}

QSplitterHandle *InspectorSplitter::createHandle()
{
    return new InspectorHandle(this);
}

void InspectorSplitter::applyStoredWidth()
{
    // Returns early until both columns exist, so calling this before the second addWidget does
    // nothing.
    if (count() < 2)
        return;
    const int inspector = static_cast<int>(SalonsSettings::salonDetailInspectorWidth(m_defaults));
    widget(1)->setFixedWidth(inspector);
    // The main column takes what remains. For example, a width of 1200 with a 10-point handle and
    // a 300-point inspector gives {890, 300}. max keeps that share at 0 when the splitter is
    // narrower than the inspector.
    setSizes({std::max(0, width() - handleWidth() - inspector), inspector});
}

void InspectorSplitter::dragBegan()
{
    // A snapshot at the start of the drag. Each dragMoved computes from it, so translations never
    // accumulate on top of earlier moves.
    m_widthAtDragStart = SalonsSettings::salonDetailInspectorWidth(m_defaults);
}

void InspectorSplitter::dragMoved(double translation)
{
    // Stores first and then lays out from storage, so the store and the layout cannot disagree.
    SalonsSettings::setSalonDetailInspectorWidth(m_defaults, draggedInspectorWidth(m_widthAtDragStart, translation));
    applyStoredWidth();
}

void InspectorSplitter::resizeEvent(QResizeEvent *event)
{
    // The base class redistributes sizes first; re-applying afterwards restores the inspector's
    // stored width.
    QSplitter::resizeEvent(event);
    applyStoredWidth();
}
