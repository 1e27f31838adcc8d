/*
 * Tests FIAPApplicationEvidenceReview, the texts in FIAPApplicationEvidenceTexts and the
 * FIAPDossierStep built on a review, with FIAPApplicationCareer creating images, salons and
 * entries. The fixture builds each review from FIAPEngine::status over the career's current
 * entries, a target and a list of selected image IDs. UserDefaults lives in a temporary folder, so
 * every test starts with no stored settings. Representative choices are kept in defaults as one
 * encoded map from image ID to entry ID under the target's key. storeMap and storedMap write and
 * read that map directly, so tests can plant stale or foreign choices and inspect what the review
 * writes back.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "engines/FIAPEngine.h"
#include "support/TestSupport.h"
#include "core/workspaces/distinctions/fiap/FIAPApplicationCareer.h"
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceReview.h"
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceTexts.h"
#include "workspaces/distinctions/fiap/FIAPApplicationStoredChoices.h"
#include "workspaces/distinctions/fiap/FIAPDossierStep.h"

namespace {

class FIAPApplicationEvidenceReviewTest : public ::testing::Test
{
protected:
    // Status is computed at this call, so entries added later are seen only by a review made
    // afterwards.
    FIAPApplicationEvidenceReview review(FIAPDistinction target, const QStringList &selected)
    {
        return FIAPApplicationEvidenceReview(target, FIAPEngine::status(career.entries, target), selected, defaults);
    }
    void storeMap(FIAPDistinction target, const QHash<QString, QString> &map)
    {
        // The review reads this key when asked rather than when built: a map stored after a review
        // exists still changes its answers, as the second test relies on.
        defaults.setString(FIAPApplicationStoredChoices::representativeKey(target), encodeStoredRecordIDs(map));
    }
    QHash<QString, QString> storedMap(FIAPDistinction target) const
    {
        return decodeStoredRecordIDs(defaults.string(FIAPApplicationStoredChoices::representativeKey(target)));
    }
    static QStringList ids(const QList<ImageModel *> &images)
    {
        QStringList list;
        for (const ImageModel *image : images)
            list.append(image->id());
        return list;
    }

    QTemporaryDir folder;
    // Declared after folder, because members initialise in declaration order and the directory
    // must exist before a file path is taken from it.
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.conf"))};
    FIAPApplicationCareer career;
};

} // namespace

TEST_F(FIAPApplicationEvidenceReviewTest, EvidenceWorksGroupByPhotographNewestSalonFirst)
{
    ImageModel *zebra = career.image(QStringLiteral("zebra"));
    ImageModel *apple = career.image(QStringLiteral("Apple"), QByteArray("thumb"));
    // Texts outside the country list are kept as typed, so case tells them apart.
    SalonModel *old = career.salon(QStringLiteral("Old"), QStringLiteral("Ruritania"), QStringLiteral("2024/1"),
                                   FiapCareer::day(2024, 1, 1));
    SalonModel *recent = career.salon(QStringLiteral("Recent"), QStringLiteral("Ruritania"), QStringLiteral("2025/1"),
                                      FiapCareer::day(2025, 1, 1));
    // Lower gets no date, which puts it after both dated salons among Apple's records.
    SalonModel *lower = career.salon(QStringLiteral("Lower"), QStringLiteral("ruritania"), QStringLiteral("2025/2"));
    career.entry(apple, old);
    career.entry(apple, recent);
    career.entry(apple, lower);
    career.entry(zebra, recent);
    // Only zebra is selected, so only its work is marked as a submission photograph.
    const FIAPApplicationEvidenceReview r = review(FIAPDistinction::nfiap, {zebra->id()});
    // Apple comes first; its three records run newest dated salon first (Recent in 2025, then Old
    // in 2024), with the undated Lower last.
    const QList<FIAPApplicationEvidenceWork> works = r.evidenceWorks();
    ASSERT_EQ(works.size(), 2);
    EXPECT_EQ(works[0].imageTitle, QStringLiteral("Apple"));
    EXPECT_EQ(works[0].image, apple);
    ASSERT_EQ(works[0].records.size(), 3);
    EXPECT_EQ(works[0].records[0].entry->salon()->name(), QStringLiteral("Recent"));
    EXPECT_EQ(works[0].records[1].entry->salon()->name(), QStringLiteral("Old"));
    EXPECT_EQ(works[0].records[2].entry->salon()->name(), QStringLiteral("Lower"));
    // Case makes two countries; the lower-case one sorts after every capital.
    EXPECT_EQ(works[0].countryCount(), 2);
    EXPECT_EQ(works[0].countriesText(), QStringLiteral("Ruritania, ruritania"));
    // The caption pairs the record count with the country count, and each noun turns singular at
    // 1, as the zebra caption shows.
    EXPECT_EQ(works[0].captionText(), QStringLiteral("3 evidence records \u00B7 2 countries"));
    EXPECT_FALSE(works[0].isSubmissionPhotograph);
    EXPECT_TRUE(works[1].isSubmissionPhotograph);
    EXPECT_EQ(works[1].captionText(), QStringLiteral("1 evidence record \u00B7 1 country"));
    // Countries are counted across every record of the review, giving Ruritania and ruritania, so
    // 2.
    EXPECT_EQ(r.qualifyingCountryCount(), 2);

    // A selected ID with no records yields no work at all, not an empty one.
    EXPECT_TRUE(makeEvidenceWorks({}, {QStringLiteral("x")}).isEmpty());
    FIAPApplicationEvidenceWork none;
    // A default work has no records, so its country text falls back to "No countries".
    EXPECT_EQ(none.countriesText(), QStringLiteral("No countries"));
}

TEST_F(FIAPApplicationEvidenceReviewTest, SelectedWorksFollowTheStoredOrderAndRepresentativesMustBeCandidates)
{
    // Six works with three results each, rotating over the first five countries, so every work has
    // three candidate records.
    const QList<ImageModel *> works = career.addWorks(6, 3, 5);
    const QStringList chosen{works[4]->id(), works[1]->id(), QStringLiteral("gone"), works[3]->id()};
    // The chosen list puts a missing ID, "gone", among real ones.
    FIAPApplicationEvidenceReview r = review(FIAPDistinction::nfiap, chosen);
    // The missing ID is dropped, and the rest keep the chosen order 4, 1, 3 rather than the career
    // order.
    const QList<FIAPApplicationEligibleWork> selected = r.selectedSubmissionWorks();
    ASSERT_EQ(selected.size(), 3);
    EXPECT_EQ(selected[0].imageID, works[4]->id());
    EXPECT_EQ(selected[1].imageID, works[1]->id());
    EXPECT_EQ(selected[2].imageID, works[3]->id());

    // A stored choice naming another photograph's entry is no choice.
    const QString otherEntry = r.candidateRecords(works[0]->id()).first().id();
    storeMap(FIAPDistinction::nfiap, {{works[4]->id(), otherEntry}, {works[1]->id(), r.candidateRecords(works[1]->id())[2].id()}});
    // A record comes back only when the stored entry ID is among that image's own candidates.
    EXPECT_FALSE(r.representativeRecord(works[4]->id()));
    EXPECT_EQ(FIAPApplicationEvidenceTexts::representativeSummary(r.representativeRecord(works[4]->id())),
              QStringLiteral("Representative result not selected"));
    // representativeSelection echoes the raw stored ID even when it is invalid. It falls back to
    // the first candidate when nothing is stored (works[3]) and is empty for an unknown image.
    EXPECT_EQ(r.representativeSelection(works[4]->id()), otherEntry);
    EXPECT_EQ(r.representativeSelection(works[3]->id()), r.candidateRecords(works[3]->id()).first().id());
    EXPECT_EQ(r.representativeSelection(QStringLiteral("gone")), QString());
    // Only works[1] has a valid stored choice; the fallback shown for works[3] does not count as
    // chosen.
    ASSERT_EQ(r.submissionRepresentatives().size(), 1);
    EXPECT_EQ(r.submissionRepresentatives()[0].imageID, works[1]->id());

    // Storing the choices keeps the valid one, repairs the stale one and drops the rest.
    storeMap(FIAPDistinction::nfiap, {{works[4]->id(), otherEntry},
                                      {works[1]->id(), r.candidateRecords(works[1]->id())[2].id()},
                                      {works[5]->id(), QStringLiteral("unchosen")}});
    // The map is rewritten for the selected works only. works[1] keeps its third candidate,
    // works[4] is reset to its first candidate, and works[5], which is not selected, is dropped.
    r.storeRepresentativeChoices();
    const QHash<QString, QString> map = storedMap(FIAPDistinction::nfiap);
    // Three keys, one per selected work, after which all three have valid representatives.
    EXPECT_EQ(map.size(), 3);
    EXPECT_EQ(map.value(works[1]->id()), r.candidateRecords(works[1]->id())[2].id());
    EXPECT_EQ(map.value(works[4]->id()), r.candidateRecords(works[4]->id()).first().id());
    EXPECT_FALSE(map.contains(QStringLiteral("gone")));
    EXPECT_EQ(r.submissionRepresentatives().size(), 3);

    // A pick is stored at once, other photographs untouched.
    r.setRepresentativeSelection(works[3]->id(), r.candidateRecords(works[3]->id())[1].id());
    // The pick for works[3] reached defaults without a separate store call.
    EXPECT_EQ(storedMap(FIAPDistinction::nfiap).value(works[3]->id()), r.candidateRecords(works[3]->id())[1].id());
    // works[1] still holds the value written by storeRepresentativeChoices.
    EXPECT_EQ(storedMap(FIAPDistinction::nfiap).value(works[1]->id()), map.value(works[1]->id()));
}

TEST_F(FIAPApplicationEvidenceReviewTest, RequirementTextsNameEveryShortfall)
{
    // AFIAP: 70 of 75, 15 of 15 countries, 19 of 20 works.
    career.addWorks(18, 3, 15);
    // The 18 works of 3 give 54 results, and this one work of 16 brings the total to 70 over 19
    // works, all 15 countries reached.
    career.addWorks(1, 16, 15);
    const FIAPApplicationEvidenceReview r = review(FIAPDistinction::afiap, {});
    ASSERT_TRUE(r.status().targetProgress);
    EXPECT_EQ(r.status().targetProgress->results, 70);
    EXPECT_FALSE(r.isEvidenceRequirementMet());
    // Only unmet parts are listed, results before works, with a singular noun for 1. That is 75 −
    // 70 = 5 acceptances and 20 − 19 = 1 work; countries are met and left out.
    EXPECT_EQ(r.requirementShortfallText(), QStringLiteral("Missing 5 acceptances, 1 work"));
    EXPECT_EQ(r.requirementSummaryText(), QStringLiteral("70 qualifying acceptances \u00B7 15 countries \u00B7 19 works"));
    EXPECT_EQ(r.evidenceTiles(), (QList<FIAPApplicationEvidenceReview::Tile>{
                                     {QStringLiteral("70"), QStringLiteral("qualifying acceptances available")},
                                     {QStringLiteral("15"), QStringLiteral("countries")},
                                     {QStringLiteral("19"), QStringLiteral("works")}}));
    // The Page C tiles end with the number of evidence records, here all 70.
    EXPECT_EQ(r.pageCTiles().last(), (FIAPApplicationEvidenceReview::Tile{QStringLiteral("70"),
                                                                           QStringLiteral("Page C evidence records")}));
    EXPECT_EQ(r.pageCTiles().first().caption, QStringLiteral("qualifying acceptances"));

    // Diamond 1 counts awards, and every result here is an acceptance, so its first tile shows 0
    // awards available.
    const FIAPApplicationEvidenceReview diamond = review(FIAPDistinction::efiapDiamond1, {});
    EXPECT_EQ(diamond.evidenceTiles().first(),
              (FIAPApplicationEvidenceReview::Tile{QStringLiteral("0"), QStringLiteral("qualifying awards available")}));
    EXPECT_EQ(diamond.requirementShortfallText(), QStringLiteral("Missing 50 awards, 10 countries, 15 works"));

    FIAPStatus unconfigured;
    // A default FIAPStatus has no target progress, so the review says the requirements are not
    // configured and never counts them as met.
    const FIAPApplicationEvidenceReview none(FIAPDistinction::nfiap, unconfigured, {}, defaults);
    EXPECT_EQ(none.requirementShortfallText(), QStringLiteral("Target requirements are not configured."));
    EXPECT_FALSE(none.isEvidenceRequirementMet());
    // Without progress, the tile caption falls back to acceptances.
    EXPECT_EQ(none.evidenceTiles()[0].caption, QStringLiteral("qualifying acceptances available"));
}

TEST_F(FIAPApplicationEvidenceReviewTest, ExpandedWorksToggleAndSurviveAStepChange)
{
    FIAPApplicationEvidenceReview r = review(FIAPDistinction::nfiap, {});
    // Toggling adds an absent ID and removes a present one.
    r.toggleWorkExpansion(QStringLiteral("a"));
    r.toggleWorkExpansion(QStringLiteral("b"));
    // Showing and then hiding the dossier step leaves the expanded set as it was.
    r.setDossierStepShown(true);
    r.setDossierStepShown(false);
    EXPECT_EQ(r.expandedWorkIDs(), (QSet<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    r.toggleWorkExpansion(QStringLiteral("a"));
    EXPECT_EQ(r.expandedWorkIDs(), QSet<QString>{QStringLiteral("b")});
}

TEST_F(FIAPApplicationEvidenceReviewTest, ResultTextsLeaveBlankPartsOut)
{
    ImageModel *work = career.image(QStringLiteral("Dune"));
    SalonModel *named = career.salon(QStringLiteral("Nordic Light"), QStringLiteral("Norway"), QStringLiteral("2025/33"),
                                     FiapCareer::day(2025, 3, 5));
    // A name and a reference made only of spaces count as blank and are left out of the texts.
    SalonModel *blank = career.salon(QStringLiteral("  "), QStringLiteral("Norway"), QStringLiteral("   "));
    SalonModel *noReference = career.salon(QStringLiteral("Quiet"), QStringLiteral("Spain"), QString());
    // Finds the audit's record for an entry by pointer; an entry the audit leaves out gives a
    // default record.
    const auto recordOf = [&](EntryModel *entry) {
        for (const FIAPResultRecord &record : FIAPEngine::audit(career.entries).includedRecords) {
            if (record.entry == entry)
                return record;
        }
        return FIAPResultRecord{};
    };
    const FIAPResultRecord ribbon = recordOf(career.entry(work, named, QStringLiteral("FIAP Ribbon")));
    const FIAPResultRecord spaces = recordOf(career.entry(work, blank));
    const FIAPResultRecord bare = recordOf(career.entry(work, noReference));
    EntryModel *orphan = career.entry(work, nullptr);
    // The copy keeps ribbon's country and reference but takes the salon-less orphan entry. This
    // separates what the texts read from the entry from what they read from the record.
    FIAPResultRecord withoutSalon = ribbon;
    withoutSalon.entry = orphan;
    withoutSalon.patronageYear = std::nullopt;

    using namespace FIAPApplicationEvidenceTexts;
    // Option labels run name · country · reference · result, and blank parts are skipped along
    // with their separators.
    EXPECT_EQ(representativeOptionLabel(ribbon), QStringLiteral("Nordic Light \u00B7 Norway \u00B7 2025/33 \u00B7 FIAP Ribbon"));
    // Summaries run result · reference · country; bare, an acceptance with no reference,
    // summarises as its country alone.
    EXPECT_EQ(representativeSummary(ribbon), QStringLiteral("FIAP Ribbon \u00B7 2025/33 \u00B7 Norway"));
    EXPECT_EQ(representativeOptionLabel(spaces), QStringLiteral("Norway \u00B7 Acceptance"));
    EXPECT_EQ(representativeSummary(bare), QStringLiteral("Spain"));
    // The label reads "Acceptance", not ribbon's "FIAP Ribbon", so the result and the salon name
    // come from the entry, while country and reference come from the record.
    EXPECT_EQ(representativeOptionLabel(withoutSalon), QStringLiteral("No salon \u00B7 Norway \u00B7 2025/33 \u00B7 Acceptance"));
    // Cells are name, country, date as day/month/year, reference and result.
    EXPECT_EQ(recordCells(ribbon), (QStringList{QStringLiteral("Nordic Light"), QStringLiteral("Norway"),
                                                QStringLiteral("05/03/2025"), QStringLiteral("2025/33"),
                                                QStringLiteral("FIAP Ribbon")}));
    // With no date and no reference, both cells show an em dash.
    EXPECT_EQ(recordCells(bare)[2], QStringLiteral("\u2014"));
    EXPECT_EQ(recordCells(bare)[3], QStringLiteral("\u2014"));
    withoutSalon.patronageYear = 2025;
    EXPECT_EQ(recordCells(withoutSalon)[0], QStringLiteral("No salon"));
    // Without a salon date, the date cell falls back to the patronage year.
    EXPECT_EQ(recordCells(withoutSalon)[2], QStringLiteral("2025"));
}

TEST_F(FIAPApplicationEvidenceReviewTest, TheDossierIsReadyOnlyWithEveryInput)
{
    // NFIAP met: 30 acceptances in 5 countries over 10 works, each work eligible.
    const QStringList works = ids(career.addWorks(10, 3, 5));
    // The first five works become the selected submission photographs.
    const QStringList five = works.mid(0, 5);
    FIAPApplicationEvidenceReview r = review(FIAPDistinction::nfiap, five);
    // The step reads the same defaults as the review, so settings written later change its
    // answers.
    FIAPDossierStep step(r, defaults);
    EXPECT_FALSE(step.isApplicantReadyForDossier());
    EXPECT_TRUE(step.postalAddressLines().isEmpty());
    // With no names stored, the file name is the target code alone.
    EXPECT_EQ(step.suggestedDossierFileName(), QStringLiteral("NFIAP.xlsx"));

    FIAPApplicationCareer::fillApplicant(defaults);
    EXPECT_TRUE(step.isApplicantReadyForDossier());
    defaults.setString(QStringLiteral("settings.photographer.address2"), QStringLiteral("  Flat 2 "));
    // address2 is trimmed and placed after address1; the lines run street, extra line, city,
    // postcode, country.
    EXPECT_EQ(step.postalAddressLines(), (QStringList{QStringLiteral("1 High Street"), QStringLiteral("Flat 2"),
                                                      QStringLiteral("York"), QStringLiteral("YO1 1AA"),
                                                      QStringLiteral("England")}));
    // Each bad value is set alone and then restored, so only one field is wrong per pass: a
    // lower-case sex, a padded country that does not map, a blank email.
    for (const auto &[key, value] : QList<QPair<QString, QString>>{{QStringLiteral("fiap.sex"), QStringLiteral("male")},
                                                                   {QStringLiteral("fiap.applicationCountry"), QStringLiteral(" UK ")},
                                                                   {QStringLiteral("email"), QStringLiteral("   ")}}) {
        SCOPED_TRACE(key.toStdString());
        const QString full = QStringLiteral("settings.photographer.") + key;
        const QString before = defaults.string(full);
        defaults.setString(full, value);
        EXPECT_FALSE(step.isApplicantReadyForDossier());
        defaults.setString(full, before);
    }
    // Optional address parts may stay blank.
    defaults.setString(QStringLiteral("settings.photographer.address2"), QString());
    EXPECT_TRUE(step.isApplicantReadyForDossier());
    EXPECT_EQ(step.applicantRows()[4], qMakePair(QStringLiteral("FIAP form sex"), QStringLiteral("Female")));
    EXPECT_EQ(step.applicantRows()[6].first, QStringLiteral("UN Code"));
    // The England application country maps to a UN code, so this row does not read "Not mapped".
    EXPECT_NE(step.applicantRows()[6].second, QStringLiteral("Not mapped"));

    // Nothing stored yet: no representative until the choices are stored.
    EXPECT_FALSE(step.canGenerateDossier(true));
    // Storing gives each of the five selected works its first candidate as representative, which
    // generation needs.
    r.storeRepresentativeChoices();
    EXPECT_TRUE(step.canGenerateDossier(true));
    // A false argument blocks generation even when every other input is ready.
    EXPECT_FALSE(step.canGenerateDossier(false));

    // A fixed time lets the snapshot's generation date be compared exactly.
    const QDateTime now = QDateTime(QDate(2026, 4, 1), QTime(10, 0), Qt::UTC);
    const FIAPDossierSnapshot snapshot = step.makeDossierSnapshot(now);
    EXPECT_EQ(snapshot.targetDistinction, FIAPDistinction::nfiap);
    EXPECT_EQ(snapshot.applicant.fiapFormSex, FIAPFormSex::female);
    // The selected works and their representatives keep the order of five.
    ASSERT_EQ(snapshot.selectedSubmissionWorks.size(), 5);
    ASSERT_EQ(snapshot.submissionRepresentatives.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(snapshot.selectedSubmissionWorks[i].imageID, five[i]);
        EXPECT_EQ(snapshot.submissionRepresentatives[i].imageID, five[i]);
    }
    // Evidence covers all 30 records of the career, not only those of the five selected works.
    EXPECT_EQ(snapshot.evidenceRecords.size(), 30);
    EXPECT_EQ(snapshot.targetProgress, r.status().targetProgress);
    EXPECT_EQ(snapshot.generationDate, now);

    // A stale choice for one photograph makes the step not ready.
    r.setRepresentativeSelection(five[2], QStringLiteral("stale"));
    // An entry ID that is not a candidate leaves one selected work without a representative, so
    // generation is refused.
    EXPECT_FALSE(step.canGenerateDossier(true));
}

TEST(FIAPDossierFileName, IsMadeOfTheCodeAndTheNamesSafely)
{
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.conf"))};
    struct Case {
        FIAPDistinction target;
        QString given;
        QString surname;
        QString name;
    };
    // Spaces, hyphens and apostrophes each become an underscore, and whitespace-only names are
    // left out. An e followed by a combining acute ends up as the single precomposed é.
    for (const Case &c : {Case{FIAPDistinction::efiapBronze, QStringLiteral("A B"), QStringLiteral("C-D"),
                               QStringLiteral("EFIAP_b_A_B_C_D.xlsx")},
                          Case{FIAPDistinction::afiap, QStringLiteral("  "), QStringLiteral("\n"), QStringLiteral("AFIAP.xlsx")},
                          Case{FIAPDistinction::nfiap, QStringLiteral("Zo\u0065\u0301"), QStringLiteral("O'Neil"),
                               QStringLiteral("NFIAP_Zo\u00e9_O_Neil.xlsx")}}) {
        SCOPED_TRACE(c.name.toStdString());
        defaults.setString(QStringLiteral("settings.photographer.givenNames"), c.given);
        defaults.setString(QStringLiteral("settings.photographer.surname"), c.surname);
        // An empty status is enough, since the name depends only on the target and the stored
        // names.
        const FIAPApplicationEvidenceReview review(c.target, FIAPStatus{}, {}, defaults);
        EXPECT_EQ(FIAPDossierStep(review, defaults).suggestedDossierFileName(), c.name);
    }
}
