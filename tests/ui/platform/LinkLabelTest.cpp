/*
 * Checks by keyboard alone that a LinkLabel escapes its title into an anchor, takes the focus once
 * on Tab and once on Shift+Tab between its neighbours, and emits linkActivated with its URL when
 * Return is pressed on it.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "platform/LinkLabel.h"
#include "ui/KeyboardSupport.h"

// Tab and Shift+Tab each stop once at a link and go on; Return on it opens it.
TEST(LinkLabelTest, TheKeyboardStopsAtTheLinkOnceEachWayAndOpensIt)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *support = new LinkLabel(QStringLiteral("support@example.org"), QUrl(QStringLiteral("mailto:support@example.org")));
    // The title holds angle brackets, so the text expected below shows them escaped as &lt; and
    // &gt; inside the anchor: the title is taken as plain text, not markup.
    auto *website = new LinkLabel(QStringLiteral("<example>"), QUrl(QStringLiteral("https://example.org")));
    auto *button = new QPushButton(QStringLiteral("Done"));
    for (QWidget *widget : {static_cast<QWidget *>(support), static_cast<QWidget *>(website), static_cast<QWidget *>(button)})
        layout->addWidget(widget);
    EXPECT_EQ(website->text(), QStringLiteral("<a href=\"https://example.org\">&lt;example&gt;</a>"));
    Keyboard::activate(&window);

    // Each direction starts from the button, the last widget, so three presses go once round the
    // layout; a link that took the focus twice would show up as a repeat in visited.
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "Tab" : "Shift+Tab");
        button->setFocus(Qt::OtherFocusReason);
        QList<QWidget *> visited;
        for (int press = 0; press < 3; ++press) {
            Keyboard::press(&window, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            visited.append(Keyboard::target(&window));
        }
        const QList<QWidget *> expected = forward ? QList<QWidget *>{support, website, button}
                                                  : QList<QWidget *>{website, support, button};
        EXPECT_EQ(visited, expected);
    }

    // With external opening off, Return launches nothing outside the test, and linkActivated is
    // the only effect left to count.
    website->setOpenExternalLinks(false);
    QSignalSpy opened(website, &QLabel::linkActivated);
    support->setFocus(Qt::OtherFocusReason);
    Keyboard::press(&window, Qt::Key_Tab);
    ASSERT_EQ(Keyboard::target(&window), website);
    // Exactly one signal must follow, and its first argument must be the website's URL, not its
    // title.
    Keyboard::press(&window, Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().first().toString(), QStringLiteral("https://example.org"));
}
