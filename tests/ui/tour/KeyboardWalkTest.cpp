/*
 * Checks the keyboard-access walk. PointerHandlers::of() must report the mouse handlers a widget
 * has of the application's own, and KeyboardWalk::walk() must flag those that no reachable key
 * covers, date editors with several Tab stops, and menu bars lacking F10 or access letters. Each
 * walk test builds a small window and runs it through findingsOf(), which shows and activates it
 * so focus and visibility are settled. It then checks the text findings with has(), which matches
 * a problem name followed by two spaces and then a location, such as "#handler (click)".
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStringListModel>
#include <QVBoxLayout>

#include "KeyboardWalk.h"
#include "PointerHandlers.h"
#include "dates/DateField.h"
#include "platform/TourMarkers.h"

using TourMarkers::Pointer;

namespace {

// A widget of the application's own with each mouse handler, taking the focus by Tab or not.
class Clickable : public QWidget
{
public:
    // Qt::StrongFocus puts the widget in the Tab chain and lets a click focus it; Qt::NoFocus
    // keeps Tab from ever reaching it.
    explicit Clickable(bool focusable) { setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus); }
    int actions = 0;

protected:
    // Overriding the press handler is what makes this widget count as having a click handler.
    void mousePressEvent(QMouseEvent *) override { ++actions; }
};

class DoubleClickable : public QWidget
{
protected:
    // An empty override is enough for the widget to count as having a double-click handler.
    void mouseDoubleClickEvent(QMouseEvent *) override {}
};

class WithContextMenu : public QWidget
{
protected:
    // An empty override is enough for the widget to count as having a context-menu handler.
    void contextMenuEvent(QContextMenuEvent *) override {}
};

// A Qt widget used as it comes: its handlers are Qt's.
QStringList findingsOf(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    // One turn of the event loop lets the show and activation take effect before the walk runs.
    QCoreApplication::processEvents();
    QStringList lines;
    for (const KeyboardWalk::Finding &finding : KeyboardWalk::walk(window))
        lines.append(KeyboardWalk::describe(finding));
    window->hide();
    return lines;
}

bool has(const QStringList &findings, const QString &problem, const QString &where)
{
    return std::any_of(findings.cbegin(), findings.cend(), [&](const QString &line) {
        // A finding counts only if it starts with the problem name and two spaces; the location
        // may appear anywhere in the line after that.
        return line.startsWith(problem + QStringLiteral("  ")) && line.contains(where);
    });
}

} // namespace

// The class of mouse handlers: an override of each of Qt's handlers, an item view's connected
// signals, a custom context menu and a button only the mouse presses are found; Qt's own are not.
TEST(KeyboardWalkTest, TheWalkFindsEveryMouseHandlerOfTheApplicationsOwn)
{
    Clickable press(true);
    DoubleClickable doubleClick;
    WithContextMenu contextMenu;
    QWidget customMenu;
    customMenu.setContextMenuPolicy(Qt::CustomContextMenu);
    // The custom menu policy together with a slot on the request signal is what makes this plain
    // widget count as having a context-menu handler.
    QObject::connect(&customMenu, &QWidget::customContextMenuRequested, &customMenu, [] {});
    QListView clicked;
    QObject::connect(&clicked, &QListView::clicked, &clicked, [] {});
    QListView doubleClicked;
    QObject::connect(&doubleClicked, &QListView::doubleClicked, &doubleClicked, [] {});
    // A list widget with nothing connected reports no handler, while the one below counts once
    // itemDoubleClicked has a slot.
    QListWidget items;
    QListWidget itemsDoubleClicked;
    QObject::connect(&itemsDoubleClicked, &QListWidget::itemDoubleClicked, &itemsDoubleClicked, [] {});
    QPushButton mouseOnly;
    // A clicked slot on a button the keyboard can't focus counts as a click handler; the focusable
    // button below, with the same slot, reports none.
    mouseOnly.setFocusPolicy(Qt::NoFocus);
    QObject::connect(&mouseOnly, &QPushButton::clicked, &mouseOnly, [] {});
    QPushButton focusable;
    QObject::connect(&focusable, &QPushButton::clicked, &focusable, [] {});
    QPushButton plain;
    QListView plainList;
    QLineEdit field;
    DateField date;

    const struct {
        QWidget *widget;
        QList<Pointer> handled;
    } cases[] = {
        {&press, {Pointer::click}},
        {&doubleClick, {Pointer::doubleClick}},
        {&contextMenu, {Pointer::contextMenu}},
        {&customMenu, {Pointer::contextMenu}},
        {&clicked, {Pointer::click}},
        {&doubleClicked, {Pointer::doubleClick}},
        {&items, {}},
        {&itemsDoubleClicked, {Pointer::doubleClick}},
        {&mouseOnly, {Pointer::click}},
        {&focusable, {}},
        {&plain, {}},
        {&plainList, {}},
        {&field, {}},
        {&date, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PointerHandlers::of(c.widget), c.handled) << c.widget->metaObject()->className();
}

// A handler with no key, or with keys that a control the keyboard never reaches takes, fails the
// walk; declared keys on a control Tab reaches, or a shortcut of the window, pass it.
TEST(KeyboardWalkTest, AMouseHandlerWithNoKeyReachingItFailsTheWalk)
{
    // Where, if anywhere, the handler's key is declared in each case.
    enum class Declared { nothing, onItself, onAnUnreachableControl, onAReachedControl, asAShortcut, dragOnly };
    const struct {
        Declared declared;
        bool focusable;
        const char *problem;
    } cases[] = {
        {Declared::nothing, true, "no key"},
        {Declared::nothing, false, "no key"},
        {Declared::onItself, true, nullptr},
        {Declared::onItself, false, "key unreached"},
        {Declared::onAnUnreachableControl, false, "key unreached"},
        {Declared::onAReachedControl, false, nullptr},
        {Declared::asAShortcut, false, nullptr},
        {Declared::dragOnly, false, nullptr},
    };
    for (const auto &c : cases) {
        // Tags any failure with the case's enum number.
        SCOPED_TRACE(int(c.declared));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *first = new QLineEdit;
        auto *handler = new Clickable(c.focusable);
        handler->setObjectName(QStringLiteral("handler"));
        auto *rows = new QListView;
        auto *hidden = new QLineEdit;
        layout->addWidget(first);
        layout->addWidget(handler);
        layout->addWidget(rows);
        layout->addWidget(hidden);
        // The hidden field stays in the layout but takes no focus, so Tab never reaches it.
        hidden->setFocusPolicy(Qt::NoFocus);
        switch (c.declared) {
        case Declared::nothing: break;
        case Declared::onItself: TourMarkers::declareKeys(handler, Pointer::click, QKeySequence(Qt::Key_Space)); break;
        case Declared::onAnUnreachableControl:
            // A key declared on a control Tab never reaches fails as "key unreached", even though
            // the key itself exists.
            TourMarkers::declareKeys(handler, Pointer::click, QKeySequence(Qt::Key_Space), hidden);
            break;
        case Declared::onAReachedControl:
            // The list view takes Tab focus, so a Down key declared on it counts as reachable.
            TourMarkers::declareKeys(handler, Pointer::click, QKeySequence(Qt::Key_Down), rows);
            break;
        case Declared::asAShortcut: {
            // A window-wide F2 shortcut passes even though the key is declared on the unreachable
            // field; only the shortcut's presence on the window is needed.
            auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F2), &window);
            Q_UNUSED(shortcut);
            TourMarkers::declareKeys(handler, Pointer::click, QKeySequence(Qt::Key_F2), hidden);
            break;
        }
        // A drag-only mark means the handler needs no key at all.
        case Declared::dragOnly: TourMarkers::declareDragOnly(handler); break;
        }
        const QStringList findings = findingsOf(&window);
        // Cases with a problem look for it at the handler's click; the others need the whole
        // window to produce no findings.
        if (c.problem)
            EXPECT_TRUE(has(findings, QLatin1String(c.problem), QStringLiteral("#handler (click)")))
                << findings.join(u'\n').toStdString();
        else
            EXPECT_TRUE(findings.isEmpty()) << findings.join(u'\n').toStdString();
    }
}

// A date field is one Tab stop; Qt's own date edit stops at each of its sections.
TEST(KeyboardWalkTest, ADateFieldIsOneTabStopWhereQtsDateEditIsThree)
{
    for (const bool ours : {true, false}) {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLineEdit);
        QDateEdit *date = ours ? new DateField : new QDateEdit;
        // The same object name for both editors, so the location to look for is "#date" either
        // way.
        date->setObjectName(QStringLiteral("date"));
        layout->addWidget(date);
        layout->addWidget(new QLineEdit);
        const QStringList findings = findingsOf(&window);
        // Only Qt's own date editor gives the "several stops" finding.
        EXPECT_EQ(has(findings, QStringLiteral("several stops"), QStringLiteral("#date")), !ours)
            << findings.join(u'\n').toStdString();
    }
}

// The menu bar of a window opens with F10, and each title and item has an access letter of its own.
TEST(KeyboardWalkTest, AMenuBarWithoutF10OrAccessLettersFailsTheWalk)
{
    for (const bool complete : {true, false}) {
        QMainWindow window;
        window.setCentralWidget(new QLineEdit);
        // Titles and items get '&' access letters only in the complete case.
        QMenu *file = window.menuBar()->addMenu(complete ? QStringLiteral("&File") : QStringLiteral("File"));
        file->addAction(complete ? QStringLiteral("&Open") : QStringLiteral("Open"));
        file->addAction(complete ? QStringLiteral("&Quit") : QStringLiteral("Quit"));
        if (complete) {
            auto *key = new QShortcut(QKeySequence(Qt::Key_F10), &window);
            QObject::connect(key, &QShortcut::activated, &window,
                             [&window, file] { window.menuBar()->setActiveAction(file->menuAction()); });
        }
        const QStringList findings = findingsOf(&window);
        EXPECT_EQ(has(findings, QStringLiteral("no access letter"), QStringLiteral("File > Quit")), !complete)
            << findings.join(u'\n').toStdString();
        // "File" is also found inside "File > Quit", so in the incomplete case either finding
        // satisfies this check.
        EXPECT_EQ(has(findings, QStringLiteral("no access letter"), QStringLiteral("File")), !complete);
        EXPECT_EQ(has(findings, QStringLiteral("no menu key"), QStringLiteral("F10")), !complete);
    }
}
