/*
 * Checks the settings window opened through the window registry: that one instance is created and
 * then reused, that its preview label follows saved store records, and that with a 12-point
 * application font no visible widget on any tab extends past the window's right edge. Each test
 * builds its own TestServices. The second test also opens a fresh ModelContainer in the test
 * folder and registers every window against services that point at it, so the preview reads that
 * store.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include "store/ModelContainer.h"
#include "settings/PhotographerSettings.h"
#include "settings/VelorineSettingsView.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(SettingsWindowOpening, OneWindowOpenedOrRaisedThroughTheRegistry)
{
    TestServices app;
    QWidget *first = app.windows.openWindow(WindowIdentifiers::settings);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(qobject_cast<VelorineSettingsView *>(first), nullptr);
    // The window opens at a fixed 660 by 470 size, and this width is what the last test requires
    // every child to fit inside.
    EXPECT_EQ(first->size(), QSize(660, 470));
    // A second open call returns the same pointer instead of creating another window.
    EXPECT_EQ(app.windows.openWindow(WindowIdentifiers::settings), first);
}

TEST(SettingsWindowOpening, LettersFollowSavedRecords)
{
    TestServices app;
    StoreError error;
    auto container = ModelContainer::open(app.folder.filePath(u"store.sqlite"_s), &error);
    ASSERT_TRUE(container) << error.description().toStdString();
    AppServices services = app.services();
    // The services must point at this container before registerAll, or the window would not
    // observe the inserts below.
    services.container = container.get();
    PhotographerSettings::fullName.write(app.defaults, u"Ana Kowalska"_s);

    WindowRegistry registry;
    AppWindows::registerAll(registry, services);
    QWidget *window = registry.openWindow(WindowIdentifiers::settings);
    auto *preview = window->findChild<QLabel *>(u"previewName"_s);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->text(), u"Ana Kowalska"_s);

    ModelContext &context = container->mainContext();
    auto salon = SalonModel::create({.id = u"S1"_s,
                                     .name = u"Bristol International"_s,
                                     .iaapTypeValue = u"International"_s,
                                     .hasGPUPatronage = true});
    context.insert(salon);
    // Inserts 100 entries into one salon, all with the same class and status.
    for (int i = 0; i < 100; ++i) {
        context.insert(EntryModel::create({.id = u"E%1"_s.arg(i),
                                           .entryClassValue = u"Open Colour"_s,
                                           .statusValue = u"FIAP Gold Medal"_s,
                                           .imageTypeValue = u"PI"_s,
                                           .entryDate = QDateTime::currentDateTimeUtc(),
                                           .salon = salon.get()}));
    }
    EXPECT_EQ(preview->text(), u"Ana Kowalska"_s); // unsaved changes are not records yet
    // save() returns an empty optional on success, and only after it does the preview text change.
    ASSERT_FALSE(context.save().has_value());
    EXPECT_EQ(preview->text(), u"Ana Kowalska GPU Crown2"_s);
    // Removing all records and saving again brings the preview back to the bare name.
    context.removeAll();
    ASSERT_FALSE(context.save().has_value());
    EXPECT_EQ(preview->text(), u"Ana Kowalska"_s);
}

} // namespace

TEST(SettingsWindowOpening, AtTwelvePointsEveryRowAndFooterFitsTheWindowsWidth)
{
    // The font is saved here and set back at the end so that later tests keep the default size;
    // the inner block ends TestServices before that happens.
    const QFont saved = QApplication::font();
    QFont large = saved;
    large.setPointSize(12);
    QApplication::setFont(large);
    {
        TestServices app;
        auto *settings = qobject_cast<VelorineSettingsView *>(app.windows.openWindow(WindowIdentifiers::settings));
        ASSERT_NE(settings, nullptr);
        for (int tab = 0; tab < settings->tabs()->count(); ++tab) {
            settings->tabs()->setCurrentIndex(tab);
            // Processing events lets the newly selected tab lay out before any widths are
            // measured.
            QCoreApplication::processEvents();
            QWidget *page = settings->tabs()->currentWidget();
            // What a horizontal scroll bar would be needed for, if the form were wider than its view.
            for (auto *scroll : page->findChildren<QScrollArea *>()) {
                if (!scroll->widget())
                    continue;
                EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width()) << "tab " << tab;
                EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            }
            for (QWidget *child : page->findChildren<QWidget *>()) {
                // Hidden widgets, zero-width widgets and scroll bars are skipped, since they take
                // up no visible width.
                if (!child->isVisibleTo(page) || child->width() == 0 || qobject_cast<QScrollBar *>(child))
                    continue;
                // Maps the child's top-right corner into window coordinates so it can be compared
                // with the window width.
                const QPoint right = child->mapTo(settings, QPoint(child->width(), 0));
                EXPECT_LE(right.x(), settings->width())
                    << "tab " << tab << ": " << child->metaObject()->className() << " "
                    << child->objectName().toStdString();
            }
        }
    }
    QApplication::setFont(saved);
}
