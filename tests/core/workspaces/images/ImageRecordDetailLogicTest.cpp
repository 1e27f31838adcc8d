/*
 * Tests the pieces behind an image's detail view without a controller: ImageRecordFigures counts
 * an image's entries by result and formats its rate and dates, ImageRecordHistory orders the
 * entries, ImageHistoryTable builds the history cells, column widths and the jump to a salon
 * entry, and ImageNotesSession keeps an editable copy of the notes. All data comes from an
 * ImagesTestStore, whose navigation and alert sink take the effects. One test changes the
 * process-wide default locale and restores it at the end.
 */
#include <gtest/gtest.h>

#include "ImagesTestStore.h"
#include "workspaces/images/ImageHistoryTable.h"
#include "workspaces/images/ImageNotesSession.h"
#include "workspaces/images/ImageRecordFigures.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class ImageRecordDetailLogicTest : public ::testing::Test
{
protected:
    ImagesTestStore store;
};

TEST_F(ImageRecordDetailLogicTest, FiguresCountResultsAndTheRate)
{
    // The dates passed to addEntry feed the first-entered and latest figures: the earliest is 9
    // Jan 2024, the latest 1 Jun 2025.
    ImageModel *image = store.addImage(QStringLiteral("Dunes"));
    SalonModel *salon = store.addSalon(QStringLiteral("Salon"), QDate(2025, 2, 1));
    store.addEntry(image, salon, QStringLiteral("Acceptance"), 24, QDate(2025, 3, 5));
    store.addEntry(image, salon, QStringLiteral("FIAP Gold Medal"), 27, QDate(2024, 1, 9));
    store.addEntry(image, salon, QStringLiteral("Rejected"), {}, QDate(2025, 6, 1));
    store.addEntry(image, salon, QStringLiteral("Pending"));
    // "Gold-ish" is counted with "Pending", so a status the figures do not recognise is neither
    // accepted nor an award.
    store.addEntry(image, salon, QStringLiteral("Gold-ish"));

    const ImageRecordFigures figures = ImageRecordFigures::of(image->entries());
    EXPECT_EQ(figures.entries, 5);
    EXPECT_EQ(figures.pending, 2);
    EXPECT_EQ(figures.accepted, 2);
    EXPECT_EQ(figures.rejected, 1);
    EXPECT_EQ(figures.awards, 1);
    // Pending entries are left out of the rate: 2 accepted out of 3 decided is 66.7%, with one
    // decimal.
    EXPECT_EQ(figures.acceptanceRateText(), u"66.7%"_s);
    EXPECT_EQ(ImageRecordFigures::entryDateText(figures.firstEntered), u"09 Jan 2024"_s);
    EXPECT_EQ(ImageRecordFigures::entryDateText(figures.latestEntry), u"01 Jun 2025"_s);
}

TEST_F(ImageRecordDetailLogicTest, FiguresOfEdgeCases)
{
    // With no entries every count is zero, the rate reads 0.0% rather than failing on a zero
    // divisor, and both dates show a dash.
    const ImageRecordFigures none = ImageRecordFigures::of({});
    EXPECT_EQ(none.entries + none.pending + none.accepted + none.rejected + none.awards, 0);
    EXPECT_EQ(none.fiap + none.psa + none.iaap + none.gpu + none.bpe + none.ukicpg, 0);
    EXPECT_EQ(none.acceptanceRateText(), u"0.0%"_s);
    EXPECT_EQ(ImageRecordFigures::entryDateText(none.firstEntered), u"—"_s);
    EXPECT_EQ(ImageRecordFigures::entryDateText(none.latestEntry), u"—"_s);

    ImageModel *image = store.addImage(QStringLiteral("Dunes"));
    SalonModel *salon = store.addSalon(QStringLiteral("Salon"), QDate(2025, 2, 1));
    store.addEntry(image, salon, QStringLiteral("Pending"));
    EXPECT_EQ(ImageRecordFigures::of(image->entries()).acceptanceRateText(), u"0.0%"_s);
    // A Diploma counts as accepted, so one accepted out of one decided gives 100.0%, the pending
    // entry still left out.
    store.addEntry(image, salon, QStringLiteral("Diploma"));
    EXPECT_EQ(ImageRecordFigures::of(image->entries()).acceptanceRateText(), u"100.0%"_s);
}

TEST_F(ImageRecordDetailLogicTest, HistoryRunsOldestFirstUndatedLastTiesInStoreOrder)
{
    ImageModel *image = store.addImage(QStringLiteral("Dunes"));
    SalonModel *late = store.addSalon(QStringLiteral("Late"), QDate(2025, 9, 1));
    SalonModel *early = store.addSalon(QStringLiteral("Early"), QDate(2023, 1, 1));
    SalonModel *undated = store.addSalon(QStringLiteral("Undated"), std::nullopt);
    EntryModel *withoutSalon = store.addEntry(image, nullptr, QStringLiteral("Acceptance"));
    EntryModel *lateFirst = store.addEntry(image, late, QStringLiteral("Acceptance"));
    EntryModel *undatedEntry = store.addEntry(image, undated, QStringLiteral("Acceptance"));
    EntryModel *earlyEntry = store.addEntry(image, early, QStringLiteral("Acceptance"));
    EntryModel *lateSecond = store.addEntry(image, late, QStringLiteral("Rejected"));

    // Entries with a dated salon come first, oldest salon date first, with the two Late entries in
    // the order they were added; entries lacking a salon or its date follow in store order, so
    // withoutSalon precedes undatedEntry.
    EXPECT_EQ(ImageRecordHistory::sortedEntries(*image),
              (QList<EntryModel *>{earlyEntry, lateFirst, lateSecond, withoutSalon, undatedEntry}));
}

