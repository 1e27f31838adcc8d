/*
 * Tests the selection of photographs for a FIAP distinction application. Each selection is built
 * from a target distinction, the engine's work requirement for it, the status computed from the
 * career's entries, and a UserDefaults store. The chosen image IDs are saved as an encoded list
 * under a per-target selection key. A map from image ID to representative record ID is saved under
 * a per-target representative key. The fixture helpers read and write those keys directly, so a
 * test can seed stored text, call toggleSelection or reconcileStoredSelection, and then check what
 * the selection wrote back.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "engines/FIAPEngine.h"
#include "support/TestSupport.h"
#include "core/workspaces/distinctions/fiap/FIAPApplicationCareer.h"
#include "workspaces/distinctions/fiap/FIAPApplicationStoredChoices.h"
#include "workspaces/distinctions/fiap/FIAPSubmissionPhotographSelection.h"

namespace {

// Gives each test its own defaults file and career, so stored choices from one test never reach
// another.
class FIAPSubmissionPhotographSelectionTest : public ::testing::Test
{
protected:
    // Each call builds a new selection from the career's current entries, so works added earlier
    // in the test are counted.
    FIAPSubmissionPhotographSelection selection(FIAPDistinction target = FIAPDistinction::nfiap)
    {
        // Dereferencing the requirement assumes the engine defines one for every target these
        // tests use.
        return FIAPSubmissionPhotographSelection(target, *FIAPEngine::applicationWorkRequirement(target),
                                                 FIAPEngine::status(career.entries, target), defaults);
    }
    QStringList storedSelection(FIAPDistinction target = FIAPDistinction::nfiap) const
    {
        // Decodes the raw stored text the way the selection does; unreadable text comes back as an
        // empty list.
        return decodeStoredIDs(defaults.string(FIAPApplicationStoredChoices::selectionKey(target)));
    }
    QHash<QString, QString> storedMap(FIAPDistinction target = FIAPDistinction::nfiap) const
    {
        return decodeStoredRecordIDs(defaults.string(FIAPApplicationStoredChoices::representativeKey(target)));
    }
    void store(const QStringList &ids, FIAPDistinction target = FIAPDistinction::nfiap)
    {
        // Writes past the selection object, to mimic choices left over from an earlier session or
        // changed elsewhere.
        defaults.setString(FIAPApplicationStoredChoices::selectionKey(target), encodeStoredIDs(ids));
    }

    QTemporaryDir folder;
    // The file lives in the temporary folder, so every fixture starts with no stored keys.
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.conf"))};
    FIAPApplicationCareer career;
};

QStringList ids(const QList<ImageModel *> &images)
{
    QStringList list;
    for (const ImageModel *image : images)
        list.append(image->id());
    return list;
}

} // namespace

// Round trips keep order, duplicates, quotes and non-ASCII text. Empty values encode as "[]" and
// "{}". Text of the wrong shape decodes to empty instead of failing: an object where a list is
// expected, a non-string element, an unterminated array or a bare string. Each key is a fixed
// prefix followed by the distinction's short label.
TEST(FIAPApplicationStoredChoices, ConversionsRoundTripAndReadBadTextAsEmpty)
{
    const QStringList list{QStringLiteral("a"), QStringLiteral("\u00e9\"x"), QStringLiteral("a")};
    EXPECT_EQ(decodeStoredIDs(encodeStoredIDs(list)), list);
    EXPECT_EQ(encodeStoredIDs({}), QStringLiteral("[]"));
    const QHash<QString, QString> map{{QStringLiteral("img"), QStringLiteral("entry")}};
    EXPECT_EQ(decodeStoredRecordIDs(encodeStoredRecordIDs(map)), map);
    EXPECT_EQ(encodeStoredRecordIDs({}), QStringLiteral("{}"));
    for (const QString &bad : {QStringLiteral("word"), QStringLiteral("{\"a\":\"b\"}"), QStringLiteral("[1,\"a\"]"),
                               QStringLiteral(""), QStringLiteral("[\"a\""), QStringLiteral("\"a\"")})
        EXPECT_TRUE(decodeStoredIDs(bad).isEmpty()) << bad.toStdString();
    for (const QString &bad : {QStringLiteral("word"), QStringLiteral("[\"a\"]"), QStringLiteral("{\"a\":1}")})
        EXPECT_TRUE(decodeStoredRecordIDs(bad).isEmpty()) << bad.toStdString();
    EXPECT_EQ(FIAPApplicationStoredChoices::selectionKey(FIAPDistinction::efiapBronze),
              QStringLiteral("settings.photographer.fiap.applicationSelection.EFIAP/b"));
    EXPECT_EQ(FIAPApplicationStoredChoices::representativeKey(FIAPDistinction::efiapDiamond1),
              QStringLiteral("settings.photographer.fiap.applicationRepresentativeEvidence.EFIAP/d1"));
}

// "EFIAP/b" shares the "EFIAP" prefix, so this checks that the two keys stay separate and neither
// write overwrites the other.
TEST_F(FIAPSubmissionPhotographSelectionTest, KeysWithASlashRoundTripBesideTheirPrefix)
{
    const QList<ImageModel *> works = career.addWorks(2, 1, 1, QStringLiteral("FIAP Gold Medal"));
    store({QStringLiteral("efiap")}, FIAPDistinction::efiap);
    store(ids(works), FIAPDistinction::efiapBronze);
    EXPECT_EQ(storedSelection(FIAPDistinction::efiapBronze), ids(works));
    EXPECT_EQ(storedSelection(FIAPDistinction::efiap), QStringList{QStringLiteral("efiap")});
}

TEST_F(FIAPSubmissionPhotographSelectionTest, TogglingStopsAtFiveAndFillsTheRepresentativeOnce)
{
    // Unreadable stored text has to behave like an empty selection, which the "0 of 5" count below
    // confirms.
    defaults.setString(FIAPApplicationStoredChoices::selectionKey(FIAPDistinction::nfiap), QStringLiteral("plain word"));
    const QList<ImageModel *> works = career.addWorks(6, 3, 5);
    FIAPSubmissionPhotographSelection s = selection();
    ASSERT_EQ(s.eligibleWorks().size(), 6);
    EXPECT_EQ(s.countText(), QStringLiteral("0 of 5 selected"));
    EXPECT_EQ(s.availableText(), QStringLiteral("6 qualifying photographs available"));
    EXPECT_FALSE(s.canContinue());

    // Every toggle is persisted at once, as the raw stored JSON checked next shows.
    s.toggleSelection(works[0]->id());
    EXPECT_EQ(defaults.string(FIAPApplicationStoredChoices::selectionKey(FIAPDistinction::nfiap)),
              QStringLiteral("[\"%1\"]").arg(works[0]->id()));
    for (int i = 1; i < 5; ++i)
        s.toggleSelection(works[i]->id());
    EXPECT_TRUE(s.canContinue());
    EXPECT_TRUE(s.isSelectionLimitReached());
    // At the limit of five, selecting a sixth photograph is ignored, and each of the five picked
    // works has exactly one representative entry.
    s.toggleSelection(works[5]->id());
    EXPECT_EQ(storedSelection(), ids(works.mid(0, 5)));
    EXPECT_EQ(storedMap().size(), 5);

    // Removing keeps the representative; a changed one survives choosing again.
    s.toggleSelection(works[2]->id());
    EXPECT_FALSE(s.isSelected(works[2]->id()));
    EXPECT_FALSE(s.isSelectionLimitReached());
    QHash<QString, QString> map = storedMap();
    // Simulates a representative changed by the user while the photograph is deselected;
    // re-selecting must not overwrite it with the default.
    map.insert(works[2]->id(), QStringLiteral("picked"));
    defaults.setString(FIAPApplicationStoredChoices::representativeKey(FIAPDistinction::nfiap), encodeStoredRecordIDs(map));
    s.toggleSelection(works[2]->id());
    EXPECT_EQ(storedMap().value(works[2]->id()), QStringLiteral("picked"));
    // A re-selected photograph is appended at the end, not put back in its old place.
    EXPECT_EQ(storedSelection().last(), works[2]->id());
}

// Stored IDs that are no longer eligible (here "x" and "y") are removed, and the warning counts
// every removed entry, repeats included. Repeats of an eligible ID are dropped without being
// counted. When anything is removed, stale representative entries go too and one remains per
// distinct kept ID. When nothing changes, the stored map is left exactly as it was.
TEST_F(FIAPSubmissionPhotographSelectionTest, ReconciliationDropsPhotographsThatNoLongerQualify)
{
    const QList<ImageModel *> works = career.addWorks(5, 3, 5);
    const QString a = works[0]->id(), b = works[1]->id(), c = works[2]->id(), d = works[3]->id(), e = works[4]->id();
    struct Case {
        QStringList stored;
        QStringList written;
        std::optional<QString> warning;
    };
    const QList<Case> cases{
        {{a, b}, {a, b}, std::nullopt},
        {{a, QStringLiteral("x")}, {a},
         QStringLiteral("1 previously selected photograph no longer qualifies and has been removed.")},
        {{QStringLiteral("x"), a, QStringLiteral("y")}, {a},
         QStringLiteral("2 previously selected photographs no longer qualify and have been removed.")},
        // The same ineligible photograph stored twice counts twice.
        {{QStringLiteral("x"), QStringLiteral("x")}, {},
         QStringLiteral("2 previously selected photographs no longer qualify and have been removed.")},
        // Repeats are dropped before the cut to five, so no chosen photograph is lost.
        {{a, a, QStringLiteral("x"), b, c, d, e}, {a, b, c, d, e},
         QStringLiteral("1 previously selected photograph no longer qualifies and has been removed.")},
    };
    // All cases share one defaults store, so each one overwrites both keys before it builds its
    // selection.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.stored.join(QLatin1Char(',')).toStdString());
        store(k.stored);
        defaults.setString(FIAPApplicationStoredChoices::representativeKey(FIAPDistinction::nfiap),
                           encodeStoredRecordIDs({{QStringLiteral("x"), QStringLiteral("old")}}));
        FIAPSubmissionPhotographSelection s = selection();
        s.reconcileStoredSelection();
        EXPECT_EQ(storedSelection(), k.written);
        EXPECT_EQ(s.removalWarning(), k.warning);
        if (k.warning) {
            EXPECT_FALSE(storedMap().contains(QStringLiteral("x")));
            EXPECT_EQ(storedMap().size(), QSet<QString>(k.written.begin(), k.written.end()).size());
        } else {
            // Nothing changed: the map is untouched.
            EXPECT_EQ(storedMap().value(QStringLiteral("x")), QStringLiteral("old"));
        }
    }
}

// Six stored photographs that all qualify survive reconciliation. The count then reads "6 of 5",
// continuing is blocked and the limit is reported as reached. Removing one brings the count to
// five and allows continuing.
TEST_F(FIAPSubmissionPhotographSelectionTest, SixStoredEligiblePhotographsStayUntilOneIsRemoved)
{
    const QStringList six = ids(career.addWorks(7, 3, 5)).mid(0, 6);
    store(six);
    FIAPSubmissionPhotographSelection s = selection();
    s.reconcileStoredSelection();
    EXPECT_EQ(storedSelection(), six);
    EXPECT_EQ(s.countText(), QStringLiteral("6 of 5 selected"));
    EXPECT_FALSE(s.canContinue());
    EXPECT_TRUE(s.isSelectionLimitReached());
    s.toggleSelection(six[1]);
    EXPECT_EQ(storedSelection(), (QStringList{six[0], six[2], six[3], six[4], six[5]}));
    EXPECT_TRUE(s.canContinue());
    // The hand-over keeps the stored order, each photograph once.
    store({six[3], six[0], six[3], six[1]});
    EXPECT_EQ(s.handOverImageIDs(), (QStringList{six[3], six[0], six[1]}));
}

// The work has a plain acceptance and two FIAP awards. The default representative skips the plain
// acceptance and takes the first award in qualifying order.
TEST_F(FIAPSubmissionPhotographSelectionTest, AFIAPAwardIsPreferredAsRepresentative)
{
    ImageModel *work = career.image(QStringLiteral("Harbour"));
    EntryModel *plain = career.accept(work, QStringLiteral("England"));
    EntryModel *ribbon = career.accept(work, QStringLiteral("France"), QStringLiteral("FIAP Ribbon"));
    career.accept(work, QStringLiteral("Spain"), QStringLiteral("FIAP Gold Medal"));
    // Guards that the plain acceptance really exists, so choosing the ribbon shows a preference
    // and not the absence of another choice.
    ASSERT_NE(plain, nullptr);
    const std::optional<FIAPResultRecord> chosen = selection().defaultRepresentativeRecord(work->id());
    ASSERT_TRUE(chosen);
    // Candidates come in qualifying order (title, then salon name): the ribbon's salon is first
    // among the awards.
    EXPECT_EQ(chosen->id(), ribbon->id());
    // An ID with no eligible work yields no record instead of failing.
    EXPECT_FALSE(selection().defaultRepresentativeRecord(QStringLiteral("unknown")));
}

// The requirement sentence takes its result count, metric and country count from the target's
// requirement and pluralises each count separately. With an empty status no photographs are
// available.
TEST(FIAPSubmissionPhotographTexts, RequirementSentenceAndCaptionsFollowTheirCounts)
{
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.conf"))};
    struct Case {
        FIAPDistinction target;
        QString sentence;
    };
    for (const Case &c : {Case{FIAPDistinction::nfiap, QStringLiteral("Each photograph must have at least 2 qualifying "
                                                                      "acceptances in at least 3 countries.")},
                          Case{FIAPDistinction::efiapBronze, QStringLiteral("Each photograph must have at least 1 qualifying "
                                                                            "award in at least 5 countries.")},
                          Case{FIAPDistinction::efiapDiamond6, QStringLiteral("Each photograph must have at least 3 "
                                                                              "qualifying awards in at least 5 countries.")}}) {
        FIAPSubmissionPhotographSelection s(c.target, *FIAPEngine::applicationWorkRequirement(c.target), FIAPStatus{}, defaults);
        EXPECT_EQ(s.requirementSentence(), c.sentence);
        EXPECT_EQ(s.availableText(), QStringLiteral("0 qualifying photographs available"));
    }
    FIAPApplicationEligibleWork work;
    work.qualifyingResultCount = 1;
    work.qualifyingCountryCount = 1;
    work.resultMetric = FIAPRequirementResultMetric::awards;
    // Both counts are singular at one and plural otherwise, joined by a middle dot.
    EXPECT_EQ(FIAPSubmissionPhotographSelection::workCaption(work), QStringLiteral("1 qualifying award \u00B7 1 country"));
    work.qualifyingResultCount = 4;
    work.qualifyingCountryCount = 3;
    work.resultMetric = FIAPRequirementResultMetric::acceptances;
    EXPECT_EQ(FIAPSubmissionPhotographSelection::workCaption(work), QStringLiteral("4 qualifying acceptances \u00B7 3 countries"));
}
