/*
 * Builds the application's menu bar and keeps it in step with the navigation state. The
 * constructor adds every menu and item through addMenu and add, which record each menu and each
 * action by its stable name. It then wires each item to a navigation command, a navigation change,
 * a window, or an importer or database action deferred through runSoon. refresh recomputes every
 * item's enabling and check mark from the navigation rules; it runs once at the end of the
 * constructor and again on each change of the navigation state, so every name it looks up must
 * already have been added.
 */
#include "app/VelorineCommands.h"

#include "platform/MenuCheckMarkStyle.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

#include "app/AppActions.h"
#include "dates/DateField.h"
#include "platform/AccessLetters.h"
#include "platform/ControlTitle.h"
#include "platform/WindowRegistry.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/VelorineCommandRules.h"

namespace Rules = VelorineCommandRules;

VelorineCommands::VelorineCommands(const AppServices &services, QMenuBar *menuBar, QObject *parent)
    : QObject(parent), m_services(services)
{
    AppNavigationState *navigation = m_services.navigation;
    // Wires an item to a record command: the navigation state receives the command and, for the
    // File items, the section the command belongs to; the Image and Salon items pass no section.
    const auto issue = [this, navigation](QAction *action, AppCommand command,
                                          std::optional<AppSection> section) {
        connect(action, &QAction::triggered, this,
                [navigation, command, section] { navigation->issue(command, section); });
    };

    // File
    QMenu *file = addMenu(menuBar, QStringLiteral("&File"));
    QAction *newImage = add(file, QStringLiteral("file.newImage"), QStringLiteral("New Image…"),
                            QKeySequence(Qt::CTRL | Qt::Key_N));
    issue(newImage, AppCommand::newImage, AppSection::images);
    QAction *newSalon = add(file, QStringLiteral("file.newSalon"), QStringLiteral("New Salon…"),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    issue(newSalon, AppCommand::newSalon, AppSection::salons);
    // The same command as "salon.duplicate" below, but a separate action: this one has the
    // shortcut and names the Salons section.
    issue(add(file, QStringLiteral("file.duplicateSalon"), QStringLiteral("Create from Existing Salon…"),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_N)),
          AppCommand::duplicateSalon, AppSection::salons);
    file->addSeparator();
    // Deferred through runSoon, so the import starts only after the menu has closed and the
    // triggering event has finished.
    connect(
        add(file, QStringLiteral("file.importWorkbook"), QStringLiteral("Import Pixoroo / FIAP Workbook…")),
        &QAction::triggered, this,
        [this] { runSoon([this] { AppActions::startWorkbookImport(m_services); }); });
    connect(add(file, QStringLiteral("file.importCSV"), QStringLiteral("Import Velorine CSV…")),
            &QAction::triggered, this,
            [this] { runSoon([this] { AppActions::startCSVImport(m_services); }); });
    file->addSeparator();
    QAction *settings = add(file, QStringLiteral("file.settings"), QStringLiteral("Settings…"),
                            QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // With this role Qt may move the item to the platform's application menu; elsewhere it stays
    // under File.
    settings->setMenuRole(QAction::PreferencesRole);
    connect(settings, &QAction::triggered, this,
            [this] { m_services.windows->openWindow(WindowIdentifiers::settings); });
    file->addSeparator();
    QAction *quit =
        add(file, QStringLiteral("file.quit"), QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    // Queued, so quitting begins only once the trigger has returned to the event loop and any
    // earlier slots on the action have run.
    connect(
        quit, &QAction::triggered, this, [this] { AppActions::quit(m_services); }, Qt::QueuedConnection);

    // View
    QMenu *view = addMenu(menuBar, QStringLiteral("&View"));
    // One key per section, in the order of allCases: the second section gets Ctrl+2. at() needs
    // AppSection to have no more than three cases.
    const QList<int> sectionKeys{Qt::Key_1, Qt::Key_2, Qt::Key_3};
    for (AppSection section : allCases<AppSection>()) {
        // Named "view." plus the lowercased raw value, the same key refresh builds to find the
        // item again.
        QAction *item =
            add(view, QStringLiteral("view.") + rawValue(section).toLower(), rawValue(section),
                QKeySequence(Qt::CTRL | sectionKeys.at(int(allCases<AppSection>().indexOf(section)))));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, navigation, section] {
            // refresh runs here whether or not the navigation emits changed, because Qt has
            // already toggled the clicked item's check mark, and only refresh puts back the mark
            // the rules give.
            Rules::selectSection(*navigation, section);
            refresh();
        });
    }

    // Image
    QMenu *image = addMenu(menuBar, QStringLiteral("&Image"));
    // The File menu's action itself, not a copy made through add, so it has one hash entry, one
    // shortcut and one date-field connection.
    image->addAction(newImage);
    image->addSeparator();
    issue(add(image, QStringLiteral("image.rename"), QStringLiteral("Rename Master Image…"),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)),
          AppCommand::renameImage, std::nullopt);
    issue(add(image, QStringLiteral("image.delete"), QStringLiteral("Delete Image…")),
          AppCommand::deleteImage, std::nullopt);

    // Salon
    QMenu *salon = addMenu(menuBar, QStringLiteral("&Salon"));
    // As with New Image, the File menu's action itself.
    salon->addAction(newSalon);
    issue(add(salon, QStringLiteral("salon.duplicate"), QStringLiteral("Create from Existing Salon…")),
          AppCommand::duplicateSalon, std::nullopt);
    salon->addSeparator();
    issue(add(salon, QStringLiteral("salon.delete"), QStringLiteral("Delete Salon…")),
          AppCommand::deleteSalon, std::nullopt);

    // Distinctions
    QMenu *distinctions = addMenu(menuBar, QStringLiteral("&Distinctions"));
    // Each federation's item is named from its raw value. Like the View items, its check mark is
    // reset by refresh right after the click.
    for (AppDistinctionSection federation : allCases<AppDistinctionSection>()) {
        QAction *item = add(distinctions, QStringLiteral("distinctions.") + rawValue(federation).toLower(),
                            rawValue(federation));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, navigation, federation] {
            navigation->openDistinction(federation);
            refresh();
        });
    }
    distinctions->addSeparator();
    for (AppDistinctionsWorkspace workspace : allCases<AppDistinctionsWorkspace>()) {
        // The names are fixed literals because refresh and its enabling list look these two items
        // up by them. Any case other than progress takes the league-tables name.
        const QString name = workspace == AppDistinctionsWorkspace::progress
                                 ? QStringLiteral("distinctions.progress")
                                 : QStringLiteral("distinctions.leagueTables");
        QAction *item = add(distinctions, name, rawValue(workspace));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, navigation, workspace] {
            navigation->openDistinctionsWorkspace(workspace);
            refresh();
        });
    }

    // Database
    QMenu *database = addMenu(menuBar, QStringLiteral("Data&base"));
    // The backup and restore actions are deferred like the imports, so each starts once the menu
    // has closed.
    connect(add(database, QStringLiteral("database.backUp"), QStringLiteral("Back Up Database…"),
                QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B)),
            &QAction::triggered, this,
            [this] { runSoon([this] { AppActions::backUpDatabase(m_services); }); });
    database->addSeparator();
    connect(add(database, QStringLiteral("database.restore"), QStringLiteral("Restore Database…")),
            &QAction::triggered, this,
            [this] { runSoon([this] { AppActions::restoreDatabase(m_services); }); });
    connect(add(database, QStringLiteral("database.restoreAutomatic"),
                QStringLiteral("Restore Automatic Backup…")),
            &QAction::triggered, this,
            [this] { runSoon([this] { AppActions::restoreAutomaticBackup(m_services); }); });
    database->addSeparator();
    connect(add(database, QStringLiteral("database.startNew"), QStringLiteral("Start New Database…")),
            &QAction::triggered, this,
            [this] { runSoon([this] { AppActions::startNewDatabase(m_services); }); });

    // Help; "About Velorine" goes last here, as Linux has no application menu.
    QMenu *help = addMenu(menuBar, QStringLiteral("&Help"));
    // add gives Ctrl+? and the application-wide context; setShortcuts below replaces the list but
    // keeps that context.
    QAction *helpWindow = add(help, QStringLiteral("help.help"), QStringLiteral("Velorine Help"),
                              QKeySequence(Qt::CTRL | Qt::Key_Question));
    // F1 as well: Ctrl+? needs Shift on most keyboards, and F1 is where Linux users look for help.
    helpWindow->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Question), QKeySequence(Qt::Key_F1)});
    connect(helpWindow, &QAction::triggered, this,
            [this] { m_services.windows->openWindow(WindowIdentifiers::help); });
    connect(add(help, QStringLiteral("help.quickStart"), QStringLiteral("Velorine Quick Start")),
            &QAction::triggered, this,
            [this] { m_services.windows->openWindow(WindowIdentifiers::quickStart); });
    help->addSeparator();
    QAction *about = add(help, QStringLiteral("help.about"), QStringLiteral("About Velorine"));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this,
            [this] { m_services.windows->openWindow(WindowIdentifiers::about); });

    // Every item is reached by an access letter of its own in its menu, and F10 opens the first
    // menu, as on the desktops of Linux; from there the arrows go from menu to menu.
    for (QMenu *menu : std::as_const(m_menus))
        AccessLetters::assign(menu);
    // Parented to the menu bar and limited to its window, so F10 acts only while that window is
    // active.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), menuBar);
    menuKey->setObjectName(QStringLiteral("menuBarKey"));
    menuKey->setContext(Qt::WindowShortcut);
    connect(menuKey, &QShortcut::activated, menuBar, [menuBar] {
        // Checks for an empty bar first, since constFirst needs at least one action. Making the
        // first title active opens its menu.
        if (!menuBar->actions().isEmpty())
            menuBar->setActiveAction(menuBar->actions().constFirst());
    });

    connect(navigation, &AppNavigationState::changed, this, &VelorineCommands::refresh);
    // Sets the initial enabling and check marks before any navigation change arrives.
    refresh();
}

