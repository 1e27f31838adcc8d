/*
 * Exercises window management helpers. A registry builds each identified window from its
 * registered factory once and builds it again after the window is deleted, and it handles Escape
 * and Ctrl+W. A per-scene settings store writes to one file, and bundled symbol icons are drawn
 * and cached. After a close, the window tests flush posted DeferredDelete events so the registry
 * no longer reports the window before the next check. The storage tests write through one
 * SceneStorage and then read through a new one on the same file, to see what reached disk.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QFile>
#include <QTest>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include "dates/DateField.h"
#include "platform/SceneStorage.h"
#include "platform/SearchFieldEscape.h"
#include "platform/SymbolIcons.h"
#include "platform/WindowRegistry.h"
#include "support/TestSupport.h"
#include "ui/KeyboardSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(WindowRegistry, OpensOneWindowPerIdentifierAndBuildsAnewAfterClose)
{
    WindowRegistry registry;
    // Counts factory calls, so a reused window (count stays 1) can be told from a rebuilt one
    // (count 2).
    int built = 0;
    registry.registerWindow(u"quick-start"_s, [&built] {
        ++built;
        return new QWidget;
    });
    // The spy exists before the first open, so it sees every emission; the second open of the same
    // identifier must not emit again.
    QSignalSpy opened(&registry, &WindowRegistry::windowOpened);
    QWidget *first = registry.openWindow(u"quick-start"_s);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    // A second open returns the same pointer without calling the factory.
    EXPECT_EQ(registry.openWindow(u"quick-start"_s), first);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(opened.count(), 1);

    first->close();
    // Closing alone is not checked; the window drops out of the registry once posted deferred
    // deletions are delivered, so they are flushed first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(registry.openedWindow(u"quick-start"_s));
    EXPECT_TRUE(registry.openWindow(u"quick-start"_s));
    EXPECT_EQ(built, 2);

    // An identifier with no registered factory gives null, not a window.
    EXPECT_FALSE(registry.openWindow(u"unknown"_s));
}

TEST(WindowRegistry, EscapeAndCtrlWCloseAWindowAndAFixedOneCannotBeMaximised)
{
    WindowRegistry registry;
    registry.registerWindow(u"settings"_s, [] {
        auto *window = new QWidget;
        // The fixed size is what the test later ties to the missing maximise button.
        window->setFixedSize(660, 470);
        return window;
    });
    registry.registerWindow(u"velorine-help"_s, [] { return new QWidget; });

    // Both shortcuts on both windows make four open-and-close rounds; each round builds a new
    // window because the previous one was deleted.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
        for (const QString &identifier : {u"settings"_s, u"velorine-help"_s}) {
            QWidget *window = registry.openWindow(identifier);
            ASSERT_TRUE(window);
            window->activateWindow();
            // Keys go to the active window, so the test waits for activation before sending them.
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            QTest::keySequence(window, keys);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(registry.openedWindow(identifier)) << identifier.toStdString() << " "
                                                           << keys.toString().toStdString();
        }
    }

    QWidget *fixed = registry.openWindow(u"settings"_s);
    QWidget *resizable = registry.openWindow(u"velorine-help"_s);
    // The fixed window keeps its close button but has no maximise hint; the resizable one keeps
    // the default frame, with no CustomizeWindowHint.
    EXPECT_FALSE(fixed->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(fixed->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(resizable->windowFlags().testFlag(Qt::CustomizeWindowHint));
}

// Escape closes the innermost thing first: an open picker list or calendar, then a search field's
// text; only an Escape that nothing inside takes closes the window.
TEST(WindowRegistry, EscapeClosesTheInnermostThingFirst)
{
    // pickerList and closedPicker both focus the combo box, and only pickerList opens its popup,
    // so the pair shows that a closed picker does not take Escape.
    enum class Inner { pickerList, calendar, searchText, closedPicker, textField, button };
    const struct {
        Inner inner;
        // Presses of Escape that leave the window open before one closes it.
        int kept;
    } cases[] = {
        {Inner::pickerList, 1}, {Inner::calendar, 1}, {Inner::searchText, 1},
        {Inner::closedPicker, 0}, {Inner::textField, 0}, {Inner::button, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.inner));
        WindowRegistry registry;
        QWidget *inner = nullptr;
        // The factory runs inside openWindow, so inner is set once openWindow returns; c is
        // captured by reference and stays valid for this pass of the loop.
        registry.registerWindow(u"settings"_s, [&c, &inner] {
            auto *window = new QWidget;
            auto *layout = new QVBoxLayout(window);
            auto *picker = new QComboBox;
            picker->addItems({u"One"_s, u"Two"_s});
            auto *date = new DateField;
            auto *search = new QLineEdit(u"heron"_s);
            // Only this field gets the search Escape handling; the plain text field below keeps
            // its text, and Escape there closes the window.
            SearchFieldEscape::install(search);
            auto *text = new QLineEdit(u"notes"_s);
            auto *button = new QPushButton(u"Done"_s);
            for (QWidget *widget : std::initializer_list<QWidget *>{picker, date, search, text, button})
                layout->addWidget(widget);
            switch (c.inner) {
            case Inner::pickerList:
            case Inner::closedPicker: inner = picker; break;
            case Inner::calendar: inner = date; break;
            case Inner::searchText: inner = search; break;
            case Inner::textField: inner = text; break;
            case Inner::button: inner = button; break;
            }
            return window;
        });
        QWidget *window = registry.openWindow(u"settings"_s);
        ASSERT_TRUE(window);
        // The window is activated before focus is set, because key presses are sent to the active
        // window.
        Keyboard::activate(window);
        inner->setFocus(Qt::TabFocusReason);
        if (c.inner == Inner::pickerList)
            static_cast<QComboBox *>(inner)->showPopup();
        if (c.inner == Inner::calendar)
            Keyboard::press(window, Qt::Key_Down, Qt::AltModifier);
        QCoreApplication::processEvents();
        // Exactly the open picker list and the calendar cases should have a popup showing before
        // any Escape.
        EXPECT_EQ(QApplication::activePopupWidget() != nullptr, c.inner == Inner::pickerList || c.inner == Inner::calendar);
        for (int press = 0; press < c.kept; ++press) {
            Keyboard::press(window, Qt::Key_Escape);
            QCoreApplication::processEvents();
            // Deletions are flushed so that, had Escape closed the window, openedWindow would
            // already report it gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(registry.openedWindow(u"settings"_s));
            EXPECT_FALSE(QApplication::activePopupWidget());
        }
        if (c.inner == Inner::searchText) {
            // In the search case, the one press that was kept must have emptied the search text
            // rather than closing the window.
            EXPECT_TRUE(static_cast<QLineEdit *>(inner)->text().isEmpty());
        }
        // With nothing inside left to take it, this Escape must close the window.
        Keyboard::press(window, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(registry.openedWindow(u"settings"_s));
    }
}

TEST(SceneStorage, KeepsValuesPerSceneAndRemovesAbsentOptionals)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"scenes.ini"_s);
    {
        // This storage is destroyed at the end of the block, so its values are written before the
        // second reader opens the same file.
        SceneStorage main(u"main"_s, file);
        main.setString(u"distinctions.workspace"_s, u"League Tables"_s);
        main.setOptionalString(u"distinctions.league.selectedImageID"_s, u"I1"_s);
        // Setting nullopt after a value removes the key, so the reload finds it absent.
        main.setOptionalString(u"distinctions.league.selectedImageID"_s, std::nullopt);
        // An empty QString is stored as a value, unlike nullopt.
        main.setOptionalString(u"distinctions.psa.selectedImageID"_s, QString());
    }
    SceneStorage main(u"main"_s, file);
    EXPECT_EQ(main.string(u"distinctions.workspace"_s, u"Progress"_s), u"League Tables"_s);
    EXPECT_FALSE(main.optionalString(u"distinctions.league.selectedImageID"_s));
    // An empty text is a value, not an absence.
    EXPECT_EQ(main.optionalString(u"distinctions.psa.selectedImageID"_s), QString());
    // Another scene name on the same file sees none of main's values and gets the default.
    SceneStorage other(u"other"_s, file);
    EXPECT_EQ(other.string(u"distinctions.workspace"_s, u"Progress"_s), u"Progress"_s);
}

// A value stored again unchanged leaves the file as it is (a comment written into it by hand
// survives); a changed value, or an optional removed, rewrites it.
TEST(SceneStorage, RewritesTheFileOnlyWhenAValueChanges)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"scenes.ini"_s);
    const QString workspace = u"distinctions.workspace"_s;
    const QString selected = u"distinctions.league.selectedImageID"_s;
    // Appends a comment after the baseline is written; a rewrite drops the line, which is how the
    // test detects one.
    const auto markFile = [&file] {
        QFile settings(file);
        ASSERT_TRUE(settings.open(QIODevice::Append | QIODevice::Text));
        settings.write("; written by hand\n");
    };
    const auto fileIsMarked = [&file] {
        QFile settings(file);
        return settings.open(QIODevice::ReadOnly) && settings.readAll().contains("; written by hand");
    };
    struct Case {
        const char *name;
        std::function<void(SceneStorage &)> store;
        bool rewrites;
    };
    // The first three store what is already there and must leave the file alone; the other four
    // change it, including an empty text where the key was absent, since empty counts as a value.
    const std::vector<Case> cases{
        {"the same text", [&](SceneStorage &s) { s.setString(workspace, u"League Tables"_s); }, false},
        {"the same optional text", [&](SceneStorage &s) { s.setOptionalString(selected, u"I1"_s); }, false},
        {"an absent key left absent", [&](SceneStorage &s) { s.setOptionalString(u"absent"_s, std::nullopt); }, false},
        {"another text", [&](SceneStorage &s) { s.setString(workspace, u"Progress"_s); }, true},
        {"another optional text", [&](SceneStorage &s) { s.setOptionalString(selected, u"I2"_s); }, true},
        {"an optional removed", [&](SceneStorage &s) { s.setOptionalString(selected, std::nullopt); }, true},
        {"an empty text where none was", [&](SceneStorage &s) { s.setOptionalString(u"absent"_s, QString()); }, true},
    };
    for (const Case &change : cases) {
        SCOPED_TRACE(change.name);
        // Each case starts from a new file holding only workspace = League Tables and selected =
        // I1.
        QFile::remove(file);
        {
            SceneStorage main(u"main"_s, file);
            main.setString(workspace, u"League Tables"_s);
            main.setOptionalString(selected, u"I1"_s);
        }
        markFile();
        SceneStorage main(u"main"_s, file);
        change.store(main);
        EXPECT_EQ(fileIsMarked(), !change.rewrites);
        // What was stored is what a new reader finds, written or not.
        SceneStorage fresh(u"main"_s, file);
        // The never-set key is compared too, so a skipped write must still leave the file agreeing
        // with what the writer holds.
        for (const QString &key : {workspace, selected, u"absent"_s})
            EXPECT_EQ(fresh.optionalString(key), main.optionalString(key)) << key.toStdString();
    }
}

TEST(SymbolIcons, EveryNamedSymbolIsBundledAndDraws)
{
    for (const QString &name :
         {u"book"_s, u"square.and.arrow.down"_s, u"arrow.right.circle"_s, u"chevron.right"_s, u"checkmark"_s,
          u"cup.and.saucer"_s, u"cup.and.saucer.fill"_s, u"externaldrive.badge.minus"_s, u"photo"_s}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(SymbolIcons::exists(name));
        // Red is drawn so that a painted pixel shows as a non-zero alpha with a non-zero red
        // channel.
        const QImage image = SymbolIcons::pixmap(name, QSize(24, 24), Qt::red).toImage();
        bool painted = false;
        // The scan stops at the first painted pixel.
        for (int y = 0; y < image.height() && !painted; ++y) {
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0 && qRed(image.pixel(x, y)) > 0;
        }
        EXPECT_TRUE(painted);
    }
    // A name with no bundled symbol reports absent.
    EXPECT_FALSE(SymbolIcons::exists(u"no.such.symbol"_s));
}

// A symbol is drawn once and then taken from the cache; the cache must tell apart every value that
// changes the drawing, so each variation below draws differently from the first symbol.
TEST(SymbolIcons, ASymbolAskedAgainIsTheSameDrawingAndEveryVariationIsDrawnAnew)
{
    const QString name = u"checkmark"_s;
    // Same name, size and ratio, with the colour given once as Qt::red and once as
    // QColor(Qt::red); equal cache keys show the second call returned the cached pixmap.
    const QPixmap first = SymbolIcons::pixmap(name, QSize(24, 24), Qt::red, 2.0);
    const QPixmap again = SymbolIcons::pixmap(name, QSize(24, 24), QColor(Qt::red), 2.0);
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
    EXPECT_EQ(again.toImage(), first.toImage());
    QColor halfRed(Qt::red);
    // The opacity variation differs from the first symbol only in alpha, so the cache must tell
    // alpha apart as well as the colour.
    halfRed.setAlphaF(0.5);
    struct Variation {
        const char *what;
        QPixmap pixmap;
    };
    const Variation variations[] = {
        {"another symbol", SymbolIcons::pixmap(u"photo"_s, QSize(24, 24), Qt::red, 2.0)},
        {"another colour", SymbolIcons::pixmap(name, QSize(24, 24), Qt::blue, 2.0)},
        {"another opacity", SymbolIcons::pixmap(name, QSize(24, 24), halfRed, 2.0)},
        {"another width", SymbolIcons::pixmap(name, QSize(20, 24), Qt::red, 2.0)},
        {"another height", SymbolIcons::pixmap(name, QSize(24, 20), Qt::red, 2.0)},
        {"another pixel ratio", SymbolIcons::pixmap(name, QSize(24, 24), Qt::red, 1.0)},
    };
    for (const Variation &variation : variations) {
        SCOPED_TRACE(variation.what);
        EXPECT_NE(variation.pixmap.toImage(), first.toImage());
    }
    // Index 5 is the ratio 1.0 variation; at that ratio the 24 by 24 logical size is also its
    // pixel size.
    EXPECT_EQ(variations[5].pixmap.devicePixelRatio(), 1.0);
    EXPECT_EQ(variations[5].pixmap.size(), QSize(24, 24));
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
    // Half of 255 is about 127.5; 120 to 129 allows for antialiasing but not for overlap, where
    // 0.5 + 0.5 × 0.5 = 0.75 would give about 191.
    EXPECT_GE(mostOpaque, 120);
    EXPECT_LE(mostOpaque, 129);
}

} // namespace
