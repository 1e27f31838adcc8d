#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include "platform/SceneStorage.h"
#include "platform/SymbolIcons.h"
#include "platform/WindowRegistry.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(WindowRegistry, OpensOneWindowPerIdentifierAndBuildsAnewAfterClose)
{
    WindowRegistry registry;
    int built = 0;
    registry.registerWindow(u"quick-start"_s, [&built] {
        ++built;
        return new QWidget;
    });
    QSignalSpy opened(&registry, &WindowRegistry::windowOpened);
    QWidget *first = registry.openWindow(u"quick-start"_s);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(registry.openWindow(u"quick-start"_s), first);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(opened.count(), 1);

    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(registry.openedWindow(u"quick-start"_s));
    EXPECT_TRUE(registry.openWindow(u"quick-start"_s));
    EXPECT_EQ(built, 2);

    EXPECT_FALSE(registry.openWindow(u"unknown"_s));
}

TEST(WindowRegistry, EscapeAndCtrlWCloseAWindowAndAFixedOneCannotBeMaximised)
{
    WindowRegistry registry;
    registry.registerWindow(u"settings"_s, [] {
        auto *window = new QWidget;
        window->setFixedSize(660, 470);
        return window;
    });
    registry.registerWindow(u"velorine-help"_s, [] { return new QWidget; });

    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
        for (const QString &identifier : {u"settings"_s, u"velorine-help"_s}) {
            QWidget *window = registry.openWindow(identifier);
            ASSERT_TRUE(window);
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            QTest::keySequence(window, keys);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(registry.openedWindow(identifier)) << identifier.toStdString() << " "
                                                           << keys.toString().toStdString();
        }
    }

    QWidget *fixed = registry.openWindow(u"settings"_s);
    QWidget *resizable = registry.openWindow(u"velorine-help"_s);
    EXPECT_FALSE(fixed->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(fixed->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(resizable->windowFlags().testFlag(Qt::CustomizeWindowHint));
}

TEST(SceneStorage, KeepsValuesPerSceneAndRemovesAbsentOptionals)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"scenes.ini"_s);
    {
        SceneStorage main(u"main"_s, file);
        main.setString(u"distinctions.workspace"_s, u"League Tables"_s);
        main.setOptionalString(u"distinctions.league.selectedImageID"_s, u"I1"_s);
        main.setOptionalString(u"distinctions.league.selectedImageID"_s, std::nullopt);
        main.setOptionalString(u"distinctions.psa.selectedImageID"_s, QString());
    }
    SceneStorage main(u"main"_s, file);
    EXPECT_EQ(main.string(u"distinctions.workspace"_s, u"Progress"_s), u"League Tables"_s);
    EXPECT_FALSE(main.optionalString(u"distinctions.league.selectedImageID"_s));
    // An empty text is a value, not an absence.
    EXPECT_EQ(main.optionalString(u"distinctions.psa.selectedImageID"_s), QString());
    SceneStorage other(u"other"_s, file);
    EXPECT_EQ(other.string(u"distinctions.workspace"_s, u"Progress"_s), u"Progress"_s);
}

TEST(SymbolIcons, EveryNamedSymbolIsBundledAndDraws)
{
    for (const QString &name :
         {u"book"_s, u"square.and.arrow.down"_s, u"arrow.right.circle"_s, u"chevron.right"_s, u"checkmark"_s,
          u"cup.and.saucer"_s, u"cup.and.saucer.fill"_s, u"externaldrive.badge.minus"_s, u"photo"_s}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(SymbolIcons::exists(name));
        const QImage image = SymbolIcons::pixmap(name, QSize(24, 24), Qt::red).toImage();
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y) {
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0 && qRed(image.pixel(x, y)) > 0;
        }
        EXPECT_TRUE(painted);
    }
    EXPECT_FALSE(SymbolIcons::exists(u"no.such.symbol"_s));
}

TEST(SymbolIcons, ATranslucentSymbolHasOneOpacityWhereItsShapesOverlap)
{
    // The triangle's white mark lies over its fill: at half opacity, no pixel is more opaque than
    // half, as it would be if each shape were made translucent on its own.
    QColor halfRed(Qt::red);
    halfRed.setAlphaF(0.5);
    const QImage image =
        SymbolIcons::pixmap(u"exclamationmark.triangle.fill"_s, QSize(24, 24), halfRed, 2.0).toImage();
    int mostOpaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mostOpaque = std::max(mostOpaque, qAlpha(image.pixel(x, y)));
    EXPECT_GE(mostOpaque, 120);
    EXPECT_LE(mostOpaque, 129);
}

} // namespace
