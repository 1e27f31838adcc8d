#include "ui/app/EditSessionFixture.h"

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <functional>

#include "app/AboutView.h"
#include "images/MasterImageEditorView.h"
#include "import/FIAPPixorooImportCoordinator.h"
#include "import/VelorineCSVImportCoordinator.h"
#include "import/VelorineCSVImportPreviewView.h"
#include "ui/DialogKeys.h"
#include "ui/app/EveryWindow.h"

using namespace Qt::Literals::StringLiterals;
using namespace EditSessionFixture;

// Every dialog of an edit session, opened and changed as a user does: the button drawn as the
// default is the one its task names, Tab reaches every button, and Return in its first field does
// what that button says (stores the change), or nothing where no button is the default.

namespace {

struct DialogCase {
    const char *session;
    // The button drawn as the default; empty for none.
    QString drawnDefault;
};

const QList<DialogCase> dialogCases{
    {"entry editor", u"Save & Close"_s},
    {"Enter Results", QString()},
    {"image rename", u"Rename"_s},
    {"FIAP award details", u"Save"_s},
    {"PSA rating", u"Save PSA Rating"_s},
};

} // namespace

TEST(DialogKeysTest, ReturnDoesWhatTheDrawnDefaultSaysAndTabReachesEveryButton)
{
    for (const DialogCase &dialogCase : dialogCases) {
        SCOPED_TRACE(dialogCase.session);
        const QList<SessionCase> sessions = sessionCases();
        const auto session = std::find_if(sessions.begin(), sessions.end(), [&](const SessionCase &candidate) {
            return QLatin1String(candidate.name) == QLatin1String(dialogCase.session);
        });
        ASSERT_NE(session, sessions.end());
        EditingApplication v;
        session->open(v);
        settle();
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        QWidget *field = DialogKeys::firstField(dialog);
        ASSERT_TRUE(field);
        EXPECT_EQ(DialogKeys::drawnDefaults(dialog),
                  dialogCase.drawnDefault.isEmpty() ? QStringList() : QStringList{dialogCase.drawnDefault});
        DialogKeys::expectTabReachesEveryButton(dialog, field);
        const bool clicked = DialogKeys::expectReturnClicksTheDrawnDefault(dialog, field, dialogCase.drawnDefault);
        settle();
        if (clicked) {
            session->check(v, true);
        } else {
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(v.app.unsavedWork.hasUnsavedChanges());
        }
    }
}

// Every dialog the application opens, as the table of every window opens it: the button drawn as
// the default is the one named here (none where Return must start nothing), Tab reaches every
// button, and Return in its first field (in the dialog itself where it has none) clicks that button
// when it is enabled, and no other.
TEST(DialogKeysTest, EveryDialogsReturnClicksItsDrawnDefaultAndTabReachesEveryButton)
{
    const QHash<QString, QString> drawnDefaults{
        {u"Welcome"_s, QString()},
        {u"WelcomeWithImportChoices"_s, QString()},
        {u"EntryEditor"_s, u"Save & Close"_s},
        {u"EnterResults"_s, QString()},
        {u"RenameImage"_s, u"Rename"_s},
        {u"FIAPAwardDetails"_s, u"Save"_s},
        {u"PSAReview"_s, u"Save PSA Rating"_s},
        {u"GPUReview"_s, u"Generate GPU Crown Workbook…"_s},
        {u"BPEReview"_s, u"Generate PDF…"_s},
        {u"FIAPPreflight"_s, u"Continue to Select Photographs…"_s},
        {u"FIAPPhotographSelection"_s, u"Continue"_s},
        {u"FIAPEvidenceReview"_s, u"Continue"_s},
        {u"CSVRowResolver"_s, u"Done"_s},
    };
    QStringList dialogsSeen;
    for (const EveryWindow::WindowCase &windowCase : EveryWindow::windowCases()) {
        SCOPED_TRACE(windowCase.name);
        auto v = std::make_unique<EditingApplication>();
        QWidget *window = windowCase.open(*v);
        settle();
        ASSERT_TRUE(window);
        if (auto *dialog = qobject_cast<QDialog *>(window)) {
            const QString name = QString::fromLatin1(windowCase.name);
            dialogsSeen.append(name);
            ASSERT_TRUE(drawnDefaults.contains(name)) << "a dialog the table does not know";
            const QString drawn = drawnDefaults.value(name);
            EXPECT_EQ(DialogKeys::drawnDefaults(dialog), drawn.isEmpty() ? QStringList() : QStringList{drawn});
            QWidget *field = DialogKeys::firstField(dialog);
            DialogKeys::expectTabReachesEveryButton(dialog, field ? field : dialog);
            DialogKeys::expectReturnClicksTheDrawnDefault(dialog, field ? field : dialog, drawn);
            settle();
        }
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *open = qobject_cast<QDialog *>(top); open && open->isVisible())
                open->done(QDialog::Rejected);
        }
        for (QWidget *review : VelorineCSVImportCoordinator::openPreviewWindows())
            delete review;
        for (const QPointer<QWidget> &review : FIAPPixorooImportCoordinator::openPreviewWindows())
            delete review.data();
        v.reset();
        settle();
    }
    QStringList known = drawnDefaults.keys();
    known.sort();
    dialogsSeen.sort();
    EXPECT_EQ(dialogsSeen, known) << "every dialog of the table was opened";
}

