/*
 * Tests how salon entry rows are sorted, how the chosen sort column and direction are kept in user
 * defaults, how column widths are fitted from entries or straight from the saved store, and how
 * rows are built from entries. The `row` helper fills every field a sort can read with fixed
 * defaults, and `order` turns a sorted list into one space-joined string of ids, so one string
 * comparison checks a whole ordering. The width tests measure with six points per character, so
 * each expected width reads as the widest text's length times six plus 24.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <limits>
#include <memory>
#include <vector>

#include "core/workspaces/salons/SalonsTestStore.h"
#include "platform/UserDefaults.h"
#include "workspaces/salons/SalonEntryRow.h"
#include "workspaces/salons/SalonEntrySortColumn.h"
#include "workspaces/salons/SalonEntryTexts.h"

using namespace Qt::StringLiterals;

namespace {

// Only the fields a sort or a width reads are set. Score defaults to absent, status to "Pending",
// type to "PI" and class to "Open Colour", so a case names only the fields it varies. Every row
// gets the same dash division.
SalonEntryRow row(const char *id, const char *title, std::optional<qint64> score = std::nullopt,
                  const char *status = "Pending", const char *type = "PI", const char *entryClass = "Open Colour")
{
    SalonEntryRow result;
    result.id = QString::fromUtf8(id);
    result.title = QString::fromUtf8(title);
    result.score = score;
    result.statusText = QString::fromUtf8(status);
    result.typeText = QString::fromUtf8(type);
    result.classText = QString::fromUtf8(entryClass);
    result.divisionText = QStringLiteral("\u2014");
    return result;
}

QString order(const QList<SalonEntryRow> &rows)
{
    QStringList ids;
    for (const SalonEntryRow &r : rows)
        ids.append(r.id);
    return ids.join(u' ');
}

// Rows are taken by value, so each call sorts its own copy and the caller's const list stays in
// input order for the next call.
QString sorted(QList<SalonEntryRow> rows, SalonEntrySortColumn column, bool ascending)
{
    sortEntryRows(rows, column, ascending);
    return order(rows);
}

TEST(SalonEntrySort, ScoreOrderPutsAbsentScoresOutsideEveryNumber)
{
    const QList<SalonEntryRow> rows{
        row("b12", "Bravo", 12), row("none-z", "Zulu"), row("a12", "alpha", 12),
        row("min", "Min", std::numeric_limits<qint64>::min()), row("none-a", "Able"), row("c40", "Charlie", 40),
    };
    // Ascending puts both absent scores before every number, even the lowest qint64. Rows with
    // equal scores fall back to title order, ignoring case: "Able" before "Zulu", and "alpha"
    // before "Bravo" for the two 12s.
    EXPECT_EQ(sorted(rows, SalonEntrySortColumn::score, true), QStringLiteral("none-a none-z min a12 b12 c40"));
    // Descending reverses the score order and also the title tie-break: b12 comes before a12 and
    // none-z before none-a. Absent scores come last.
    EXPECT_EQ(sorted(rows, SalonEntrySortColumn::score, false), QStringLiteral("c40 b12 a12 min none-z none-a"));
}

TEST(SalonEntrySort, TextColumnsBreakTiesByTitleAToZInBothDirections)
{
    const QList<SalonEntryRow> rows{
        row("1", "Delta", 1, "Trophy"), row("2", "charlie", 1, "Acceptance"), row("3", "Bravo", 1, "Pending"),
        row("4", "alpha", 1, "Acceptance"), row("5", "Echo", 1, "IAAP Gold Medal"), row("6", "Foxtrot", 1, "Certificate"),
    };
    // Ascending status order is Acceptance (4, 2), Certificate (6), IAAP Gold Medal (5), Pending
    // (3), Trophy (1). The two Acceptance rows go "alpha" before "charlie" whatever their case.
    EXPECT_EQ(sorted(rows, SalonEntrySortColumn::status, true), QStringLiteral("4 2 6 5 3 1"));
    // Descending reverses the statuses but keeps the Acceptance tie as 4 then 2, so text columns
    // break ties by title A to Z in both directions, unlike the score column.
    EXPECT_EQ(sorted(rows, SalonEntrySortColumn::status, false), QStringLiteral("1 3 5 6 4 2"));
    // The image column sorts by title, ignoring case: alpha, Bravo, charlie, Delta, Echo, Foxtrot.
    EXPECT_EQ(sorted(rows, SalonEntrySortColumn::image, true), QStringLiteral("4 3 2 1 5 6"));
}

TEST(SalonEntrySort, EqualTitlesKeepRelationshipOrderBothWays)
{
    // All three titles are equal if case is ignored, and no score is set. The expected orders show
    // that such rows keep their input order whichever way they are sorted.
    const QList<SalonEntryRow> rows{row("first", "Same"), row("second", "same"), row("third", "Same")};
    EXPECT_EQ(sorted(rows, SalonEntrySortColumn::image, true), QStringLiteral("first second third"));
    EXPECT_EQ(sorted(rows, SalonEntrySortColumn::image, false), QStringLiteral("first second third"));
    // All scores are absent and the titles tie, so even a descending score sort leaves the input
    // order. Compare the reversed none-z and none-a above, whose titles differ.
    EXPECT_EQ(sorted(rows, SalonEntrySortColumn::score, false), QStringLiteral("first second third"));
}

TEST(SalonEntrySort, TypeDescendingListsPrintsFirst)
{
    const QList<SalonEntryRow> rows{row("pi", "A", {}, "Pending", "PI"), row("pr", "B", {}, "Pending", "Pr")};
    // Ascending puts the "PI" row first, so descending lists the "Pr" row first.
    EXPECT_EQ(sorted(rows, SalonEntrySortColumn::imageType, false), QStringLiteral("pr pi"));
    // The pair is checked both ways: `precedes` gives true for "pr" before "pi" and false for the
    // reverse, matching the sorted order.
    EXPECT_TRUE(precedes(SalonEntrySortColumn::imageType, rows[1], rows[0], false));
    EXPECT_FALSE(precedes(SalonEntrySortColumn::imageType, rows[0], rows[1], false));
}

TEST(SalonEntrySort, ToggleSortStoresColumnAndDirection)
{
    // A fresh file in a temporary folder holds nothing stored, so the first reads show the
    // defaults: image column, ascending.
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.conf")));
    EXPECT_EQ(currentSortColumn(defaults), SalonEntrySortColumn::image);
    EXPECT_TRUE(currentSortAscending(defaults));
    // The help text offers a reverse only for the column already sorted on. Any other column gets
    // "Sort by" and its heading.
    EXPECT_EQ(sortHelpText(SalonEntrySortColumn::image, SalonEntrySortColumn::image),
              QStringLiteral("Click to reverse sort order"));
    EXPECT_EQ(sortHelpText(SalonEntrySortColumn::score, SalonEntrySortColumn::image), QStringLiteral("Sort by Score"));

    // Toggling a column that is not current stores its name and starts ascending.
    toggleSort(defaults, SalonEntrySortColumn::score);
    EXPECT_EQ(defaults.string(QStringLiteral("salonEntries.sortColumn")), QStringLiteral("score"));
    EXPECT_TRUE(defaults.boolean(QStringLiteral("salonEntries.sortAscending")));
    // Toggling the current column again keeps the name and flips the direction.
    toggleSort(defaults, SalonEntrySortColumn::score);
    EXPECT_EQ(defaults.string(QStringLiteral("salonEntries.sortColumn")), QStringLiteral("score"));
    // The fallback passed here is true, so reading false proves that false was stored.
    EXPECT_FALSE(defaults.boolean(QStringLiteral("salonEntries.sortAscending"), true));
    // Switching to another column resets the direction to ascending, even though score was
    // descending.
    toggleSort(defaults, SalonEntrySortColumn::entryClass);
    EXPECT_EQ(currentSortColumn(defaults), SalonEntrySortColumn::entryClass);
    EXPECT_TRUE(currentSortAscending(defaults));

    // A stored name that differs only in case is not recognised, and the current column falls back
    // to image.
    defaults.setString(QStringLiteral("salonEntries.sortColumn"), QStringLiteral("Score"));
    EXPECT_EQ(currentSortColumn(defaults), SalonEntrySortColumn::image);
    // Because the current column resolves to image, this counts as toggling the current column.
    // The direction flips from true to false, and the stored "Score" string is left as it was.
    toggleSort(defaults, SalonEntrySortColumn::image);
    EXPECT_EQ(defaults.string(QStringLiteral("salonEntries.sortColumn")), QStringLiteral("Score"));
    EXPECT_FALSE(currentSortAscending(defaults));
}

// Uses the store fixture, so entries come from a real store built with `addImage`, `addSalon` and
// `addEntry`.
class SalonEntryColumnWidthsTest : public SalonsStoreTest
{
};

// Six points per character, semibold or not, so the expected widths are easy to read.
double measure(const QString &text, bool)
{
    return 6.0 * static_cast<double>(text.size());
}

// The texts a fitting measures, in order: `fit` is called with the measuring function to use.
template <typename Fit>
QStringList measuredBy(const Fit &fit)
{
    QStringList measured;
    // Wraps `measure` so that every text passed to the fitting is recorded before its width is
    // returned.
    fit([&measured](const QString &text, bool semibold) {
        measured.append(text);
        return measure(text, semibold);
    });
    // Sorting makes the comparison independent of the order the fitting measures in. Repeated
    // texts stay in the list, so a text measured twice would show up as a mismatch.
    measured.sort();
    return measured;
}

TEST_F(SalonEntryColumnWidthsTest, WidthsComeFromEveryEntryOfTheStoreWithinTheirCaps)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *here = addSalon({.name = QStringLiteral("Here")});
    SalonModel *there = addSalon({.name = QStringLiteral("There")});
    addEntry(here, image, QStringLiteral("Acceptance"));
    EntryModel *other = addEntry(there, image, QStringLiteral("nonsense"));
    other->setEntryClassValue(QStringLiteral("Other"));
    // Sixty characters measure 360, far wider than the class column is allowed to grow.
    other->setCustomEntryClass(QString(60, u'x'));
    other->setImageTypeValue(QStringLiteral("Pr"));

    // Fitted over the whole store's entries, so the entry in "There" counts as much as the one in
    // "Here".
    const SalonEntryColumnWidths widths = SalonEntryColumnWidths::fitted(context.fetchEntries(), measure);
    // The 60-character custom class would need 360 plus padding, so 190 is the cap the class
    // column is held to.
    EXPECT_EQ(widths.entryClass, 190);
    // No score stored: the heading and the dash; "Score" is wider.
    EXPECT_EQ(widths.score, 5 * 6 + 24);
    // "PSA Division" is wider than the dash.
    EXPECT_EQ(widths.psaDivision, 12 * 6 + 24);
    // "Acceptance"; the unknown status reads as "Pending".
    EXPECT_EQ(widths.status, 10 * 6 + 24);
    // The widest type text is four characters. That is wider than either stored type value, "PI"
    // or "Pr".
    EXPECT_EQ(widths.imageType, 4 * 6 + 24);
}

// Texts that hold the same data, equal texts that do not, and texts that share their data's
// address but not its length: every distinct cell text is measured once, and none is missed.
TEST_F(SalonEntryColumnWidthsTest, EachDistinctCellTextIsMeasuredOnce)
{
    // The first two entries build classes over this one array, with lengths 4 and 15. They share
    // an address but read "Open" and "Open Monochrome", and both must be measured.
    static const char16_t openMonochrome[] = u"Open Monochrome";
    const QString shared = QStringLiteral("Acceptance");
    const QString typedBirds = QString::fromUtf8("Birds");
    const auto entry = [](QString entryClass, QString custom, QString status, QString type,
                          std::optional<qint64> score) {
        return EntryModel::create({.entryClassValue = std::move(entryClass), .customEntryClass = std::move(custom),
                                   .score = score, .statusValue = std::move(status), .imageTypeValue = std::move(type)});
    };
    const std::vector<std::shared_ptr<EntryModel>> records{
        entry(QString::fromRawData(reinterpret_cast<const QChar *>(openMonochrome), 4), {}, shared, u"Pr"_s, 7),
        entry(QString::fromRawData(reinterpret_cast<const QChar *>(openMonochrome), 15), {}, shared, u"Pr"_s, 7),
        entry(QString::fromUtf8("Open Monochrome"), {}, QString::fromUtf8("Acceptance"), QString::fromUtf8("Pr"), 12),
        entry(u"Other"_s, typedBirds, u"nonsense"_s, u"PI"_s, std::nullopt),
        entry(u"Other"_s, typedBirds, QString::fromUtf8("nonsense"), u"PI"_s, 12),
        entry(u"Other"_s, QString::fromUtf8(" Birds "), u"Pending"_s, u"PI"_s, std::nullopt),
        // Not "Other" exactly: its custom class is not read.
        entry(u"other"_s, typedBirds, shared, u"PI"_s, std::nullopt),
        entry(u"Other"_s, QString::fromUtf8("Caf\u00e9"), shared, u"PI"_s, 7),
        entry(u"Other"_s, QString::fromUtf8("Cafe\u0301"), shared, u"PI"_s, 7),
    };
    QList<EntryModel *> entries;
    for (const auto &record : records)
        entries.append(record.get());

    QStringList measured;
    const auto recording = [&measured](const QString &text, bool semibold) {
        // Only plain-weight calls are recorded, so the expected list holds cell texts and leaves
        // out any text measured in semibold.
        if (!semibold)
            measured.append(text);
        return measure(text, semibold);
    };
    const SalonEntryColumnWidths widths = SalonEntryColumnWidths::fitted(entries, recording);
    measured.sort();
    // Each distinct text appears once here, even where several entries share it, such as
    // "Acceptance", "Pr" or score 7.
    QStringList expected{
        // Classes.
        u"Open"_s, u"Open Monochrome"_s, u"Birds"_s, u"other"_s, u"Caf\u00e9"_s, u"Cafe\u0301"_s,
        // The division of every entry.
        u"\u2014"_s,
        // Scores.
        u"7"_s, u"12"_s, scoreText(std::nullopt),
        // Statuses: an unknown text reads as "Pending".
        u"Acceptance"_s, u"Pending"_s,
        // Types.
        u"Pr"_s, u"PI"_s};
    expected.sort();
    EXPECT_EQ(measured, expected);
    // "Open Monochrome" (15 characters) is the widest class.
    EXPECT_EQ(widths.entryClass, 15 * 6 + 24);
    // "Acceptance" (10 characters) beats "Pending", and the unknown "nonsense" adds nothing wider.
    EXPECT_EQ(widths.status, 10 * 6 + 24);
}

// Before the entries are read, the widths come from the file's distinct values: they measure the
// same texts as the entries in memory give once read.
TEST_F(SalonEntryColumnWidthsTest, WidthsReadFromTheFileMeasureWhatTheEntriesInMemoryGive)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Here")});
    struct Fields {
        QString entryClass, custom, division, status, type;
        std::optional<qint64> score;
    };
    // "Ignored" belongs to a class that is not "Other", so it must never be measured. The padded "
    // Birds " should be measured trimmed. The lower-case "other" shows as itself, not as its
    // custom "Macro".
    const Fields table[] = {
        {u"Open Colour"_s, u"Ignored"_s, u""_s, u"Acceptance"_s, u"PI"_s, 12},
        {u"Other"_s, u" Birds "_s, u"PID"_s, u"nonsense"_s, u"Pr"_s, std::nullopt},
        {u"Other"_s, u""_s, u"ND"_s, u"Pending"_s, u"pr"_s, -3},
        {u"other"_s, u"Macro"_s, u" PID"_s, u""_s, u""_s, 12},
        {u"Landscape"_s, u""_s, u""_s, u"FIAP Gold Medal"_s, u"PI"_s, 0},
    };
    for (const Fields &fields : table) {
        EntryModel *entry = addEntry(salon, image, fields.status, fields.score);
        entry->setEntryClassValue(fields.entryClass);
        entry->setCustomEntryClass(fields.custom);
        entry->setPsaDivisionValue(fields.division);
        entry->setImageTypeValue(fields.type);
    }
    // Saves and reopens, so the first fitting runs against a context that has not yet loaded any
    // entries.
    saveOrFail();

    auto reopened = openStore();
    ModelContext &unread = reopened->mainContext();
    SalonEntryColumnWidths fromFile;
    const QStringList fileTexts =
        measuredBy([&](const auto &recording) { fromFile = SalonEntryColumnWidths::fitted(unread, recording); });
    // The file-based fitting must not load entries as a side effect, or the comparison below would
    // compare memory with itself.
    EXPECT_FALSE(unread.hasLoadedAllEntries());
    SalonEntryColumnWidths fromMemory;
    const QStringList memoryTexts = measuredBy(
        [&](const auto &recording) { fromMemory = SalonEntryColumnWidths::fitted(unread.fetchEntries(), recording); });
    // Both ways must measure the same multiset of texts, not just end up with equal widths.
    EXPECT_EQ(fileTexts, memoryTexts);
    EXPECT_TRUE(memoryTexts.contains(u"Birds"_s));
    EXPECT_TRUE(memoryTexts.contains(u"Other"_s));
    EXPECT_FALSE(memoryTexts.contains(u"Ignored"_s));
    const auto widths = [](const SalonEntryColumnWidths &fit) {
        return QList<double>{fit.entryClass, fit.psaDivision, fit.score, fit.status, fit.imageType};
    };
    EXPECT_EQ(widths(fromFile), widths(fromMemory));
    // Once every entry is read, the entries in memory count, with their unsaved changes.
    unread.fetchEntries().constFirst()->setStatusValue(u"Certificate"_s);
    const QStringList changed =
        measuredBy([&](const auto &recording) { SalonEntryColumnWidths::fitted(unread, recording); });
    EXPECT_TRUE(changed.contains(u"Certificate"_s));
}

// The file's distinct values are found by comparing bytes with the values met last: values that
// come back after many others, and a class whose text runs into its custom name, are all found.
TEST_F(SalonEntryColumnWidthsTest, TheFileGivesEveryDistinctValueWhateverItsOrder)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Here")});
    QStringList statuses;
    // Every known status and division value is collected, so the loops can cycle through all of
    // them.
    for (EntryStatus status : allCases<EntryStatus>())
        statuses.append(rawValue(status));
    QStringList divisions;
    for (PSADivision division : allCases<PSADivision>())
        divisions.append(rawValue(division));
    // Three rounds over forty custom classes, each round in another order, then two classes whose
    // texts run together differently.
    for (int round = 0; round < 3; ++round) {
        for (int index = 0; index < 40; ++index) {
            // The status index steps by 7 and shifts by the round, so statuses change from one row
            // to the next. The score is the index, 0 to 39.
            EntryModel *entry = addEntry(salon, image, statuses.at((index * 7 + round) % statuses.size()), index);
            entry->setEntryClassValue(u"Other"_s);
            // Round 0 gives indexes in order. Round 1 doubles them, giving only even classes.
            // Round 2 triples them mod 40: index 1 gives "Custom 03" and index 14 gives "Custom
            // 02". Values therefore return after many others and in a new order each round.
            entry->setCustomEntryClass(u"Custom %1"_s.arg((index * (round + 1)) % 40, 2, 10, QChar(u'0')));
            entry->setPsaDivisionValue(divisions.at((index + round) % divisions.size()));
            entry->setImageTypeValue(index % 2 ? u"PI"_s : u"Pr"_s);
        }
    }
    // The class "Other Macro", with no custom name, and the class "Other" with custom "Macro" join
    // into the same characters, so both must still be told apart.
    addEntry(salon, image, u"Pending"_s, std::nullopt)->setEntryClassValue(u"Other Macro"_s);
    EntryModel *custom = addEntry(salon, image, u"Pending"_s, std::nullopt);
    custom->setEntryClassValue(u"Other"_s);
    custom->setCustomEntryClass(u"Macro"_s);
    saveOrFail();

    auto reopened = openStore();
    ModelContext &unread = reopened->mainContext();
    const QStringList fileTexts =
        measuredBy([&](const auto &recording) { SalonEntryColumnWidths::fitted(unread, recording); });
    // Stops if the fitting loaded the entries, since the comparison that follows would then prove
    // nothing.
    ASSERT_FALSE(unread.hasLoadedAllEntries());
    const QStringList memoryTexts =
        measuredBy([&](const auto &recording) { SalonEntryColumnWidths::fitted(unread.fetchEntries(), recording); });
    EXPECT_EQ(fileTexts, memoryTexts);
    // Every one of the forty custom classes must be found, along with both Macro texts.
    QStringList expected{u"Macro"_s, u"Other Macro"_s};
    for (int index = 0; index < 40; ++index)
        expected.append(u"Custom %1"_s.arg(index, 2, 10, QChar(u'0')));
    for (const QString &text : std::as_const(expected))
        EXPECT_TRUE(fileTexts.contains(text)) << text.toStdString();
}

TEST_F(SalonEntryColumnWidthsTest, RowsShowResetsAsPendingWithoutScore)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Here")});
    EntryModel *gold = addEntry(salon, image, QStringLiteral("FIAP Gold Medal"), 12);
    gold->setPsaDivisionValue(QStringLiteral("XYZ"));
    // The entry's id is passed in the set given to `rowsOf`. Its row is expected to show "Pending"
    // with no score, although the entry holds a gold medal and 12.
    const QList<SalonEntryRow> rows = SalonEntryRow::rowsOf(salon->entries(), {gold->id()});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].statusText, QStringLiteral("Pending"));
    EXPECT_FALSE(rows[0].score);
    // The unknown division "XYZ" is shown as a dash.
    EXPECT_EQ(rows[0].divisionText, QStringLiteral("\u2014"));
    EXPECT_EQ(rows[0].title, QStringLiteral("Dawn"));
    // `of` builds the row without that set, so the stored status shows as it is.
    EXPECT_EQ(SalonEntryRow::of(*gold).statusText, QStringLiteral("FIAP Gold Medal"));
}

} // namespace