QMenu *VelorineCommands::addMenu(QMenuBar *menuBar, const QString &title)
{
    // Menu titles carry their keyboard mnemonics ("&File"), so they are not escaped.
    QMenu *menu = menuBar->addMenu(title);
    // The current section or federation carries a check mark; the other items no check box.
    if (!m_menuStyle)
        m_menuStyle = new MenuCheckMarkStyle;
    // The style belongs to this object, which deletes it along with itself.
    m_menuStyle->setParent(this);
    menu->setStyle(m_menuStyle);
    m_menus.append(menu);
    return menu;
}

QAction *VelorineCommands::add(QMenu *menu, const QString &name, const QString &title,
                               const QKeySequence &shortcut)
{
    // Item titles pass through ControlTitle::literal; menu titles keep their mnemonics as given.
    QAction *action = menu->addAction(ControlTitle::literal(title));
    action->setObjectName(name);
    // Connected before the command itself: the command sees what was being typed in a date field.
    connect(action, &QAction::triggered, this, [] { DateField::finishFocusedTyping(); });
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        // The shortcut works in every window of the application, as the menu bar's do.
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    // Inserting a name that already exists replaces the earlier action in the hash, so each item
    // needs a name of its own.
    m_actions.insert(name, action);
    return action;
}

void VelorineCommands::runSoon(std::function<void()> action)
{
    // A zero timeout runs the action on the event loop's next pass, after the current event. With
    // this object as context, the call is dropped if the object is deleted first.
    QTimer::singleShot(0, this, std::move(action));
}

