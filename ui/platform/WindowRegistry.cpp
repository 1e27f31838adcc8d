#include "platform/WindowRegistry.h"

#include <QLayout>
#include <QShortcut>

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
    // Escape and Ctrl+W close the window, as they close a document window.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
        auto *shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    }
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
