// The application for the termination tests: Velorine as it starts, over the store of
// $XDG_DATA_HOME/Velorine, with typed text in one of the states a termination signal may find it
// in; it prints "ready" once the text is typed (and any alert is up), and the test then sends the
// signals.
//
//   velorine_termination_child clean          nothing typed
//   velorine_termination_child notes          the first salon's notes typed
//   velorine_termination_child alert          the notes typed, and an alert up in its own loop
//   velorine_termination_child question       the notes typed, and Quit's question about them up
//   velorine_termination_child confirmation   nothing typed, and Start New Database's confirmation up
//   velorine_termination_child panel          the notes typed, and Restore Database's file panel up
//   velorine_termination_child sheet          the first entry's score typed in the entry sheet
//   velorine_termination_child unstorable     the notes typed and the salon's name cleared
//   velorine_termination_child restore        nothing typed, and the alert of a restore not applied up
//                                             (the test stages a damaged one)

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "app/AppActions.h"
#include "app/MainWindow.h"
#include "app/VelorineApplication.h"
#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "platform/AlertPresenter.h"
#include "platform/UserDefaults.h"
#include "salons/SalonDetailView.h"
#include "salons/SalonDetailsForm.h"
#include "salons/SalonEntryEditorView.h"
#include "salons/SalonNameHeader.h"
#include "salons/SalonsView.h"
#include "workspaces/salons/SalonDetailState.h"

namespace {

void sayReady()
{
    std::printf("ready\n");
    std::fflush(stdout);
}

void type(QWidget *field, const QString &text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, text);
}

// Says "ready" once a dialog with a loop of its own (an alert, a question, a file panel) is shown,
// however long a busy machine takes to show it.
void sayReadyOnceADialogIsUp()
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        sayReady();
    });
    poll->start(20);
}

// Runs `then` once the Salons section shows its first salon.
void whenShown(VelorineApplication &velorine, const std::function<void(SalonDetailView &)> &then)
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [&velorine, then, poll] {
        auto *salons = velorine.mainWindow()->findChild<SalonsView *>();
        if (!salons || !salons->detailView() || !salons->detailView()->state().salon())
            return;
        poll->stop();
        poll->deleteLater();
        then(*salons->detailView());
    });
    poll->start(50);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s clean|notes|alert|question|confirmation|panel|sheet|unstorable|restore\n",
                     argv[0]);
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    UserDefaults::standard().setBoolean(QStringLiteral("velorine.showWelcomeAtStartup"), false);
    VelorineApplication velorine;
    if (!velorine.start())
        return velorine.exitCode();
    whenShown(velorine, [&velorine, mode](SalonDetailView &detail) {
        if (mode == QLatin1String("notes") || mode == QLatin1String("alert") || mode == QLatin1String("question") ||
            mode == QLatin1String("panel") || mode == QLatin1String("unstorable"))
            type(detail.form()->notesField(), QStringLiteral(" and the judges' remarks"));
        if (mode == QLatin1String("unstorable")) {
            detail.nameHeader()->beginEditingName();
            QLineEdit *name = detail.nameHeader()->nameField();
            name->setFocus();
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(name, Qt::Key_Backspace);
        }
        if (mode == QLatin1String("sheet")) {
            detail.state().selectEntry(detail.state().salon()->entries().constFirst()->id());
            detail.editSelectedEntry();
            auto *sheet = detail.findChild<SalonEntryEditorView *>();
            if (!sheet) {
                std::fprintf(stderr, "no entry sheet\n");
                QCoreApplication::exit(3);
                return;
            }
            QLineEdit *score = sheet->scoreField();
            score->setFocus();
            QTest::keyClick(score, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(score, QStringLiteral("18"));
        }
        // Ready once the alert or the panel is up, in its own loop.
        const auto readySoon = [] { sayReadyOnceADialogIsUp(); };
        if (mode == QLatin1String("restore")) {
            readySoon();
            return;
        }
        if (mode == QLatin1String("question")) {
            QTimer::singleShot(0, qApp, [&velorine, readySoon] {
                readySoon();
                AppActions::quit(velorine.services());
            });
            return;
        }
        const auto trigger = [&velorine, readySoon](const char *name) {
            auto *action = velorine.mainWindow()->findChild<QAction *>(QLatin1String(name));
            if (!action) {
                std::fprintf(stderr, "no action %s\n", name);
                QCoreApplication::exit(3);
                return;
            }
            readySoon();
            action->trigger();
        };
        if (mode == QLatin1String("confirmation")) {
            trigger("database.startNew");
            return;
        }
        if (mode == QLatin1String("panel")) {
            trigger("database.restore");
            return;
        }
        if (mode == QLatin1String("alert")) {
            QTimer::singleShot(0, qApp, [&velorine] {
                sayReadyOnceADialogIsUp();
                velorine.services().alerts->showInformationalAlert(QStringLiteral("Judging Has Begun"),
                                                                   QStringLiteral("The results follow."));
            });
            return;
        }
        sayReady();
    });
    return QApplication::exec();
}
