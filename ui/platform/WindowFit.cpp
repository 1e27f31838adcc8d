#include "platform/WindowFit.h"

#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QColorDialog>
#include <QErrorMessage>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <QWizard>
#include <algorithm>

namespace {

const QString contentAreaName = QStringLiteral("windowContentArea");

// The scroll area a window's content moves into when the screen is too small for it. It asks
// for no more than the screen leaves the window; the content keeps its own minimum inside it.
class WindowContentArea : public QScrollArea
{
public:
    WindowContentArea(QWidget *window, QSize chrome) : QScrollArea(window), m_chrome(chrome)
    {
        setObjectName(contentAreaName);
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        // Tab goes through the content; the area scrolls to the control it reaches.
        setFocusPolicy(Qt::NoFocus);
    }

    // What the window around the area adds to it (a main window's menu bar).
    QSize chrome() const { return m_chrome; }
    // The least size the content needs: its own minimum, or what its layout needs at least (the
    // height of wrapped texts at the content's width).
    QSize contentMinimum() const
    {
        const QWidget *content = widget();
        if (!content)
            return QSize(0, 0);
        const QLayout *layout = content->layout();
        if (!layout)
            return content->minimumSize().expandedTo(content->minimumSizeHint());
        QSize needed = layout->totalMinimumSize();
        if (layout->hasHeightForWidth())
            needed.setHeight(layout->totalMinimumHeightForWidth(std::max(content->width(), needed.width())));
        return content->minimumSize().expandedTo(needed);
    }
    void setLeast(QSize least)
    {
        if (least == m_least)
            return;
        m_least = least;
        updateGeometry();
    }

    QSize minimumSizeHint() const override { return m_least; }
    QSize sizeHint() const override
    {
        const QWidget *content = widget();
        return content ? content->sizeHint().expandedTo(m_least) : m_least;
    }

private:
    QSize m_chrome;
    QSize m_least;
};

WindowContentArea *areaOf(const QWidget *window)
{
    return dynamic_cast<WindowContentArea *>(
        window->findChild<QScrollArea *>(contentAreaName, Qt::FindDirectChildrenOnly));
}

// The windows that are fitted: the application's own windows and dialogs, not popups, tooltips
// or Qt's standard dialogs (which size themselves to their screen).
bool isFitted(const QWidget *widget)
{
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet)
        return false;
    return !qobject_cast<const QMessageBox *>(widget) && !qobject_cast<const QFileDialog *>(widget) &&
           !qobject_cast<const QProgressDialog *>(widget) && !qobject_cast<const QInputDialog *>(widget) &&
           !qobject_cast<const QColorDialog *>(widget) && !qobject_cast<const QFontDialog *>(widget) &&
           !qobject_cast<const QErrorMessage *>(widget) && !qobject_cast<const QWizard *>(widget);
}

// The window's frame: its own once the window manager has framed it; before that, the frame of
// another window of the application, which the same window manager draws.
QMargins frameOf(const QWidget *window)
{
    return WindowPlacement::knownFrameMargins(window);
}

QSize frameSize(const QMargins &frame)
{
    return QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

bool exceeds(QSize size, QSize room)
{
    return size.width() > room.width() || size.height() > room.height();
}

// The window's least size: its own minimum, or the one its layout gives it (a fixed size, or what
// its content needs at least, wrapped texts included); for a window that places its children
// itself, what they cover.
QSize neededBy(QWidget *window)
{
    if (QLayout *layout = window->layout()) {
        layout->activate();
        return window->minimumSize();
    }
    const QRect children = window->childrenRect();
    return window->minimumSize().expandedTo(
        children.isEmpty() ? QSize() : QSize(children.right() + 1, children.bottom() + 1));
}

// Moves the window's content into a scroll area that keeps it at `needed` at least. A main
// window's central widget moves; any other window's layout moves with the widgets it holds (or,
// without a layout, its children move with their places) into a content widget made beside them
// in the same window, so that their Tab order stays as it was.
WindowContentArea *wrap(QWidget *window, QSize needed)
{
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        QWidget *central = main->centralWidget();
        if (!central)
            return nullptr;
        if (QLayout *layout = main->layout())
            layout->activate();
        const QSize chrome = (main->size() - central->size()).expandedTo(QSize(0, 0));
        auto *area = new WindowContentArea(main, chrome);
        central->setMinimumSize(needed - chrome);
        main->takeCentralWidget();
        area->setWidget(central);
        main->setCentralWidget(area);
        if (main->isVisible())
            area->show();
        return area;
    }
    QLayout *layout = window->layout();
    const QObjectList before = window->children();
    auto *area = new WindowContentArea(window, QSize(0, 0));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("windowContent"));
    area->setWidget(content);
    if (layout) {
        // Takes the layout off the window, with its widgets.
        content->setLayout(layout);
    } else {
        // The children the window places itself keep their places on the content.
        for (QObject *child : before) {
            auto *widget = qobject_cast<QWidget *>(child);
            if (!widget || widget->isWindow())
                continue;
            const bool shown = !widget->isHidden();
            const QRect placed = widget->geometry();
            widget->setParent(content);
            widget->setGeometry(placed);
            widget->setVisible(shown);
        }
    }
    content->setMinimumSize(needed);
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    // The window's other children (a size grip, an overlay) stay above the content.
    for (QObject *child : before) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow() && widget->parentWidget() == window && widget != area)
            widget->raise();
    }
    if (window->isVisible())
        area->show();
    return area;
}

