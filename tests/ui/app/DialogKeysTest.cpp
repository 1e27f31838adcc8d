#include "ui/app/EditSessionFixture.h"

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QPushButton>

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
