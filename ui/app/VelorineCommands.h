#pragma once

// The application's menus: File, View, Image, Salon, Distinctions, Database and Help. Record
// commands are posted to the navigation state, navigation items change it, import and database
// items hand over to the importers and the backup service. Every item's enabling and check mark
// is recomputed from the navigation state whenever it changes; a disabled item stays visible.
//
// Every item has an access letter of its own in its menu (the titles stay literal), and F10 opens
// the first menu.
//
// Where two menus carry an item with the same shortcut ("New Image…" under File and Image, "New
// Salon…" under File and Salon), both show one shared action, so the shortcut fires once.

#include <QHash>
#include <QObject>
#include <QString>

#include "app/AppServices.h"

class QAction;
class QMenu;
class QMenuBar;

class MenuCheckMarkStyle;

class VelorineCommands : public QObject
{
    Q_OBJECT

public:
    VelorineCommands(const AppServices &services, QMenuBar *menuBar, QObject *parent = nullptr);

    // Every action by a stable name ("file.newImage", "view.salons", "distinctions.gpu", ...).
    QAction *action(const QString &name) const { return m_actions.value(name); }
    QStringList actionNames() const { return m_actions.keys(); }
    QList<QMenu *> menus() const { return m_menus; }

    // Re-evaluates the enabling rules and check marks.
    void refresh();

private:
    QAction *add(QMenu *menu, const QString &name, const QString &title, const QKeySequence &shortcut = {});
    QMenu *addMenu(QMenuBar *menuBar, const QString &title);
    // Runs an action after the menu has closed and the current event has finished.
    void runSoon(std::function<void()> action);

    AppServices m_services;
    QHash<QString, QAction *> m_actions;
    QList<QMenu *> m_menus;
    MenuCheckMarkStyle *m_menuStyle = nullptr;
};
