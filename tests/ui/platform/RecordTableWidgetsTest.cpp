/*
 * Tests the record table widgets through rendering and events. A selected row draws an inset
 * accent fill and turns its cell text white. Clicks anywhere on a row reach its signals. The
 * header uses a semibold caption font in the secondary colour with fixed margins, and the table
 * frame takes its content's size. ElidedLabel cuts long text with an ellipsis and then offers the
 * full text as its tooltip.
 */
#include <QApplication>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "platform/ElidedLabel.h"
#include "platform/TextStyle.h"
#include "platform/VelorineRecordTable.h"
#include "platform/VelorineRecordTableHeader.h"
#include "platform/VelorineRecordTableRow.h"

namespace {

// The widget drawn alone on a transparent image, without any window background.
QImage render(QWidget &widget)
{
    // Without DrawWindowBackground among the flags, pixels the widget leaves unpainted keep alpha
    // 0.
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Each channel may be up to 39 away from the palette's highlight and alpha must exceed 180, so
// blended or antialiased accent still counts.
bool isAccent(const QColor &colour)
{
    const QColor accent = QApplication::palette().color(QPalette::Highlight);
    return std::abs(colour.red() - accent.red()) < 40 && std::abs(colour.blue() - accent.blue()) < 40 &&
           std::abs(colour.green() - accent.green()) < 40 && colour.alpha() > 180;
}

TEST(RecordTableRowTest, SelectionDrawsTheInsetAccentFillAndWhiteText)
{
    VelorineRecordTableRow row;
    auto *cell = new ElidedLabel(QStringLiteral("Salon of Light"));
    row.addCell(cell, 1);
    row.resize(300, 30);
    row.show();

    const QImage plain = render(row);
    EXPECT_FALSE(isAccent(plain.pixelColor(150, 15)));
    // Alpha 0 in the middle of the row shows that an unselected row paints nothing there.
    EXPECT_EQ(plain.pixelColor(150, 15).alpha(), 0) << "an unselected row draws no background";

    row.setSelected(true);
    const QImage selected = render(row);
    const auto at = [&](int x, int y) { return selected.pixelColor(x, y); };
    // selectionRect (4, 2, 292, 26) spans x 4 to 295 and y 2 to 27. So (150, 3) and (6, 15) fall
    // inside the fill, while (150, 0), (2, 15) and (297, 15) fall in the free margins.
    EXPECT_TRUE(isAccent(at(150, 3)));
    EXPECT_FALSE(isAccent(at(150, 0))) << "2 points free at the top";
    EXPECT_FALSE(isAccent(at(2, 15))) << "4 points free at the leading side";
    EXPECT_FALSE(isAccent(at(297, 15))) << "4 points free at the trailing side";
    EXPECT_TRUE(isAccent(at(6, 15))) << "inside the fill, beside the text";
    EXPECT_EQ(cell->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(row.selectionRect(), QRect(4, 2, 292, 26));
}

TEST(RecordTableRowTest, ClicksAnywhereOnTheRowReachIt)
{
    VelorineRecordTableRow row;
    auto *cell = new ElidedLabel(QStringLiteral("Cell"));
    row.addCell(cell, 1);
    row.resize(200, 28);
    row.show();
    QSignalSpy clicked(&row, &VelorineRecordTableRow::clicked);
    QSignalSpy doubleClicked(&row, &VelorineRecordTableRow::doubleClicked);
    // One click lands on the row near its corner and one on the cell's centre, so the label must
    // pass its click on to the row for the count to reach 2.
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(&row, Qt::LeftButton, {}, cell->geometry().center());
    EXPECT_EQ(clicked.count(), 2);
    // Only the doubleClicked count is checked after the double click; clicked is not checked
    // again.
    QTest::mouseDClick(&row, Qt::LeftButton, {}, cell->geometry().center());
    EXPECT_EQ(doubleClicked.count(), 1);
}

TEST(RecordTableHeaderTest, TitlesUseTheSemiboldCaptionInTheSecondaryColour)
{
    VelorineRecordTableHeader header;
    EXPECT_EQ(header.font().weight(), QFont::DemiBold);
    // The point size must equal that of the caption text style.
    EXPECT_EQ(header.font().pointSizeF(), TextStyles::font(TextStyle::caption).pointSizeF());
    EXPECT_EQ(header.palette().color(QPalette::WindowText),
              TextStyles::color(TextColor::secondary, QApplication::palette()));
    // The cells layout keeps 8 points on each side and 6 above and below.
    EXPECT_EQ(header.cells()->contentsMargins(), QMargins(8, 6, 8, 6));
}

TEST(RecordTableTest, FrameFollowsItsContent)
{
    auto *content = new QWidget;
    content->setFixedSize(240, 120);
    VelorineRecordTable table(content);
    table.show();
    table.adjustSize();
    // adjustSize gives the table exactly its content's size, with no frame or padding added, and
    // the content sits at the origin.
    EXPECT_EQ(table.size(), QSize(240, 120));
    EXPECT_EQ(content->geometry(), QRect(0, 0, 240, 120));
}

TEST(ElidedLabelTest, LongTextIsCutWithAnEllipsis)
{
    ElidedLabel label(QStringLiteral("A salon name far wider than its column can show"));
    label.resize(80, 20);
    // U+2026 is the horizontal ellipsis character.
    EXPECT_TRUE(label.elidedText().endsWith(QChar(0x2026)));
    // At 2000 wide the text fits, so elidedText returns it unchanged.
    label.resize(2000, 20);
    EXPECT_EQ(label.elidedText(), label.text());
}

} // namespace

// A cut cell shows its whole text as the tooltip; one that fits, or one given a tooltip of its
// own, keeps what it had.
TEST(ElidedLabelTest, ACutTextShowsInFullAsTheTooltip)
{
    // Width 60 cuts the text, so the tooltip shows the full text. Width 2000 fits, so there is no
    // tooltip. A tooltip of its own, Salon, is kept even when the text is cut.
    const QString text = QStringLiteral("Highland International Exhibition of Photography 2025");
    const struct {
        int width;
        QString ownTip;
        QString shown;
    } cases[] = {
        {60, QString(), text},
        {2000, QString(), QString()},
        {60, QStringLiteral("Salon"), QStringLiteral("Salon")},
    };
    for (const auto &c : cases) {
        ElidedLabel label(text);
        label.setToolTip(c.ownTip);
        label.resize(c.width, 20);
        label.show();
        // Hiding first keeps a tooltip left from the previous case from being counted.
        QToolTip::hideText();
        // A tooltip help event at (5, 5) is sent straight to the label, in place of hovering over
        // it.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), label.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&label, &help);
        SCOPED_TRACE(c.width);
        // When no tooltip is visible, the result counts as an empty string, which the width 2000
        // case expects.
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.shown);
        QToolTip::hideText();
    }
}