void VelorineCommands::refresh()
{
    const AppNavigationState &navigation = *m_services.navigation;
    const bool canStartNew = Rules::canStartNewItem(navigation);
    // Creating, importing, opening the distinctions workspaces and starting a new database share
    // one rule. value() returns nullptr for an unknown name, so every name listed must have been
    // added.
    for (const char *name : {"file.newImage", "file.newSalon", "file.importWorkbook", "file.importCSV",
                             "distinctions.progress", "distinctions.leagueTables", "database.startNew"})
        m_actions.value(QLatin1String(name))->setEnabled(canStartNew);
    for (const char *name : {"file.duplicateSalon", "salon.duplicate", "salon.delete"})
        m_actions.value(QLatin1String(name))->setEnabled(Rules::canActOnSelectedSalon(navigation));
    for (const char *name : {"image.rename", "image.delete"})
        m_actions.value(QLatin1String(name))->setEnabled(Rules::canActOnSelectedImage(navigation));

    // All section items share one enabling rule; each gets its own check mark.
    for (AppSection section : allCases<AppSection>()) {
        QAction *item = m_actions.value(QStringLiteral("view.") + rawValue(section).toLower());
        item->setEnabled(Rules::canSelectSection(navigation));
        item->setChecked(Rules::isSectionChecked(navigation, section));
    }
    for (AppDistinctionSection federation : allCases<AppDistinctionSection>()) {
        QAction *item = m_actions.value(QStringLiteral("distinctions.") + rawValue(federation).toLower());
        item->setEnabled(Rules::canOpenDistinction(navigation));
        item->setChecked(Rules::isDistinctionChecked(navigation, federation));
    }
    // These two items take their enabling from canStartNewItem above and their check mark from
    // their own workspace.
    m_actions.value(QStringLiteral("distinctions.progress"))
        ->setChecked(Rules::isDistinctionsWorkspaceChecked(navigation, AppDistinctionsWorkspace::progress));
    m_actions.value(QStringLiteral("distinctions.leagueTables"))
        ->setChecked(
            Rules::isDistinctionsWorkspaceChecked(navigation, AppDistinctionsWorkspace::leagueTables));
}
