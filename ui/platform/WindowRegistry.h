#pragma once

// The application's single windows, one per identifier: opening an identifier whose window is
// already open brings that window to the front instead of opening a second one.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace WindowIdentifiers {
inline const QString about = QStringLiteral("about-velorine");
inline const QString quickStart = QStringLiteral("quick-start");
inline const QString help = QStringLiteral("velorine-help");
inline const QString settings = QStringLiteral("settings");
} // namespace WindowIdentifiers

class WindowRegistry : public QObject
{
    Q_OBJECT

public:
    using Factory = std::function<QWidget *()>;

    explicit WindowRegistry(QObject *parent = nullptr);
    ~WindowRegistry() override;

    // Declares how the window with this identifier is built. The registry owns the windows it
    // builds; a window closed by the user is destroyed and built afresh the next time.
    void registerWindow(const QString &identifier, Factory factory);
    bool isRegistered(const QString &identifier) const;

    // Opens the window, or raises and activates the one already open. Returns it, or nullptr for
    // an identifier nobody registered. Ctrl+W closes a window opened here, and so does Escape when
    // nothing inside the window takes it (an open picker list, a search field with text); a window
    // of fixed size has no maximise button.
    QWidget *openWindow(const QString &identifier);
    // The open window of that identifier, or nullptr.
    QWidget *openedWindow(const QString &identifier) const;

Q_SIGNALS:
    void windowOpened(const QString &identifier);

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<QWidget>> m_windows;
};
