#include "platform/WindowRegistry.h"

#include <QKeyEvent>
#include <QLayout>
#include <QShortcut>

namespace {

// Escape closes the window once it reaches the window itself: a key that the focused control
// ignored comes up to it. The innermost thing takes Escape first: an open popup (a picker's list,
// a calendar) is a window of its own and closes alone, and a search field clears its text.
class WindowEscape : public QObject
{
public:
    static void install(QWidget *window) { window->installEventFilter(new WindowEscape(window)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent() || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        static_cast<QWidget *>(parent())->close();
        return true;
    }

private:
    explicit WindowEscape(QWidget *window) : QObject(window) {}
};

} // namespace

WindowRegistry::WindowRegistry(QObject *parent) : QObject(parent)
{
}

WindowRegistry::~WindowRegistry()
{
    for (const QPointer<QWidget> &window : std::as_const(m_windows))
        delete window.data();
}

void WindowRegistry::registerWindow(const QString &identifier, Factory factory)
{
    m_factories.insert(identifier, std::move(factory));
}

bool WindowRegistry::isRegistered(const QString &identifier) const
{
    return m_factories.contains(identifier);
}

QWidget *WindowRegistry::openWindow(const QString &identifier)
{
    if (QWidget *open = openedWindow(identifier)) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    const auto factory = m_factories.constFind(identifier);
    if (factory == m_factories.constEnd())
        return nullptr;
    QWidget *window = (*factory)();
    if (!window)
        return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowFlag(Qt::Window);
    // A window that cannot be resized offers no maximise button.
    const bool fixedSize = window->minimumSize() == window->maximumSize() ||
                           (window->layout() && window->layout()->sizeConstraint() == QLayout::SetFixedSize);
    if (fixedSize)
        window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Ctrl+W closes the window, as it closes a document window; so does an Escape that nothing
    // inside took (WindowEscape).
    auto *shortcut = new QShortcut(QKeySequence(QKeySequence::Close), window);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    WindowEscape::install(window);
    window->setObjectName(identifier);
    m_windows.insert(identifier, window);
    window->show();
    window->raise();
    window->activateWindow();
    Q_EMIT windowOpened(identifier);
    return window;
}

QWidget *WindowRegistry::openedWindow(const QString &identifier) const
{
    const QPointer<QWidget> window = m_windows.value(identifier);
    return window.data();
}
