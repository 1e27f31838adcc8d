#include "ui/app/EditSessionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <QAction>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "dates/DateField.h"
#include "salons/SalonNameHeader.h"

using namespace Qt::Literals::StringLiterals;
using namespace EditSessionFixture;

// A date being typed in the real main window when the window closes (QWidget::close(), and Alt+F4
// from the window manager) or the section switches (Ctrl+2, View > Images): the typing ends first,
// so the question about unsaved work sees the whole typed date, and what is stored is that date or
// the one stored before, never the typed day and month with the held year.

namespace {

enum class Ending { close, windowManagerClose, controlTwo, viewMenu };

const char *nameOf(Ending ending)
{
    switch (ending) {
    case Ending::close: return "QWidget::close()";
    case Ending::windowManagerClose: return "the window manager's close";
    case Ending::controlTwo: return "Ctrl+2";
    case Ending::viewMenu: return "View > Images";
    }
    return "";
}

const QDate storedBefore(2027, 10, 9);
const QDate typedDate(2028, 10, 9);

} // namespace

TEST(DateTypedAsTheWindowEnds, TheWholeTypedDateIsSettledWhenTheWindowClosesOrTheSectionSwitches)
{
    struct Case {
        Ending ending;
        // The answer to the question about unsaved work; none where nothing asks.
        std::optional<Answer> answer;
        QDate stored;
        // The window stays open, or the Salons section stays shown.
        bool stays;
    };
    const QList<Case> cases{
        {Ending::close, save, typedDate, false},
        {Ending::close, dontSave, storedBefore, false},
        {Ending::close, cancel, storedBefore, true},
        {Ending::windowManagerClose, save, typedDate, false},
        {Ending::windowManagerClose, dontSave, storedBefore, false},
        {Ending::windowManagerClose, cancel, storedBefore, true},
        // The key's command is offered to the field first, which ends the typing: the salon then
        // holds an unsaved change, which keeps the section (the View menu is disabled while a
        // salon is edited), as after Tab. Its Save stores the typed date.
        {Ending::controlTwo, std::nullopt, typedDate, true},
        {Ending::viewMenu, save, typedDate, false},
        {Ending::viewMenu, dontSave, storedBefore, false},
        {Ending::viewMenu, cancel, storedBefore, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << nameOf(c.ending) << ", answer " << (c.answer ? int(*c.answer) : -1));
        EditingApplication velorine(storedBefore);
        DateField *field = velorine.salonDetail()->form()->closingDateField();
        ASSERT_TRUE(field);
        field->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        settle();
        ASSERT_EQ(field->date(), storedBefore);
        ASSERT_FALSE(velorine.app.unsavedWork.hasUnsavedChanges());

        QList<QDate> seenWhileTyping;
        QObject::connect(field, &QDateEdit::dateChanged, field,
                         [&seenWhileTyping](QDate day) { seenWhileTyping.append(day); });
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, u"09/10/28"_s);
        EXPECT_TRUE(seenWhileTyping.isEmpty()) << "the owner saw a date while it was typed";
        EXPECT_FALSE(velorine.app.unsavedWork.hasUnsavedChanges());
        if (c.answer)
            velorine.app.alerts.answers = {int(*c.answer)};

        switch (c.ending) {
        case Ending::close: velorine.window->close(); break;
        case Ending::windowManagerClose:
            // As Alt+F4 does: the platform window's close delivers the close event of the window
            // system, which the widget handles as a spontaneous one.
            velorine.window->windowHandle()->close();
            break;
        case Ending::controlTwo: QTest::keyClick(field, Qt::Key_2, Qt::ControlModifier); break;
        case Ending::viewMenu: {
            auto *images = velorine.window->findChild<QAction *>(u"view.images"_s);
            ASSERT_TRUE(images);
            ASSERT_TRUE(images->isEnabled()) << "nothing is unsaved while the date is typed";
            images->trigger();
            break;
        }
        }
        settle();

        // Asked once, about the salon, whose closing date is the typed one.
        ASSERT_EQ(velorine.app.alerts.requests.size(), c.answer ? 1 : 0) << "the question saw the whole typed date";
        if (c.answer) {
            EXPECT_TRUE(velorine.app.alerts.requests[0].message.contains(u"“Harbour Salon”"_s))
                << velorine.app.alerts.requests[0].message.toStdString();
        }
        EXPECT_TRUE(std::all_of(seenWhileTyping.cbegin(), seenWhileTyping.cend(),
                                [](QDate day) { return day == typedDate || day == storedBefore; }))
            << "an in-between date reached the salon";
        const bool closing = c.ending == Ending::close || c.ending == Ending::windowManagerClose;
        if (closing) {
            EXPECT_EQ(velorine.window->isVisible(), c.stays);
        } else {
            EXPECT_EQ(velorine.app.navigation.selectedSection(), c.stays ? AppSection::salons : AppSection::images);
        }
        if (c.stays) {
            // Everything as it was: the typed date, held unsaved in the salon's form.
            EXPECT_EQ(field->date(), typedDate);
            EXPECT_TRUE(velorine.salonDetail()->nameHeader()->saveButton()->isVisible());
        }
        if (!c.answer) {
            velorine.salonDetail()->nameHeader()->saveButton()->click();
            settle();
        }
        ModelContext &stored = velorine.reopen();
        SalonModel *reopened = EditingApplication::salonNamed(stored, u"Harbour Salon"_s);
        ASSERT_TRUE(reopened);
        ASSERT_TRUE(reopened->closingDate());
        EXPECT_EQ(reopened->closingDate()->toLocalTime().date(), c.stored);
    }
}