// Scrolls the area as little as shows the control: the whole of it when the view can hold it;
// otherwise where its focus shows (a text's cursor, a table's current cell) or, without one, its
// top-left corner. A control larger than the view is never centred in it: that would scroll the
// content away from its edges as the window opens with the focus on a wide table.
void bringIntoView(QScrollArea *area, QWidget *control)
{
    QWidget *content = area->widget();
    QRect wanted(control->mapTo(content, QPoint(0, 0)), control->size());
    const QSize view = area->viewport()->size();
    if (wanted.width() > view.width() || wanted.height() > view.height()) {
        const QRect cursor = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().intersected(control->rect());
        if (cursor.isValid() && !cursor.isEmpty())
            wanted = QRect(control->mapTo(content, cursor.topLeft()), cursor.size());
        wanted.setSize(wanted.size().boundedTo(view));
    }
    const QPoint middle = wanted.center();
    area->ensureVisible(middle.x(), middle.y(), wanted.width() / 2, wanted.height() / 2);
}

// A fit moves and resizes the window, which sends the events that ask for a fit.
bool fittingNow = false;

} // namespace

WindowFit::WindowFit(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, &WindowFit::watchScreen);
    // The control that takes the focus, however it does (Tab, a shortcut, the window opening),
    // comes into view.
    connect(qApp, &QApplication::focusChanged, this, [](QWidget *, QWidget *now) {
        if (!now)
            return;
        if (QScrollArea *area = areaOf(now->window());
            area && area->widget() && area->widget()->isAncestorOf(now))
            bringIntoView(area, now);
    });
}

WindowFit::~WindowFit()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void WindowFit::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::availableGeometryChanged, this, [screen] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->screen() == screen)
                fit(window, true);
        }
    });
}

QSize WindowFit::room(const QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return (screen->availableGeometry().size() - frameSize(frameOf(window))).expandedTo(QSize(1, 1));
}

QScrollArea *WindowFit::contentArea(const QWidget *window)
{
    return areaOf(window);
}

void WindowFit::fit(QWidget *window, bool placing)
{
    if (fittingNow || !window || !isFitted(window) || !window->screen())
        return;
    fittingNow = true;
    const QSize room = WindowFit::room(window);
    WindowContentArea *area = areaOf(window);
    const QSize needed = area ? area->contentMinimum() + area->chrome() : neededBy(window);
    if (!area && exceeds(needed, room))
        area = wrap(window, needed);
    if (area) {
        // Where the content scrolls one way only, the window takes the scroll bar's room the other
        // way, so that it does not scroll both ways for the bar's sake.
        const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
        QSize least = needed;
        if (needed.height() > room.height())
            least.rwidth() += bar;
        if (needed.width() > room.width())
            least.rheight() += bar;
        least = least.boundedTo(room);
        area->setLeast((least - area->chrome()).expandedTo(QSize(0, 0)));
        if (window->maximumSize() != window->maximumSize().expandedTo(least))
            window->setMaximumSize(window->maximumSize().expandedTo(least));
        if (window->minimumSize() != least)
            window->setMinimumSize(least);
    }
    if (exceeds(window->size(), room))
        window->resize(window->size().boundedTo(room));
    // A window placed by its code, or already on screen, keeps its frame inside the area.
    if (placing && (window->testAttribute(Qt::WA_Moved) || window->testAttribute(Qt::WA_Mapped))) {
        const QPoint at = window->pos();
        const QPoint inside = WindowPlacement::frameOriginInside(
            at, WindowPlacement::frameSize(window->size(), frameOf(window)), window->screen()->availableGeometry());
        if (inside != at)
            window->move(inside);
    }
    fittingNow = false;
}

bool WindowFit::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ScreenChangeInternal:
    case QEvent::Resize:
    case QEvent::Move: break;
    default: return false;
    }
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (!widget->isWindow())
        return false;
    // A window that grew (its content did) is placed again; one the user moves is left where it is.
    const bool placing = event->type() != QEvent::Move;
    if (placing || widget->isVisible())
        fit(widget, placing);
    return false;
}