TEST_F(ImageRecordDetailLogicTest, HistoryClosingDateFollowsTheLocalesOrderAndSeparatorsInTwoDigits)
{
    ImageModel *image = store.addImage(QStringLiteral("Dunes"));
    EntryModel *november = store.addEntry(image, store.addSalon(QStringLiteral("Light"), QDate(2026, 11, 25)),
                                          QStringLiteral("Acceptance"));
    EntryModel *march = store.addEntry(image, store.addSalon(QStringLiteral("Early"), QDate(2024, 3, 5)),
                                       QStringLiteral("Acceptance"));
    // The default locale is process-wide, so it is saved here and restored after the loop.
    const QLocale before;
    const struct {
        QLocale locale;
        QString november;
        QString march;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), u"25/11/26"_s, u"05/03/24"_s},
        {QLocale(QLocale::English, QLocale::UnitedStates), u"11/25/26"_s, u"03/05/24"_s},
        {QLocale(QLocale::German, QLocale::Germany), u"25.11.26"_s, u"05.03.24"_s},
        {QLocale(QLocale::Japanese, QLocale::Japan), u"26/11/25"_s, u"24/03/05"_s},
        {QLocale(QLocale::Dutch, QLocale::Netherlands), u"25-11-26"_s, u"05-03-24"_s},
    };
    for (const auto &c : cases) {
        QLocale::setDefault(c.locale);
        SCOPED_TRACE(c.locale.name().toStdString());
        // The first cell is the closing date in the default locale's field order and separator,
        // with two digits for day, month and year.
        EXPECT_EQ(ImageHistoryTable::historyCells(false, november).first(), c.november);
        EXPECT_EQ(ImageHistoryTable::historyCells(false, march).first(), c.march);
    }
    QLocale::setDefault(before);
}

TEST_F(ImageRecordDetailLogicTest, HistoryCellsShowMissingValuesAsTheyShould)
{
    ImageModel *image = store.addImage(QStringLiteral("Dunes"));
    SalonModel *salon = store.addSalon(QStringLiteral("Salon of Light"), QDate(2026, 11, 25), QString());
    EntryModel *entry = store.addEntry(image, salon, QStringLiteral("HM (Honourable Mention)"), 0);
    entry->setEntryClassValue(QStringLiteral("Other"));
    entry->setCustomEntryClass(QStringLiteral("  Astro  "));
    entry->setImageTypeValue(QStringLiteral("pr"));
    // Score 0 is shown as "0", an empty country as an empty cell, the Other class as its custom
    // text with spaces trimmed, and the type "pr" as "PI".
    EXPECT_EQ(ImageHistoryTable::historyCells(false, entry),
              (QStringList{u"25/11/26"_s, u"Salon of Light"_s, u""_s, u"Astro"_s, u"0"_s,
                           u"HM (Honourable Mention)"_s, u"PI"_s}));

    EntryModel *orphan = store.addEntry(image, nullptr, QStringLiteral("Not a result"));
    orphan->setImageTypeValue(QStringLiteral("Pr"));
    // Without a salon the date, country and score show a dash and the salon reads "Missing salon";
    // with no class set the class reads "Nature", the unknown status reads "Pending", and "Pr"
    // stays as it is.
    EXPECT_EQ(ImageHistoryTable::historyCells(false, orphan),
              (QStringList{u"—"_s, u"Missing salon"_s, u"—"_s, u"Nature"_s, u"—"_s, u"Pending"_s, u"Pr"_s}));
    // Passing true yields the header row instead of an entry's cells.
    EXPECT_EQ(ImageHistoryTable::historyCells(true),
              (QStringList{u"Closing Date"_s, u"Salon"_s, u"Country"_s, u"Class"_s, u"Score"_s, u"Status"_s,
                           u"Type"_s}));
}

