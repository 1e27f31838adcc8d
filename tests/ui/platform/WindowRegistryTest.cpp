#include <gtest/gtest.h>

#include <QSignalSpy>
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

} // namespace
