/*
 * Places windows by frame rectangles. keptAlong, frameOriginInside, centredFrameOrigin and
 * frameSize are plain arithmetic on them. Frame margins come from the window's own handle, else
 * from another visible top-level window, else from a style estimate. centre combines these and,
 * when the margins were borrowed or guessed, leaves a FramedCentring filter that re-centres once
 * the real margins arrive.
 */
#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// With the area starting at 0 and 1000 long, a 300 frame at origin 800 becomes clamp(800, 0, 700)
// = 700; a 1200 frame starts at 0. The length check keeps the clamp's low bound at or below its
// high one.
int keptAlong(int origin, int length, int start, int areaLength)
{
    // A frame longer than the area starts at its edge; otherwise it is moved just inside.
    if (length >= areaLength)
        return start;
    return std::clamp(origin, start, start + areaLength - length);
}

QMargins ownFrameMargins(const QWidget *window)
{
    // Null margins are read as not yet known, whatever the cause.
    if (const QWindow *handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    return {};
}

// Centres the window once more when its own frame, known only after the window manager framed
// it, differs from the one it was centred with; then goes.
class FramedCentring : public QObject
{
public:
    FramedCentring(QWidget *window, const QScreen *screen, const QMargins &used)
        : QObject(window), m_window(window), m_screen(const_cast<QScreen *>(screen)), m_used(used)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize)
            return false;
        if (!m_window->isVisible())
            return false;
        const QMargins own = ownFrameMargins(m_window);
        if (own.isNull())
            return false;
        // Removed before moving, so the Move event the move sends does not come back here; the
        // filter acts once.
        m_window->removeEventFilter(this);
        if (own != m_used && m_screen) {
            const QSize frame = WindowPlacement::frameSize(m_window->size(), own);
            m_window->move(WindowPlacement::centredFrameOrigin(frame, m_screen->availableGeometry()));
        }
        // deleteLater, as this object is still inside its own eventFilter call.
        deleteLater();
        return false;
    }

private:
    QWidget *m_window;
    QPointer<QScreen> m_screen;
    QMargins m_used;
};

} // namespace

namespace WindowPlacement {

QPoint centredFrameOrigin(QSize frame, const QRect &available)
{
    // For an available area at 0,0 of 1920x1040 and an 800x600 frame this gives (560, 220).
    const QPoint centred(available.left() + (available.width() - frame.width()) / 2,
                         available.top() + (available.height() - frame.height()) / 2);
    return frameOriginInside(centred, frame, available);
}

QPoint frameOriginInside(QPoint origin, QSize frame, const QRect &available)
{
    return QPoint(keptAlong(origin.x(), frame.width(), available.left(), available.width()),
                  keptAlong(origin.y(), frame.height(), available.top(), available.height()));
}

QMargins knownFrameMargins(const QWidget *window)
{
    if (const QMargins own = ownFrameMargins(window); !own.isNull())
        return own;
    // The first visible other top-level window with known margins, in the order topLevelWidgets
    // returns them.
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible())
            continue;
        if (const QMargins theirs = ownFrameMargins(other); !theirs.isNull())
            return theirs;
    }
    return {};
}

QMargins frameMargins(const QWidget *window)
{
    if (const QMargins known = knownFrameMargins(window); !known.isNull())
        return known;
    const QStyle *style = window->style();
    // The border is at least 1 and the title at least the font height plus 8 (24 for a 16-pixel
    // font); the top margin holds both.
    const int border = std::max(1, style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window));
    const int title = std::max(style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window),
                               window->fontMetrics().height() + 8);
    return QMargins(border, title + border, border, border);
}

QSize frameSize(QSize inner, const QMargins &margins)
{
    return QSize(inner.width() + margins.left() + margins.right(), inner.height() + margins.top() + margins.bottom());
}

void centre(QWidget *window, const QScreen *screen)
{
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!window || !screen)
        return;
    // The size the window opens at: its own once set, else what its layout asks for.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QRect available = screen->availableGeometry();
    const QMargins margins = frameMargins(window);
    // A window larger than the area is shrunk to it when it is fitted (WindowFit).
    const QSize inner = window->size().boundedTo(
        (available.size() - QSize(margins.left() + margins.right(), margins.top() + margins.bottom()))
            .expandedTo(QSize(1, 1)));
    window->move(centredFrameOrigin(frameSize(inner, margins), available));
    // The filter is parented to the window, so it goes with the window even if a frame never
    // arrives.
    if (ownFrameMargins(window).isNull())
        new FramedCentring(window, screen, margins);
}

} // namespace WindowPlacement
