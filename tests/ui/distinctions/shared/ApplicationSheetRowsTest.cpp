/*
 * Tests two row builders used by the application sheets. preflightCheckSection stacks a title
 * label over one FIAPPreflightCheckRow per check. labelledValueRow pairs a fixed-width label with
 * a value label. The tests find the widgets by object name, so the names checkSectionTitle,
 * checkSymbol, checkMessage, checkDetail, rowLabel and rowValue are part of what they pin down.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "distinctions/shared/FIAPPreflightCheckRow.h"
#include "distinctions/shared/LabelledValueRow.h"

namespace {

// Collects the text of every descendant label with the given object name, and returns an empty
// list when none matches.
QStringList labelTexts(const QWidget *widget, const QString &objectName)
{
    QStringList texts;
    for (const QLabel *label : widget->findChildren<QLabel *>(objectName))
        texts << label->text();
    return texts;
}

TEST(ApplicationSheetRowsTest, ACheckSectionShowsItsTitleAndOneRowPerCheckInOrder)
{
    const QList<FIAPPreflightCheck> checks{
        FIAPPreflightCheck::make(QStringLiteral("Full name recorded"), FIAPPreflightCheckStatus::pass),
        FIAPPreflightCheck::make(QStringLiteral("Email missing"), FIAPPreflightCheckStatus::blocker),
        FIAPPreflightCheck::make(QStringLiteral("<b>Salons</b>"), FIAPPreflightCheckStatus::warning,
                                 QStringLiteral("Alder, Birch"))};
    // make gives each check its own id, and the rows are later matched back to their checks by
    // that id.
    EXPECT_NE(checks[0].id, checks[1].id);

    // The unique_ptr deletes the section and its child rows when the test ends.
    std::unique_ptr<QWidget> section(preflightCheckSection(QStringLiteral("Applicant details"), checks));
    EXPECT_EQ(labelTexts(section.get(), QStringLiteral("checkSectionTitle")), QStringList{QStringLiteral("Applicant details")});
    const QList<FIAPPreflightCheckRow *> rows = section->findChildren<FIAPPreflightCheckRow *>();
    ASSERT_EQ(rows.size(), 3);
    // Row i must carry the id of check i, so the rows keep the order of the list.
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->check().id, checks[i].id);

    // A pass gets the check mark, a warning and a blocker the triangle; texts are plain.
    const auto symbol = [](const FIAPPreflightCheckRow *row) {
        // The symbol is read from the label's symbolName property, not from its pixmap.
        return row->findChild<QLabel *>(QStringLiteral("checkSymbol"))->property("symbolName").toString();
    };
    EXPECT_EQ(symbol(rows[0]), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(symbol(rows[1]), QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_EQ(symbol(rows[2]), QStringLiteral("exclamationmark.triangle.fill"));
    // The markup in the message stays literal because the label uses plain text.
    const QLabel *message = rows[2]->findChild<QLabel *>(QStringLiteral("checkMessage"));
    EXPECT_EQ(message->text(), QStringLiteral("<b>Salons</b>"));
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_EQ(labelTexts(rows[2], QStringLiteral("checkDetail")), QStringList{QStringLiteral("Alder, Birch")});
    // A check made without a detail gets no checkDetail label at all.
    EXPECT_TRUE(labelTexts(rows[0], QStringLiteral("checkDetail")).isEmpty());
}

TEST(ApplicationSheetRowsTest, ALabelledRowShowsNotRecordedOnlyForABlankValueAndOtherwiseTheValueUntrimmed)
{
    // A null string and a whitespace-only string both count as blank. Any other value, including
    // inner spacing and tags, is shown exactly as given.
    const struct
    {
        QString value;
        QString shown;
    } cases[] = {{QString(), QStringLiteral("Not recorded")},
                 {QStringLiteral(" \n\t "), QStringLiteral("Not recorded")},
                 {QStringLiteral("  Jo  Ann "), QStringLiteral("  Jo  Ann ")},
                 {QStringLiteral("<i>x</i>"), QStringLiteral("<i>x</i>")}};
    for (const auto &c : cases) {
        std::unique_ptr<QWidget> row(labelledValueRow(QStringLiteral("Applicant"), c.value, 190));
        const QLabel *label = row->findChild<QLabel *>(QStringLiteral("rowLabel"));
        const QLabel *value = row->findChild<QLabel *>(QStringLiteral("rowValue"));
        EXPECT_EQ(label->text(), QStringLiteral("Applicant"));
        // 190 is both the width and the minimum width, so labels line up across rows.
        EXPECT_EQ(label->width(), 190);
        EXPECT_EQ(label->minimumWidth(), 190);
        EXPECT_EQ(value->text(), c.shown) << c.value.toStdString();
        EXPECT_EQ(value->textFormat(), Qt::PlainText);
    }
}

} // namespace
