// Every window Velorine places itself (the import previews) is placed by its frame: shown on the
// test screen, its title bar and borders lie inside the available area.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

#include "import/FIAPPixorooImportPreviewView.h"
#include "import/VelorineCSVImportCoordinator.h"
#include "import/VelorineCSVImportPreviewView.h"
#include "platform/ScriptedPresenters.h"
#include "store/ModelContainer.h"

// Every window Velorine places itself, placed and shown on the test screen: its frame lies inside
// the available area (its top-left at least, where the window is larger than the screen).
TEST(ImportWindowsPlacementTest, EveryPlacedWindowIsInsideTheScreenByItsFrame)
{
    QTemporaryDir folder;
    std::unique_ptr<ModelContainer> container =
        ModelContainer::open(folder.filePath(QStringLiteral("VelorineV2.store")), nullptr);
    ASSERT_TRUE(container);
    ScriptedAlertPresenter alerts;
    ScriptedFilePanelPresenter panels;
    struct Case {
        const char *name;
        std::function<QWidget *()> open;
    };
    const QList<Case> cases = {
        {"CSV import preview",
         [&] {
             VelorineCSVImportCoordinator coordinator(*container, alerts, panels);
             return static_cast<QWidget *>(coordinator.presentPreview(CSVImportAnalysisResult{}));
         }},
        {"workbook import preview",
         [] {
             auto *window = new FIAPPixorooImportPreviewView(ImportAnalysisResult{}, [] {},
                                                             [](const ImportAnalysisResult &) { return false; });
             window->setAttribute(Qt::WA_DeleteOnClose);
             window->show();
             return static_cast<QWidget *>(window);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *window = c.open();
        ASSERT_TRUE(window);
        QCoreApplication::processEvents();
        const QRect available = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(available.contains(frame.topLeft()))
            << frame.x() << ", " << frame.y() << " in " << available.width() << " x " << available.height();
        if (frame.width() <= available.width()) {
            EXPECT_GE(frame.left(), available.left());
            EXPECT_LE(frame.right(), available.right());
        }
        if (frame.height() <= available.height()) {
            EXPECT_GE(frame.top(), available.top());
            EXPECT_LE(frame.bottom(), available.bottom());
        }
        window->close();
        QCoreApplication::processEvents();
    }
}
