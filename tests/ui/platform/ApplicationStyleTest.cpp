#include <QComboBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "platform/ApplicationStyle.h"
#include "platform/ElidedText.h"
#include "platform/ElidingComboBox.h"

namespace {

QImage drawn(const QIcon &icon, int side)
{
    return icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The menu bar's overflow icons are read when first drawn, and are then the platform style's
// own; every other standard icon is the platform style's from the start.
TEST(ApplicationStyleTest, StandardIconsAreThoseOfThePlatformStyle)
{
    ApplicationStyle style;
    QStyle *platform = style.baseStyle();
    ASSERT_NE(platform, nullptr);
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DialogOkButton, QStyle::SP_ArrowDown}) {
        const QIcon ours = style.standardIcon(icon);
        const QIcon theirs = platform->standardIcon(icon);
        ASSERT_FALSE(ours.isNull()) << icon;
        for (const int side : {16, 32})
            EXPECT_EQ(drawn(ours, side), drawn(theirs, side)) << icon << " at " << side;
        EXPECT_EQ(ours.availableSizes(), theirs.availableSizes()) << icon;
    }
}

} // namespace

namespace {

// Every kind of pop-up button the windows make (plain, eliding, with icons, without a frame, with
// a tooltip of its own), given a value that fits and one too long for it: the value too long
// ends in "…" where it is drawn, and a resting pointer is told it whole, unless the button has a
// tooltip of its own; a value that fits is drawn whole and says nothing.
TEST(ApplicationStyleTest, APopUpButtonsValueTooLongForItEndsInAnEllipsisAndShowsWholeAsItsTooltip)
{
    ApplicationStyle style;
    QPixmap dot(12, 12);
    dot.fill(Qt::darkCyan);
    const struct {
        const char *kind;
        std::function<QComboBox *()> make;
        bool ownTip;
    } kinds[] = {
        {"plain", [] { return new QComboBox; }, false},
        {"eliding", [] { return new ElidingComboBox; }, false},
        {"with icons",
         [&dot] {
             auto *combo = new QComboBox;
             combo->setIconSize(QSize(12, 12));
             combo->setProperty("icon", QIcon(dot));
             return combo;
         },
         false},
        {"without a frame",
         [] {
             auto *combo = new QComboBox;
             combo->setFrame(false);
             return combo;
         },
         false},
        {"with a tooltip of its own",
         [] {
             auto *combo = new QComboBox;
             combo->setToolTip(QStringLiteral("The result the judges gave"));
             return combo;
         },
         true},
    };
    const QString whole = QStringLiteral("Acceptance");
    const QString tooLong = QStringLiteral("HM (Honourable Mention) of the Federation's Annual Exhibition");
    for (const auto &kind : kinds) {
        for (const QString &value : {whole, tooLong}) {
            SCOPED_TRACE(std::string(kind.kind) + ": " + value.toStdString());
            std::unique_ptr<QComboBox> combo(kind.make());
            combo->setStyle(&style);
            const QVariant icon = combo->property("icon");
            if (icon.isValid())
                combo->addItem(icon.value<QIcon>(), value);
            else
                combo->addItem(value);
            combo->setFixedWidth(comboBoxWidthFor(*combo, whole) + (icon.isValid() ? 20 : 0));
            combo->show();
            QCoreApplication::processEvents();

            QStringList drawnCut;
            ElidedText::setRecorder([&drawnCut](const ElidedText::Cut &cut) { drawnCut.append(cut.text); });
            combo->grab();
            ElidedText::setRecorder({});
            const bool cut = value == tooLong;
            EXPECT_EQ(drawnCut.contains(value), cut);
            EXPECT_EQ(comboBoxShownText(*combo).endsWith(QChar(0x2026)), cut);
            EXPECT_EQ(comboBoxShownText(*combo) == value, !cut);

            QToolTip::hideText();
            const QPoint middle = combo->rect().center();
            QHelpEvent help(QEvent::ToolTip, middle, combo->mapToGlobal(middle));
            QCoreApplication::sendEvent(combo.get(), &help);
            const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
            QToolTip::hideText();
            if (kind.ownTip)
                EXPECT_EQ(tip, combo->toolTip());
            else
                EXPECT_EQ(tip, cut ? value : QString());
        }
    }
}

} // namespace
