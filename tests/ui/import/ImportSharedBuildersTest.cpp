/*
 * Tests check the builders the import windows share. The summary section shows positional counts
 * and updates them in place. Each state badge has a bundled symbol and room for its label. Pickers
 * map their rows back to enum values, or to nullopt when nothing is selected. Control titles
 * double their ampersands. The Qt alert presenter shows its strings as plain text.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "import/ImportStateBadge.h"
#include "import/ImportSummarySection.h"
#include "import/PickerOption.h"
#include "platform/ControlTitle.h"
#include "platform/QtAlertPresenter.h"
#include "platform/SymbolIcons.h"

using namespace Qt::Literals::StringLiterals;

TEST(ImportSharedBuildersTest, SummarySectionShowsAndUpdatesEveryCount)
{
    // Counts are positional: the first, 10, is "Rows read", the eighth, 8, is "Duplicate entries",
    // and the last, 9, is "Needs review".
    std::unique_ptr<ImportSummarySection> section(summarySection({10, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(section->countLabel(u"Rows read"_s)->text(), u"10"_s);
    EXPECT_EQ(section->countLabel(u"Needs review"_s)->text(), u"9"_s);
    EXPECT_EQ(section->countLabel(u"Duplicate entries"_s)->text(), u"8"_s);
    // Only the seventh and last values change. "New entries" goes from 7 to 8 and "Needs review"
    // to 12345, which shows the labels are updated in place.
    section->setCounts({10, 2, 3, 4, 5, 6, 8, 8, 12345});
    EXPECT_EQ(section->countLabel(u"New entries"_s)->text(), u"8"_s);
    EXPECT_EQ(section->countLabel(u"Needs review"_s)->text(), u"12345"_s);
}

TEST(ImportSharedBuildersTest, EveryBadgeHasABundledSymbolAndRoomForItsLabel)
{
    // Badge indexes 0 to 4 match the five symbol names checked below. A width greater than the
    // height leaves room for the label beside the symbol.
    for (int index = 0; index < 5; ++index) {
        std::unique_ptr<ImportStateBadge> badge(importStateBadge(index));
        EXPECT_GT(badge->sizeHint().width(), badge->sizeHint().height()) << index;
    }
    for (const char *name : {"checkmark.circle", "link.circle", "plus.circle", "nosign", "exclamationmark.triangle"})
        EXPECT_TRUE(SymbolIcons::exists(QString::fromLatin1(name))) << name;
}

TEST(ImportSharedBuildersTest, PickerRowsShowRawValuesAndMapBackToTheirValues)
{
    QComboBox picker;
    for (EntryStatus status : resultPickerOrder())
        entryStatusPickerOption(&picker, status);
    // One row for each status in resultPickerOrder, 15 in all. Row 10 maps back to trophy.
    ASSERT_EQ(picker.count(), 15);
    EXPECT_EQ(picker.itemText(1), u"Acceptance"_s);
    EXPECT_EQ(pickerValue<EntryStatus>(&picker, 10), EntryStatus::trophy);
    // Index -1, meaning no row, maps to no value instead of failing.
    EXPECT_EQ(pickerValue<EntryStatus>(&picker, -1), std::nullopt);
    selectPickerValue(&picker, std::optional(EntryStatus::honourableMention));
    EXPECT_EQ(picker.currentText(), u"HM (Honourable Mention)"_s);
    // Selecting no value clears the selection, so currentIndex becomes -1.
    selectPickerValue<EntryStatus>(&picker, std::nullopt);
    EXPECT_EQ(picker.currentIndex(), -1);

    QComboBox classes;
    // A custom label function changes only the shown text; the row still maps back to openMono.
    pickerOption(&classes, EntryClass::openMono, [](EntryClass value) { return rawValue(value).toUpper(); });
    EXPECT_EQ(classes.itemText(0), u"OPEN MONO"_s);
    EXPECT_EQ(pickerValue<EntryClass>(&classes, 0), EntryClass::openMono);
}

TEST(ImportSharedBuildersTest, ControlTitlesKeepTheirAmpersands)
{
    // Qt reads a single & in a button title as a mnemonic marker, so it is doubled to show a
    // literal ampersand.
    EXPECT_EQ(ControlTitle::literal(u"Back Up & Import"_s), u"Back Up && Import"_s);
    EXPECT_EQ(ControlTitle::literal(u"Close"_s), u"Close"_s);
}

TEST(ImportSharedBuildersTest, AlertsShowTextAsPlainTextAndButtonAmpersandsAsThemselves)
{
    QtAlertPresenter presenter;
    QStringList buttonTexts;
    QList<Qt::TextFormat> formats;
    QStringList labelTexts;
    // The zero-delay timer fires inside runModal's modal loop. It inspects the open message box,
    // records its labels and buttons, then clicks Cancel to end the loop.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue;
            formats.append(label->textFormat());
            labelTexts.append(label->text());
        }
        QPushButton *cancel = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            buttonTexts.append(button->text());
            if (button->text() == u"Cancel"_s)
                cancel = qobject_cast<QPushButton *>(button);
        }
        ASSERT_NE(cancel, nullptr);
        cancel->click();
    });
    const int chosen = presenter.runModal(AlertRequest{AlertStyle::warning, u"<b>Title</b>"_s,
                                                       u"Path <i>x</i> & more"_s,
                                                       {AlertButton{u"Back Up & Import"_s}, AlertButton{u"Cancel"_s}}});
    // Cancel is the second button passed in, so the presenter returns 1.
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(buttonTexts.contains(u"Back Up && Import"_s)) << buttonTexts.join(u'|').toStdString();
    EXPECT_TRUE(labelTexts.contains(u"<b>Title</b>"_s));
    EXPECT_TRUE(labelTexts.contains(u"Path <i>x</i> & more"_s));
    for (Qt::TextFormat format : formats)
        EXPECT_EQ(format, Qt::PlainText);
}