// The windows that are no dialog but draw a button as their default, and the new image's editor in
// the main window: the same keys as a dialog's. Return in the first field (in the window itself
// where it has none) clicks the button drawn as the default and no other; Tab reaches every
// button; a button that has the focus takes Return itself, so that Return on Cancel never creates.
TEST(DialogKeysTest, PlainWindowsThatDrawADefaultButtonGiveItReturn)
{
    struct PlainCase {
        const char *name;
        // The area whose keys are checked, opened over the main window.
        std::function<QWidget *(EditingApplication &)> open;
        QString drawnDefault;
        // What the click of the default stored, checked afterwards; none to check.
        std::function<void(EditingApplication &)> check;
    };
    const QList<PlainCase> cases{
        {"About, without a contribution page",
         [](EditingApplication &v) -> QWidget * {
             QWidget *window = v.app.windows.openWindow(WindowIdentifiers::about);
             return window ? window->findChild<AboutView *>() : nullptr;
         },
         QString(), {}},
        {"About with a contribution page",
         [](EditingApplication &) -> QWidget * {
             auto *about = new AboutView(u"help@velorine.example"_s, u"https://velorine.example"_s,
                                         u"https://velorine.example/contribute"_s);
             about->setAttribute(Qt::WA_DeleteOnClose);
             about->show();
             // The page is not opened in the test: the button's own connection goes, the click stays.
             for (QPushButton *button : about->findChildren<QPushButton *>())
                 QObject::disconnect(button, nullptr, about, nullptr);
             return about;
         },
         u"Support Velorine — £15"_s, {}},
        {"workbook import preview",
         [](EditingApplication &v) -> QWidget * {
             for (const EveryWindow::WindowCase &windowCase : EveryWindow::windowCases()) {
                 if (QLatin1String(windowCase.name) == QLatin1String("WorkbookImportReview"))
                     return windowCase.open(v);
             }
             return nullptr;
         },
         u"Import Ready Records…"_s, {}},
        {"new master image",
         [](EditingApplication &v) -> QWidget * {
             const QList<SessionCase> sessions = sessionCases();
             for (const SessionCase &session : sessions) {
                 if (QLatin1String(session.name) == QLatin1String("new master image"))
                     session.open(v);
             }
             return v.images()->editor();
         },
         u"Create Image"_s,
         [](EditingApplication &v) {
             ModelContext &stored = v.reopen();
             EXPECT_TRUE(EditingApplication::imageTitled(stored, u"heron"_s));
         }},
    };
    for (const PlainCase &plainCase : cases) {
        SCOPED_TRACE(plainCase.name);
        auto v = std::make_unique<EditingApplication>();
        QWidget *area = plainCase.open(*v);
        settle();
        ASSERT_TRUE(area);
        EXPECT_EQ(DialogKeys::drawnDefaults(area),
                  plainCase.drawnDefault.isEmpty() ? QStringList() : QStringList{plainCase.drawnDefault});
        QWidget *field = DialogKeys::firstField(area);
        DialogKeys::expectTabReachesEveryButton(area, field ? field : area);
        const bool clicked =
            DialogKeys::expectReturnClicksTheDrawnDefault(area, field ? field : area, plainCase.drawnDefault);
        settle();
        if (clicked && plainCase.check)
            plainCase.check(*v);
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<AboutView *>(top))
                top->close();
        }
        for (const QPointer<QWidget> &review : FIAPPixorooImportCoordinator::openPreviewWindows())
            delete review.data();
        v.reset();
        settle();
    }
}

// In a window that is no dialog, Return on a button that has the focus clicks that button, as in
// a dialog, not the one drawn as the default: Cancel in the new image's editor drops the image.
TEST(DialogKeysTest, ReturnOnAFocusedButtonOfAPlainWindowClicksThatButton)
{
    EditingApplication v;
    for (const SessionCase &session : sessionCases()) {
        if (QLatin1String(session.name) == QLatin1String("new master image"))
            session.open(v);
    }
    settle();
    MasterImageEditorView *editor = v.images()->editor();
    ASSERT_TRUE(editor);
    QSignalSpy create(editor->createButton(), &QAbstractButton::clicked);
    QSignalSpy cancel(editor->cancelButton(), &QAbstractButton::clicked);
    editor->cancelButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(editor->cancelButton(), Qt::Key_Return);
    settle();
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_EQ(create.count(), 0);
    EXPECT_FALSE(v.images()->editor() && v.images()->editor()->isVisible());
    EXPECT_FALSE(EditingApplication::imageTitled(v.reopen(), u"heron"_s));
}
