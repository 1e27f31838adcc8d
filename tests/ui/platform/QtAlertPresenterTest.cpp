/*
 * Runs each case's alert through QtAlertPresenter::runModal and answers it from a zero-delay timer
 * that fires inside the modal loop. The timer records which button holds the focus and which is
 * the default, then presses Return. The index runModal returns must be the expected one, and both
 * recorded titles must equal ControlTitle::literal of that button's title. A second test checks
 * AlertRequest::defaultButtonIndex on its own.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/ControlTitle.h"
#include "platform/QtAlertPresenter.h"

using namespace Qt::StringLiterals;

namespace {

using Role = AlertButton::Role;

// Return on a freshly shown alert: which button holds the focus and which one the key chooses.
TEST(QtAlertPresenterTest, ReturnNeverChoosesTheDestructiveButtonOfAnAlertThatLeadsWithIt)
{
    struct Case {
        const char *name;
        QList<AlertButton> buttons;
        // The index in buttons that Return must choose. In every case it is the first button that
        // is not destructive. An empty list means a single OK button at index 0.
        int chosenByReturn;
    };
    const QList<Case> cases = {
        {"delete salon, destructive first",
         {{u"Delete Salon"_s, Role::destructive}, {u"Cancel"_s, Role::cancel}},
         1},
        {"delete entry, cancel first",
         {{u"Cancel"_s, Role::cancel}, {u"Delete Entry"_s, Role::destructive}},
         0},
        {"replace a file", {{u"Replace"_s, Role::destructive}, {u"Cancel"_s, Role::cancel}}, 1},
        {"save before quitting",
         {{u"Save"_s}, {u"Don't Save"_s, Role::destructive}, {u"Cancel"_s, Role::cancel}},
         0},
        {"destructive first, no cancel role", {{u"Discard"_s, Role::destructive}, {u"Keep"_s}}, 1},
        {"plain confirmation", {{u"Back Up & Import"_s}, {u"Cancel"_s, Role::cancel}}, 0},
        {"one OK", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QtAlertPresenter presenter;
        QString focused;
        QString defaultButton;
        // The timer is queued before runModal and fires only once the modal loop turns, so the box
        // is already the active modal widget. Making it the active window lets focusWidget report
        // the button the box focused.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QApplication::setActiveWindow(box);
            if (auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget()))
                focused = button->text();
            if (box->defaultButton())
                defaultButton = box->defaultButton()->text();
            // Return goes to the focused widget when there is one, otherwise to the box itself.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
        });
        const int chosen =
            presenter.runModal(AlertRequest{AlertStyle::warning, u"Title"_s, u"Message"_s, c.buttons});
        EXPECT_EQ(chosen, c.chosenByReturn);
        // An empty button list is shown as one button titled OK.
        const QString expected = c.buttons.isEmpty() ? u"OK"_s : c.buttons.at(c.chosenByReturn).title;
        // The expected title goes through ControlTitle::literal before it is compared with the
        // button's text.
        EXPECT_EQ(defaultButton, ControlTitle::literal(expected));
        EXPECT_EQ(focused, ControlTitle::literal(expected));
    }
}

// With only destructive buttons, no button qualifies, so defaultButtonIndex gives -1 and Return
// has no default to choose.
TEST(QtAlertPresenterTest, AnAlertOfOnlyDestructiveButtonsHasNoDefault)
{
    const AlertRequest request{AlertStyle::warning,
                               u"Title"_s,
                               u"Message"_s,
                               {{u"Delete"_s, Role::destructive}, {u"Delete All"_s, Role::destructive}}};
    EXPECT_EQ(request.defaultButtonIndex(), -1);
}

} // namespace
