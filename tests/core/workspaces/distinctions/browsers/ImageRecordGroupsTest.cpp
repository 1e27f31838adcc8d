/*
 * Tests how entries and FIAP records are grouped by image for the browsers. Groups come in title
 * order with an empty title first and ties on id. A stored group id is selected, falling back to
 * the first group. FIAP groups take their title from their first record and sort their records
 * newest salon first. An entry without an image gets its own "missing-image-" key. Two equivalence
 * tests check that the builders that handle all groups at once, or group in one pass, give the
 * same result as sorting or grouping each piece separately.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/engines/FederationTestRecords.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/fiap/FIAPRecordGroups.h"
#include "workspaces/distinctions/browsers/ImageRecordGroup.h"
#include "workspaces/distinctions/browsers/ImageTitleOrder.h"

namespace {

QStringList groupIDs(const QList<ImageRecordGroup> &groups)
{
    QStringList ids;
    for (const ImageRecordGroup &group : groups)
        ids << group.id;
    return ids;
}

} // namespace

TEST(ImageRecordGroups, GroupsEntriesByImageInTitleOrderLeavingOutEntriesWithoutImage)
{
    TestRecords records;
    SalonModel *older = records.salon({.closingDate = utc(2024, 5, 3)});
    SalonModel *newer = records.salon({.closingDate = utc(2024, 6, 1)});
    ImageModel *banana = records.image(QStringLiteral("Banana"), QStringLiteral("img-b"));
    ImageModel *untitled = records.image(QString(), QStringLiteral("img-empty"));
    ImageModel *apple = records.image(QStringLiteral("apple"), QStringLiteral("img-a"));
    records.entry({.id = QStringLiteral("b-old"), .image = banana, .salon = older});
    records.entry({.id = QStringLiteral("loose"), .salon = newer});
    records.entry({.id = QStringLiteral("b-new"), .image = banana, .salon = newer});
    records.entry({.id = QStringLiteral("empty"), .image = untitled, .salon = older});
    records.entry({.id = QStringLiteral("a"), .image = apple});

    // Empty title first, then titles ignoring case ("apple" before "Banana"). The entry without an
    // image forms no group here. Within Banana's group the newer salon's entry comes first.
    const QList<ImageRecordGroup> groups = makeImageRecordGroups(records.entries());
    EXPECT_EQ(groupIDs(groups), (QStringList{"img-empty", "img-a", "img-b"}));
    EXPECT_EQ(groups[2].image, banana);
    EXPECT_EQ(groups[2].imageTitle, QStringLiteral("Banana"));
    ASSERT_EQ(groups[2].entries.size(), 2);
    EXPECT_EQ(groups[2].entries[0]->id(), QStringLiteral("b-new"));

    // The key map, unlike the group list, keeps the imageless entry under "missing-image-" plus
    // its entry id, giving 4 keys against 3 groups.
    const auto byKey = groupEntriesByImageKey(records.entries());
    EXPECT_EQ(byKey.size(), 4);
    EXPECT_TRUE(byKey.contains(QStringLiteral("missing-image-loose")));
    EXPECT_EQ(byKey.value(QStringLiteral("img-b")).size(), 2);
    EXPECT_TRUE(makeImageRecordGroups({}).isEmpty());
}

TEST(ImageRecordGroups, ImagesTitledAlikeStayTwoGroupsInIdOrder)
{
    TestRecords records;
    // "Dawn" and "dawn" tie ignoring case, so the two groups fall back to id order: id-1 comes
    // first even though its image was created second.
    ImageModel *second = records.image(QStringLiteral("Dawn"), QStringLiteral("id-2"));
    ImageModel *first = records.image(QStringLiteral("dawn"), QStringLiteral("id-1"));
    records.entry({.image = second});
    records.entry({.image = first});
    EXPECT_EQ(groupIDs(makeImageRecordGroups(records.entries())), (QStringList{"id-1", "id-2"}));
}

TEST(ImageRecordGroups, SelectedGroupIsTheStoredOneElseTheFirst)
{
    TestRecords records;
    records.entry({.image = records.image(QStringLiteral("A"), QStringLiteral("a"))});
    records.entry({.image = records.image(QStringLiteral("B"), QStringLiteral("b"))});
    const QList<ImageRecordGroup> groups = makeImageRecordGroups(records.entries());
    // The stored id must match exactly, so "B" does not find "b". An unknown id or no stored id
    // picks the first group, and an empty list gives nullptr.
    EXPECT_EQ(selectedImageRecordGroup(groups, QStringLiteral("b"))->id, QStringLiteral("b"));
    EXPECT_EQ(selectedImageRecordGroup(groups, QStringLiteral("B"))->id, QStringLiteral("a"));
    EXPECT_EQ(selectedImageRecordGroup(groups, QStringLiteral("gone"))->id, QStringLiteral("a"));
    EXPECT_EQ(selectedImageRecordGroup(groups, std::nullopt)->id, QStringLiteral("a"));
    EXPECT_EQ(selectedImageRecordGroup({}, QStringLiteral("a")), nullptr);
}

TEST(ImageRecordGroups, FIAPGroupsTakeTheFirstTitleAndSortTheirRecords)
{
    TestRecords records;
    // Both salons close at the same instant, so the record at "alpha" sorts ahead of the one at
    // "Beta" even though it was inserted second.
    SalonModel *beta = records.salon({.name = QStringLiteral("Beta"), .closingDate = utc(2025, 4, 4)});
    SalonModel *alpha = records.salon({.name = QStringLiteral("alpha"), .closingDate = utc(2025, 4, 4)});
    EntryModel *atBeta = records.entry({.id = QStringLiteral("beta"), .salon = beta});
    EntryModel *atAlpha = records.entry({.id = QStringLiteral("alpha"), .salon = alpha});
    const auto record = [](EntryModel *entry, const QString &title) {
        FIAPResultRecord result;
        result.entry = entry;
        result.imageID = QStringLiteral("img");
        result.imageTitle = title;
        return result;
    };
    QHash<QString, QList<FIAPResultRecord>> byImage;
    byImage.insert(QStringLiteral("img"), {record(atBeta, QString()), record(atAlpha, QStringLiteral("Later"))});
    byImage.insert(QStringLiteral("none"), {});
    QList<FIAPImageRecordGroup> groups = makeFIAPImageRecordGroups(byImage);
    sortGroupsByImageTitle(groups);
    ASSERT_EQ(groups.size(), 2);
    // An empty first title is kept; only an empty list is "Untitled image".
    EXPECT_EQ(groups[0].imageTitle, QString());
    EXPECT_EQ(groups[0].records[0].entry, atAlpha);
    EXPECT_EQ(groups[1].imageTitle, QStringLiteral("Untitled image"));
}

TEST(ImageRecordGroups, ExcludedRecordsWithoutImageFormAGroupEach)
{
    TestRecords records;
    ImageModel *image = records.image(QStringLiteral("Shown"), QStringLiteral("img"));
    EntryModel *loose1 = records.entry({.id = QStringLiteral("l1")});
    EntryModel *loose2 = records.entry({.id = QStringLiteral("l2")});
    EntryModel *withImage = records.entry({.id = QStringLiteral("w"), .image = image});
    // Each excluded record without an image gets its own key of "missing-image-" plus its entry
    // id. The record with an image uses the image id. The two "No image" groups sort before
    // "Shown" and tie on title, so they fall back to id order: l1, then l2.
    const QList<FIAPExcludedRecord> excluded{
        {loose1, QStringLiteral("No image"), QStringLiteral("No salon"), FIAPExclusionReason::missingSalon},
        {withImage, QStringLiteral("Shown"), QStringLiteral("No salon"), FIAPExclusionReason::missingSalon},
        {loose2, QStringLiteral("No image"), QStringLiteral("No salon"), FIAPExclusionReason::missingSalon}};
    const auto byKey = groupExcludedRecordsByImageKey(excluded);
    EXPECT_EQ(byKey.size(), 3);
    EXPECT_TRUE(byKey.contains(QStringLiteral("missing-image-l1")));
    EXPECT_TRUE(byKey.contains(QStringLiteral("missing-image-l2")));
    QList<FIAPExcludedImageGroup> groups = makeFIAPExcludedImageGroups(byKey);
    sortGroupsByImageTitle(groups);
    EXPECT_EQ(groups[0].id, QStringLiteral("missing-image-l1"));
    EXPECT_EQ(groups[1].id, QStringLiteral("missing-image-l2"));
    EXPECT_EQ(groups[2].id, QStringLiteral("img"));
}

// The builders rank the salon names of all their groups at once; each group must still come out
// exactly as sorting it alone orders it: newest salon first, equal instants by name ignoring case,
// names alike apart from case and records without a salon or a closing date in their given order.
TEST(ImageRecordGroups, FIAPGroupsSortedTogetherKeepTheOrderOfEachGroupSortedAlone)
{
    TestRecords records;
    const QDateTime spring = utc(2025, 4, 4);
    // Indexes 0 to 3 share the spring instant (Beta, alpha, beta, Érable). Zeta (4) is later,
    // Erable (5) is earlier, Gamma (6) has no closing date, and 7 is no salon.
    QList<SalonModel *> salons{
        records.salon({.name = QStringLiteral("Beta"), .closingDate = spring}),
        records.salon({.name = QStringLiteral("alpha"), .closingDate = spring}),
        records.salon({.name = QStringLiteral("beta"), .closingDate = spring}),
        records.salon({.name = QStringLiteral("\u00C9rable"), .closingDate = spring}),
        records.salon({.name = QStringLiteral("Zeta"), .closingDate = utc(2025, 9, 1)}),
        records.salon({.name = QStringLiteral("Erable"), .closingDate = utc(2024, 1, 2)}),
        records.salon({.name = QStringLiteral("Gamma")}),
        nullptr,
    };
    // Three groups, each visiting the salons in its own order; names that only other groups use
    // sit between theirs in the shared ranking.
    const QList<QList<int>> visits{{2, 0, 7, 3, 1, 6, 4, 5, 0}, {6, 3, 2}, {5, 1, 7, 0}};
    QHash<QString, QList<FIAPResultRecord>> byImage;
    QHash<QString, QList<FIAPExcludedRecord>> excludedByKey;
    // Ids run on across groups, so the first group's entries are e0 to e8, matching its visits: e0
    // beta, e1 Beta, e2 no salon, e3 Érable, e4 alpha, e5 Gamma, e6 Zeta, e7 Erable of 2024, e8
    // Beta.
    int serial = 0;
    for (qsizetype group = 0; group < visits.size(); ++group) {
        const QString key = QStringLiteral("img-%1").arg(group);
        for (int salon : visits[group]) {
            EntryModel *entry =
                records.entry({.id = QStringLiteral("e%1").arg(serial++), .salon = salons[salon]});
            FIAPResultRecord result;
            result.entry = entry;
            result.imageID = key;
            byImage[key].append(result);
            // Excluded records break ties on the salon name they carry, so a record without a
            // salon carries "No salon" here.
            const QString shownName = salons[salon] ? salons[salon]->name() : QStringLiteral("No salon");
            excludedByKey[key].append({entry, key, shownName, FIAPExclusionReason::notAccepted});
        }
    }
    const auto entriesOf = [](const auto &list) {
        QStringList ids;
        for (const auto &record : list)
            ids << record.entry->id();
        return ids;
    };

    const QList<FIAPImageRecordGroup> groups = makeFIAPImageRecordGroups(byImage);
    ASSERT_EQ(groups.size(), visits.size());
    for (const FIAPImageRecordGroup &group : groups) {
        // The reference is the same group's records sorted on their own, so any effect of the
        // shared ranking across groups would show up as a difference.
        QList<FIAPResultRecord> alone = byImage.value(group.id);
        sortFIAPResultRecordsNewestSalonFirst(alone);
        EXPECT_EQ(entriesOf(group.records), entriesOf(alone)) << group.id.toStdString();
    }
    const QList<FIAPExcludedImageGroup> excluded = makeFIAPExcludedImageGroups(excludedByKey);
    ASSERT_EQ(excluded.size(), visits.size());
    for (const FIAPExcludedImageGroup &group : excluded) {
        QList<FIAPExcludedRecord> alone = excludedByKey.value(group.id);
        sortExcludedRecords(alone);
        EXPECT_EQ(entriesOf(group.records), entriesOf(alone)) << group.id.toStdString();
    }
    // The first group in full: Zeta; the spring salons alpha, then beta, Beta and Beta again as
    // given, then Érable; Erable of 2024; last, with no date, the record without a salon (no name)
    // before Gamma.
    const auto first = std::find_if(groups.cbegin(), groups.cend(),
                                    [](const FIAPImageRecordGroup &group) { return group.id == u"img-0"; });
    ASSERT_NE(first, groups.cend());
    EXPECT_EQ(entriesOf(first->records), (QStringList{"e6", "e4", "e0", "e1", "e8", "e3", "e7", "e2", "e5"}));
}

// The review groups its records in one pass; it must give exactly the groups that picking out the
// patronised excluded records, grouping them by key and making groups of the map give: the same
// ids, first titles and records in input order, records of two image objects with one id together,
// an entry without image alone, salons without FIAP patronage (or no salon) left out.
TEST(ImageRecordGroups, GroupsMadeInOnePassAreTheGroupsOfTheGroupedRecords)
{
    TestRecords records;
    SalonModel *patronised = records.salon({.name = QStringLiteral("Patronised"), .hasFIAPPatronage = true});
    SalonModel *other = records.salon({.name = QStringLiteral("Other")});
    ImageModel *apple = records.image(QStringLiteral("Apple"), QStringLiteral("img-a"));
    ImageModel *twin = records.image(QStringLiteral("Twin"), QStringLiteral("img-t"));
    ImageModel *twinCopy = records.image(QStringLiteral("Twin copy"), QStringLiteral("img-t"));
    struct Row {
        const char *id;
        ImageModel *image;
        SalonModel *salon;
        const char *title;
    };
    // Twin and Twin copy share the id img-t. e3 and e8 have no image at a patronised salon. e7 has
    // neither image nor salon, and e2 is at a salon without FIAP patronage. The excluded path
    // drops e2 and e7, so img-a takes "Apple first" from e4.
    const std::vector<Row> rows{
        {"e1", twin, patronised, "Twin as entered"}, {"e2", apple, other, "Apple"},
        {"e3", nullptr, patronised, "No image"},     {"e4", apple, patronised, "Apple first"},
        {"e5", twinCopy, patronised, "Twin copy"},   {"e6", apple, patronised, ""},
        {"e7", nullptr, nullptr, "No image"},        {"e8", nullptr, patronised, "No image"},
        {"e9", twin, patronised, "Twin again"},
    };
    QList<FIAPExcludedRecord> excluded;
    QList<FIAPResultRecord> eligible;
    for (const Row &row : rows) {
        EntryModel *entry = records.entry({.id = QString::fromLatin1(row.id), .image = row.image, .salon = row.salon});
        excluded.append({entry, QString::fromUtf8(row.title), QStringLiteral("Salon"), FIAPExclusionReason::notAccepted});
        // Only entries with an image become eligible records, keyed by their image's id; patronage
        // plays no part on this side.
        if (row.image)
            eligible.append({entry, row.image->id(), QString::fromUtf8(row.title), Country(QStringLiteral("England")), {}, {}});
    }
    const auto recordEntries = [](const auto &groupRecords) {
        QStringList ids;
        for (const auto &record : groupRecords)
            ids << record.entry->id();
        return ids;
    };
    // Flattens each group to "id|title|entries" so a whole group list compares as one string list.
    const auto described = [&](const auto &groups) {
        QStringList lines;
        for (const auto &group : groups)
            lines << group.id + u'|' + group.imageTitle + u'|' + recordEntries(group.records).join(u',');
        return lines;
    };

    // The reference path: keep only records whose salon exists and has FIAP patronage, then group
    // by key and build the groups.
    QList<FIAPExcludedRecord> patronisedRecords;
    for (const FIAPExcludedRecord &record : excluded) {
        if (record.entry->salon() && record.entry->salon()->hasFIAPPatronage())
            patronisedRecords.append(record);
    }
    QList<FIAPExcludedImageGroup> expectedExcluded =
        makeUnsortedFIAPExcludedImageGroups(groupExcludedRecordsByImageKey(patronisedRecords));
    QList<FIAPExcludedImageGroup> excludedGroups = unsortedPatronisedFIAPExcludedImageGroups(excluded);
    // Both sides are sorted by title first, so the comparison ignores the order in which the
    // unsorted builders return their groups.
    sortGroupsByImageTitle(expectedExcluded);
    sortGroupsByImageTitle(excludedGroups);
    EXPECT_EQ(described(excludedGroups), described(expectedExcluded));
    EXPECT_EQ(described(excludedGroups),
              (QStringList{"img-a|Apple first|e4,e6", "missing-image-e3|No image|e3", "missing-image-e8|No image|e8",
                           "img-t|Twin as entered|e1,e5,e9"}));

    QList<FIAPImageRecordGroup> expectedEligible =
        makeUnsortedFIAPImageRecordGroups(groupFIAPResultRecordsByImageID(eligible));
    QList<FIAPImageRecordGroup> eligibleGroups = unsortedFIAPImageRecordGroups(eligible);
    sortGroupsByImageTitle(expectedEligible);
    sortGroupsByImageTitle(eligibleGroups);
    EXPECT_EQ(described(eligibleGroups), described(expectedEligible));
    // e2 is kept here, so img-a takes its title "Apple" from e2. e6's empty title does not count,
    // as it is not the group's first record.
    EXPECT_EQ(described(eligibleGroups), (QStringList{"img-a|Apple|e2,e4,e6", "img-t|Twin as entered|e1,e5,e9"}));
    EXPECT_TRUE(unsortedFIAPImageRecordGroups({}).isEmpty());
    EXPECT_TRUE(unsortedPatronisedFIAPExcludedImageGroups({}).isEmpty());
}