TEST_F(ImageRecordDetailLogicTest, ColumnLayoutGivesTheSalonTheRestAndAtLeast220)
{
    // Every text measures 7 points per character, titles 8.
    const ImageHistoryTable table([](const QString &text, bool semibold) {
        return double(text.size() * (semibold ? 8 : 7));
    });
    const QList<double> narrow = table.columnWidths(300);
    // Closing Date: max(12 × 8, 8 × 7) + 24; Class: longest class "Photojournalism" (15 × 7).
    EXPECT_EQ(narrow.at(ImageHistoryTable::closingDate), 120);
    // Closing date is 96 plus 24, class 105 plus 24 and status 161 plus 24, each column fitted to
    // its widest text plus the same 24 of padding.
    EXPECT_EQ(narrow.at(ImageHistoryTable::country), 190);
    EXPECT_EQ(narrow.at(ImageHistoryTable::entryClass), 129);
    EXPECT_EQ(narrow.at(ImageHistoryTable::score), 64);
    EXPECT_EQ(narrow.at(ImageHistoryTable::status), 23 * 7 + 24);
    EXPECT_EQ(narrow.at(ImageHistoryTable::type), 56);
    const double fixed = 120 + 190 + 129 + 64 + 185 + 56 + 72;
    EXPECT_EQ(table.fixedWidth(), fixed);
    // 300 is below the fixed width, so the salon gets its minimum of 220 and the table is wider
    // than the space offered; with 500 to spare the salon takes all of it.
    EXPECT_EQ(narrow.at(ImageHistoryTable::salon), 220);
    EXPECT_EQ(table.tableWidth(300), fixed + 220);
    EXPECT_EQ(table.salonWidth(fixed + 500), 500);
    EXPECT_EQ(table.tableWidth(fixed + 500), fixed + 500);
}

TEST_F(ImageRecordDetailLogicTest, OpeningAnEntryGoesToItsSalonOnlyWhenItHasOne)
{
    ImageModel *image = store.addImage(QStringLiteral("Dunes"));
    SalonModel *salon = store.addSalon(QStringLiteral("Salon"), QDate(2025, 2, 1));
    EntryModel *entry = store.addEntry(image, salon, QStringLiteral("Acceptance"));
    EntryModel *orphan = store.addEntry(image, nullptr, QStringLiteral("Acceptance"));
    store.navigation.setSelectedSection(AppSection::images);

    // An entry without a salon, or an id the image does not have, returns false and leaves the
    // section unchanged.
    EXPECT_FALSE(ImageHistoryTable::openSalonEntry(*image, orphan->id(), store.navigation));
    EXPECT_FALSE(ImageHistoryTable::openSalonEntry(*image, u"unknown"_s, store.navigation));
    EXPECT_EQ(store.navigation.selectedSection(), AppSection::images);

    // For a salon entry, navigation gets the salon and entry ids as requests and switches to the
    // salons section.
    EXPECT_TRUE(ImageHistoryTable::openSalonEntry(*image, entry->id(), store.navigation));
    EXPECT_EQ(store.navigation.requestedSalonID(), salon->id());
    EXPECT_EQ(store.navigation.requestedSalonEntryID(), entry->id());
    EXPECT_EQ(store.navigation.selectedSection(), AppSection::salons);
}

TEST_F(ImageRecordDetailLogicTest, NotesAreAWorkingCopyUntilSaved)
{
    ImageModel *image = store.addImage(QStringLiteral("Dunes"));
    image->setNotes(QStringLiteral("first"));
    ASSERT_FALSE(store.context().save());
    // The session copies the saved notes; typing changes only the copy and the model keeps "first"
    // until save.
    ImageNotesSession notes(*image);
    EXPECT_FALSE(notes.hasUnsavedChanges());
    notes.setText(QStringLiteral("second"));
    EXPECT_TRUE(notes.hasUnsavedChanges());
    EXPECT_EQ(image->notes(), u"first"_s);
    notes.setText(QStringLiteral("first"));
    // Unsaved changes are judged against the saved text, not by whether any typing happened.
    EXPECT_FALSE(notes.hasUnsavedChanges()) << "typing the saved text back";
    notes.setText(QStringLiteral("second"));
    notes.cancel();
    EXPECT_EQ(notes.text(), u"first"_s);

    notes.setText(QStringLiteral("third"));
    // Saving writes the copy to the model and commits the store, leaving nothing pending in the
    // session or the store.
    ASSERT_TRUE(notes.save(store.context(), store.alerts));
    EXPECT_EQ(image->notes(), u"third"_s);
    EXPECT_FALSE(notes.hasUnsavedChanges());
    EXPECT_FALSE(store.context().hasChanges());
}

TEST_F(ImageRecordDetailLogicTest, FailedNotesSaveKeepsTheTextUnsaved)
{
    ImageModel *image = store.addImage(QStringLiteral("Dunes"));
    ImageNotesSession notes(*image);
    notes.setText(QStringLiteral("typed with care"));
    // The store rejects image updates, so the save fails: the typed text and its unsaved state
    // stay, the model and store are rolled back, and one alert is raised.
    store.failWrites(QStringLiteral("UPDATE"), QStringLiteral("image"));
    EXPECT_FALSE(notes.save(store.context(), store.alerts));
    EXPECT_EQ(notes.text(), u"typed with care"_s);
    EXPECT_TRUE(notes.hasUnsavedChanges());
    EXPECT_EQ(image->notes(), u""_s);
    EXPECT_FALSE(store.context().hasChanges());
    ASSERT_EQ(store.alerts.requests.size(), 1);
    EXPECT_EQ(store.alerts.requests.at(0).message, u"Notes Not Saved"_s);
}

} // namespace
