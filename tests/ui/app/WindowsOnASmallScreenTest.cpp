// Every window and sheet the application opens, on a screen smaller than the window's least size
// (the runs registered with VELORINE_TEST_SCREEN: 1400 x 900 with 12-point fonts, 1920 x 1080 at
// twice the scale, 1366 x 768 at one and a half times): the window fits the screen's available
// area, its content keeps its own least size and scrolls (opening at its left edge), and
// every control the keyboard reaches comes into view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "PixorooWorkbookGenerator.h"
#include "app/FirstRunWelcomeView.h"
#include "app/MainWindow.h"
#include "app/VelorineRootView.h"
#include "core/workspaces/distinctions/fiap/FIAPApplicationCareer.h"
#include "distinctions/fiap/FIAPApplicationWorkflow.h"
#include "distinctions/fiap/FIAPAwardDetailsEditor.h"
#include "distinctions/fiap/FIAPProgressCardView.h"
#include "distinctions/shared/PatronProgressHeader.h"
#include "distinctions/shell/DistinctionsView.h"
#include "distinctions/shell/ProgressColumn.h"
#include "documents/BPECrownApplicationPDFGenerator.h"
#include "engines/FIAPEngine.h"
#include "images/ImageLibraryView.h"
#include "images/RenameMasterImageView.h"
#include "import/FIAPPixorooImportCoordinator.h"
#include "import/VelorineCSVImportCoordinator.h"
#include "import/VelorineCSVImportPreviewView.h"
#include "platform/WindowFit.h"
#include "salons/SalonDetailView.h"
#include "salons/SalonEntryEditorView.h"
#include "salons/SalonResultsEditorView.h"
#include "ui/app/EditSessionFixture.h"
#include "ui/app/EveryWindow.h"
#include "workspaces/distinctions/fiap/FIAPApplicationStoredChoices.h"
#include "workspaces/distinctions/gpu/GPUCrownApplicationReviewSnapshot.h"
#include "workspaces/images/ImageLibraryController.h"

using namespace Qt::Literals::StringLiterals;
using EditSessionFixture::EditingApplication;
using EditSessionFixture::settle;

namespace {

// Where the keyboard focus shows: a text field's cursor, a list's current cell, or the whole control.
QPoint focusPoint(QWidget *widget)
{
    const QRect cursor = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return (cursor.isValid() && !cursor.isEmpty() ? cursor.intersected(widget->rect()) : widget->rect())
        .center();
}

// The part of the widget its ancestors leave in view, in its own coordinates.
QRect shownPart(const QWidget *widget)
{
    QRect shown = widget->rect();
    QPoint offset;
    for (const QWidget *step = widget; step && !step->isWindow(); step = step->parentWidget()) {
        offset += step->pos();
        shown &= step->parentWidget()->rect().translated(-offset);
    }
    return shown;
}

using EveryWindow::WindowCase;

class WindowsOnASmallScreen : public ::testing::TestWithParam<WindowCase>
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VELORINE_TEST_SCREEN"))
            GTEST_SKIP() << "runs on the screens the test registration gives in VELORINE_TEST_SCREEN";
        v = std::make_unique<EditingApplication>();
    }
    void TearDown() override
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
                dialog->done(QDialog::Rejected);
        }
        for (QWidget *window : VelorineCSVImportCoordinator::openPreviewWindows())
            delete window;
        for (const QPointer<QWidget> &window : FIAPPixorooImportCoordinator::openPreviewWindows())
            delete window.data();
        v.reset();
        settle();
    }

    // The controls the keyboard reaches from the window's focus with Tab, round its whole cycle,
    // whose focus stays out of view once Tab reached them.
    static QStringList outOfView(QWidget *window)
    {
        QApplication::setActiveWindow(window);
        window->activateWindow();
        settle();
        QWidget *start = window->focusWidget();
        if (!start) {
            QTest::keyClick(window, Qt::Key_Tab);
            start = window->focusWidget();
        }
        QStringList hidden;
        QWidget *focus = start;
        for (int step = 0; focus && step < 400; ++step) {
            if (!shownPart(focus).contains(focusPoint(focus)))
                hidden.append(QString::fromLatin1(focus->metaObject()->className()) + u'(' +
                              focus->objectName() + u')');
            QTest::keyClick(focus, Qt::Key_Tab);
            // A control that keeps Tab for itself lets Ctrl+Tab leave it.
            if (window->focusWidget() == focus)
                QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
            focus = window->focusWidget();
            if (focus == start)
                break;
        }
        hidden.removeDuplicates();
        return hidden;
    }

    std::unique_ptr<WindowFit> fit = std::make_unique<WindowFit>();
    std::unique_ptr<EditingApplication> v;
};

TEST_P(WindowsOnASmallScreen, TheWindowFitsTheScreenAndEveryControlComesIntoView)
{
    QWidget *window = GetParam().open(*v);
    ASSERT_TRUE(window);
    settle();
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(window->isWindow());
    const QRect available = window->screen()->availableGeometry();
    const QSize room = WindowFit::room(window);
    SCOPED_TRACE(QStringLiteral("screen %1 x %2, room %3 x %4")
                     .arg(available.width())
                     .arg(available.height())
                     .arg(room.width())
                     .arg(room.height())
                     .toStdString());
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << window->frameGeometry().width() << " x " << window->frameGeometry().height() << " at "
        << window->frameGeometry().x() << ", " << window->frameGeometry().y();
    EXPECT_LE(window->minimumWidth(), room.width());
    EXPECT_LE(window->minimumHeight(), room.height());

    // The content keeps the least size it needs, scrolling where the window is smaller.
    if (QScrollArea *area = WindowFit::contentArea(window)) {
        QWidget *content = area->widget();
        ASSERT_TRUE(content);
        QLayout *layout = content->layout();
        ASSERT_TRUE(layout);
        const QSize least = layout->totalMinimumSize();
        EXPECT_GE(content->width(), std::max(content->minimumWidth(), least.width()));
        EXPECT_GE(content->height(),
                  std::max(content->minimumHeight(),
                           layout->hasHeightForWidth() ? layout->totalMinimumHeightForWidth(content->width())
                                                       : least.height()));
        EXPECT_EQ(area->horizontalScrollBar()->maximum(),
                  std::max(0, content->width() - area->viewport()->width()));
        EXPECT_EQ(area->verticalScrollBar()->maximum(),
                  std::max(0, content->height() - area->viewport()->height()));
        // It opens at its left edge: the control that took the focus as it opened (a table wider
        // than the window) did not scroll the content sideways off its edge.
        EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
    }
    const QStringList hidden = outOfView(window);
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(u", "_s).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowsOnASmallScreen, ::testing::ValuesIn(EveryWindow::windowCases()),
                         [](const ::testing::TestParamInfo<WindowCase> &info) {
                             return std::string(info.param.name);
                         });

// The main window, the largest, is smaller than its least size on both screens: its content
// scrolls inside it rather than being squeezed.
TEST(WindowsOnASmallScreenMain, TheMainWindowsContentScrollsAtItsLeastSize)
{
    if (qEnvironmentVariableIsEmpty("VELORINE_TEST_SCREEN"))
        GTEST_SKIP() << "runs on the screens the test registration gives in VELORINE_TEST_SCREEN";
    WindowFit fit;
    EditingApplication v;
    QScrollArea *area = WindowFit::contentArea(v.window.get());
    ASSERT_TRUE(area);
    EXPECT_GE(area->widget()->width(), 1400);
    EXPECT_GT(area->horizontalScrollBar()->maximum() + area->verticalScrollBar()->maximum(), 0);
}

} // namespace
