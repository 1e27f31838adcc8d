/*
 * Tests the ordering helpers used by the distinction browsers. These are the newest-salon-first
 * sort of entries with its pairwise predicate, the closing-date-only sort, the order of FIAP
 * excluded records, and the year, salon and title order of GPU evidence rows. Each case builds its
 * own TestRecords, so salons and entries never leak between cases. The tests check each sort
 * against its predicate, including that an element never precedes itself.
 */
#include <gtest/gtest.h>

#include "core/engines/FederationTestRecords.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/browsers/EntryHistoryOrder.h"
#include "workspaces/distinctions/gpu/GPUEvidenceOrder.h"

namespace {

// The ids of the entries in list order.
QStringList ids(const QList<EntryModel *> &entries)
{
    QStringList result;
    for (const EntryModel *entry : entries)
        result << entry->id();
    return result;
}

} // namespace

TEST(EntryHistoryOrder, SortsNewestSalonFirstThenBySalonNameIgnoringCase)
{
    // exists = false gives the entry no salon at all (a null salon), which the order treats
    // differently from a salon that exists but has no closing date.
    struct Salon {
        QString name;
        std::optional<QDateTime> closing;
        bool exists = true;
    };
    struct Case {
        const char *what;
        Salon first;
        Salon second;
        // The arrival order ("a", "b") and the expected order.
        QStringList expected;
    };
    // Taken together: a later closing instant comes first, even on the same day. Equal instants
    // compare salon names ignoring case, and names equal apart from case keep their arrival order,
    // so the sort is stable. Any dated salon precedes an undated one, and an entry without a salon
    // precedes an undated salon.
    const Case cases[] = {
        {"10 March before 2 March", {QStringLiteral("X"), utc(2025, 3, 2)}, {QStringLiteral("Y"), utc(2025, 3, 10)},
         {QStringLiteral("b"), QStringLiteral("a")}},
        {"alpha before Beta", {QStringLiteral("Beta"), utc(2025, 3, 2)}, {QStringLiteral("alpha"), utc(2025, 3, 2)},
         {QStringLiteral("b"), QStringLiteral("a")}},
        {"alpha before Beta, other arrival", {QStringLiteral("alpha"), utc(2025, 3, 2)},
         {QStringLiteral("Beta"), utc(2025, 3, 2)}, {QStringLiteral("a"), QStringLiteral("b")}},
        {"names equal but for case keep arrival", {QStringLiteral("Photo Circuit"), utc(2025, 3, 2)},
         {QStringLiteral("photo circuit"), utc(2025, 3, 2)}, {QStringLiteral("a"), QStringLiteral("b")}},
        {"dated before undated whatever the names", {QStringLiteral("Aardvark"), std::nullopt},
         {QStringLiteral("Zebra"), utc(1990, 1, 1)}, {QStringLiteral("b"), QStringLiteral("a")}},
        {"salon-less before undated salon", {QStringLiteral("Aardvark"), std::nullopt}, {QString(), std::nullopt, false},
         {QStringLiteral("b"), QStringLiteral("a")}},
        {"same day, the later time first", {QStringLiteral("A"), utc(2025, 3, 2, 9)}, {QStringLiteral("B"), utc(2025, 3, 2, 18)},
         {QStringLiteral("b"), QStringLiteral("a")}},
        {"two salon-less entries keep arrival", {QString(), std::nullopt, false}, {QString(), std::nullopt, false},
         {QStringLiteral("a"), QStringLiteral("b")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestRecords records;
        // Every entry is an Acceptance, so only the salon decides the order.
        auto make = [&](const Salon &salon, const QString &id) {
            SalonModel *model = salon.exists ? records.salon({.name = salon.name, .closingDate = salon.closing}) : nullptr;
            return records.entry({.id = id, .statusValue = QStringLiteral("Acceptance"), .salon = model});
        };
        EntryModel *a = make(c.first, QStringLiteral("a"));
        EntryModel *b = make(c.second, QStringLiteral("b"));
        QList<EntryModel *> list{a, b};
        sortEntriesNewestSalonFirst(list);
        EXPECT_EQ(ids(list), c.expected);
        // The predicate agrees with the sort.
        EXPECT_EQ(entryPrecedesBySalonDate(*b, *a), c.expected.front() == QStringLiteral("b"));
        // The predicate must be irreflexive, as a strict ordering for sorting requires.
        EXPECT_FALSE(entryPrecedesBySalonDate(*a, *a));
    }
}

TEST(EntryHistoryOrder, EntriesOfOneSalonKeepTheirOrderAndClosingDateOrderHasNoNameKey)
{
    TestRecords records;
    SalonModel *zebra = records.salon({.name = QStringLiteral("Zebra"), .closingDate = utc(2025, 5, 1)});
    SalonModel *apple = records.salon({.name = QStringLiteral("apple"), .closingDate = utc(2025, 5, 1)});
    SalonModel *older = records.salon({.name = QStringLiteral("Older"), .closingDate = utc(2024, 5, 1)});
    // Arrival order is z1, o, a, z2. Newest-first puts "apple" ahead of "Zebra" on the same date
    // by case-insensitive name and keeps z1 before z2. The closing-date sort compares dates only,
    // so the three 1 May 2025 entries keep arrival order (z1, a, z2) and the 2024 entry goes last.
    QList<EntryModel *> list{records.entry({.id = QStringLiteral("z1"), .salon = zebra}),
                             records.entry({.id = QStringLiteral("o"), .salon = older}),
                             records.entry({.id = QStringLiteral("a"), .salon = apple}),
                             records.entry({.id = QStringLiteral("z2"), .salon = zebra})};
    QList<EntryModel *> byName = list;
    sortEntriesNewestSalonFirst(byName);
    EXPECT_EQ(ids(byName), (QStringList{"a", "z1", "z2", "o"}));
    sortEntriesByClosingDate(list);
    EXPECT_EQ(ids(list), (QStringList{"z1", "a", "z2", "o"}));
}

TEST(EntryHistoryOrder, ExcludedRecordsBreakTiesOnTheirOwnSalonName)
{
    TestRecords records;
    SalonModel *salon = records.salon({.name = QStringLiteral("Current name"), .closingDate = utc(2025, 1, 1)});
    EntryModel *first = records.entry({.id = QStringLiteral("1"), .salon = salon});
    EntryModel *second = records.entry({.id = QStringLiteral("2"), .salon = salon});
    // Both entries share a salon named "Current name", but each excluded record carries its own
    // salon name. The tie on the closing date is broken on those names, so "Alpha" (the second
    // record) comes first.
    QList<FIAPExcludedRecord> list{{first, QStringLiteral("T"), QStringLiteral("beta"), FIAPExclusionReason::missingCountry},
                                   {second, QStringLiteral("T"), QStringLiteral("Alpha"), FIAPExclusionReason::missingCountry}};
    EXPECT_TRUE(excludedRecordPrecedes(list[1], list[0]));
    sortExcludedRecords(list);
    EXPECT_EQ(list.front().entry, second);
}

TEST(EntryHistoryOrder, GPUEvidenceRunsByYearThenSalonThenTitle)
{
    // Sets the patronage flag, but the expected order below follows only year, then salon name,
    // then title.
    auto row = [](qint64 year, const QString &salon, const QString &title, bool gpu) {
        GPUEvidenceRow row;
        row.hasGPUPatronage = gpu;
        row.record.title = title;
        row.record.salon = salon;
        row.record.year = year;
        return row;
    };
    QList<GPUEvidenceRow> rows{row(2024, QStringLiteral("Aberdeen"), QStringLiteral("A"), true),
                               row(2023, QStringLiteral("cardiff"), QStringLiteral("B"), false),
                               row(2023, QStringLiteral("Bristol"), QStringLiteral("zeta"), true),
                               row(2023, QStringLiteral("Bristol"), QStringLiteral("Alpha"), false)};
    sortGPUEvidenceRows(rows);
    QStringList order;
    for (const GPUEvidenceRow &r : rows)
        order << QStringLiteral("%1 %2 %3").arg(r.record.year).arg(r.record.salon, r.record.title);
    // Years ascend. Within 2023, "Bristol" precedes "cardiff" and "Alpha" precedes "zeta", so
    // salon and title compare ignoring case.
    EXPECT_EQ(order, (QStringList{"2023 Bristol Alpha", "2023 Bristol zeta", "2023 cardiff B", "2024 Aberdeen A"}));
    EXPECT_TRUE(gpuEvidenceRowPrecedes(rows[0], rows[1]));
    EXPECT_FALSE(gpuEvidenceRowPrecedes(rows[1], rows[0]));
}
