#include <gtest/gtest.h>

#include "core/workspaces/salons/SalonsTestStore.h"
#include "workspaces/salons/SalonEditSession.h"

namespace {

class SalonEditSessionTest : public SalonsStoreTest
{
protected:
    SalonModel *rhone = nullptr;
    SalonModel *bristol = nullptr;

    void SetUp() override
    {
        rhone = addSalon({.name = QStringLiteral("Rh\u00F4ne"), .countryValue = QStringLiteral("France")});
        bristol = addSalon({.name = QStringLiteral("Bristol"),
                            .countryValue = QStringLiteral("England"),
                            .iaapTypeValue = QStringLiteral("Regional"),
                            .notes = QStringLiteral("Prints by post")});
        saveOrFail();
    }
};

TEST_F(SalonEditSessionTest, DuplicateNamesIgnoreCaseAccentsAndBlanksButNotTheSalonItself)
{
    SalonEditSession session(context, *bristol);
    const QList<SalonModel *> all = context.fetchSalons();
    struct Case {
        QString name;
        bool duplicate;
        bool canSave;
    };
    const QList<Case> cases{
        {QStringLiteral("Rhone"), true, false},
        {QStringLiteral("  RH\u00D4NE "), true, false},
        {QStringLiteral("BRISTOL"), false, true},
        {QStringLiteral("   "), false, false},
        {QStringLiteral("Bath"), false, true},
    };
    for (const Case &c : cases) {
        session.fields().name = c.name;
        EXPECT_EQ(session.isDuplicateName(all), c.duplicate) << c.name.toStdString();
        EXPECT_EQ(session.canSave(all), c.canSave) << c.name.toStdString();
    }
}

TEST_F(SalonEditSessionTest, UnsavedFlagFollowsTheComparedFields)
{
    SalonEditSession session(context, *bristol);
    EXPECT_FALSE(session.hasUnsavedChanges());
    session.fields().notes = QStringLiteral("Prints by post, two weeks");
    EXPECT_TRUE(session.hasUnsavedChanges());
    session.fields().notes = QStringLiteral("Prints by post");
    EXPECT_FALSE(session.hasUnsavedChanges());
    // The same canonical country is no edit.
    session.fields().countryValue = QStringLiteral("england ");
    EXPECT_FALSE(session.hasUnsavedChanges());
    session.fields().judgingDate = QDateTime(QDate(2026, 1, 1), QTime(), Qt::UTC);
    EXPECT_FALSE(session.hasUnsavedChanges());
}

TEST_F(SalonEditSessionTest, CancelAppliesTheSnapshotAndWritesNothing)
{
    SalonEditSession session(context, *bristol);
    session.fields().countryValue = QStringLiteral("england ");
    session.fields().name = QStringLiteral("Changed");
    session.cancelChanges();
    EXPECT_EQ(session.fields().countryValue, QStringLiteral("England"));
    EXPECT_EQ(session.fields().name, QStringLiteral("Bristol"));
    // An unknown scope reads as none, written back as "".
    EXPECT_EQ(session.fields().iaapTypeValue, QString());
    EXPECT_FALSE(session.hasUnsavedChanges());
    EXPECT_FALSE(context.hasChanges());
    EXPECT_EQ(bristol->iaapTypeValue(), QStringLiteral("Regional"));
}

TEST_F(SalonEditSessionTest, SaveStoresTrimmedNameAndEmptiesReferencesOfDisabledPatronages)
{
    SalonEditSession session(context, *bristol);
    session.fields().name = QStringLiteral("  Bristol Salon ");
    session.fields().psaReference = QStringLiteral("typed while off");
    session.fields().countryValue = QStringLiteral("Atlantis");

    ASSERT_FALSE(session.saveChanges(context.fetchSalons()));

    EXPECT_EQ(storedText("SELECT name FROM salon WHERE name LIKE 'Bristol%'"), QStringLiteral("Bristol Salon"));
    EXPECT_EQ(bristol->psaReference(), QString());
    EXPECT_EQ(bristol->countryValue(), QStringLiteral("Atlantis"));
    EXPECT_FALSE(session.hasUnsavedChanges());
    EXPECT_EQ(session.fields().name, QStringLiteral("Bristol Salon"));
}

TEST_F(SalonEditSessionTest, SaveRefusesABlankOrDuplicateName)
{
    SalonEditSession session(context, *bristol);
    session.fields().name = QStringLiteral("rhone");
    EXPECT_FALSE(session.saveChanges(context.fetchSalons()));
    EXPECT_EQ(bristol->name(), QStringLiteral("Bristol"));
    EXPECT_FALSE(context.hasChanges());
}

TEST_F(SalonEditSessionTest, FailedSaveKeepsWhatWasTypedAndStoresNothing)
{
    SalonEditSession session(context, *bristol);
    session.fields().name = QStringLiteral(" Bristol 2026 ");
    failWritesTo("salon");

    const auto error = session.saveChanges(context.fetchSalons());

    ASSERT_TRUE(error);
    EXPECT_FALSE(error->description().isEmpty());
    EXPECT_EQ(session.fields().name, QStringLiteral(" Bristol 2026 "));
    EXPECT_TRUE(session.hasUnsavedChanges());
    EXPECT_EQ(bristol->name(), QStringLiteral("Bristol"));
    EXPECT_FALSE(context.hasChanges());
}

TEST_F(SalonEditSessionTest, ConfirmedPatronageRemovalIsStoredOnlyBySave)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Paris"),
                                  .hasFIAPPatronage = true,
                                  .fiapReference = QStringLiteral("2026/1"),
                                  .hasIAAPPatronage = true});
    EntryModel *gold = addEntry(salon, image, QStringLiteral("FIAP Gold Medal"), 40, QStringLiteral("Gold"));
    EntryModel *ribbon = addEntry(salon, image, QStringLiteral("FIAP Ribbon"), 38, QStringLiteral("Ribbon"));
    EntryModel *trophy = addEntry(salon, image, QStringLiteral("Trophy"), 39);
    EntryModel *iaap = addEntry(salon, image, QStringLiteral("IAAP Gold Medal"), 41);
    saveOrFail();
    SalonEditSession session(context, *salon);

    const auto request = session.setPatronage(Patronage::fiap, false);
    ASSERT_TRUE(request);
    ASSERT_EQ(request->entries.size(), 2);
    EXPECT_TRUE(request->message().startsWith(QStringLiteral("This salon contains 2 FIAP-specific results.")));
    EXPECT_TRUE(request->message().contains(QStringLiteral("these results")));
    EXPECT_TRUE(session.fields().hasFIAPPatronage);

    session.confirmPatronageRemoval(*request);
    EXPECT_FALSE(session.fields().hasFIAPPatronage);
    EXPECT_EQ(session.fields().fiapReference, QString());
    EXPECT_EQ(session.statusValueShown(*gold), QStringLiteral("Pending"));
    EXPECT_FALSE(session.scoreShown(*ribbon));
    EXPECT_EQ(session.statusValueShown(*trophy), QStringLiteral("Trophy"));
    EXPECT_FALSE(context.hasChanges());
    EXPECT_EQ(gold->statusValue(), QStringLiteral("FIAP Gold Medal"));

    ASSERT_FALSE(session.saveChanges(context.fetchSalons()));
    EXPECT_EQ(storedText("SELECT hasFIAPPatronage || '/' || fiapReference FROM salon WHERE name = 'Paris'"),
              QStringLiteral("0/"));
    EXPECT_EQ(gold->statusValue(), QStringLiteral("Pending"));
    EXPECT_FALSE(gold->score());
    EXPECT_EQ(ribbon->statusValue(), QStringLiteral("Pending"));
    EXPECT_EQ(trophy->statusValue(), QStringLiteral("Trophy"));
    EXPECT_EQ(iaap->score(), 41);
}

TEST_F(SalonEditSessionTest, CancelBringsBackAConfirmedRemoval)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Paris"), .hasFIAPPatronage = true,
                                  .fiapReference = QStringLiteral("2026/1")});
    EntryModel *gold = addEntry(salon, image, QStringLiteral("FIAP Gold Medal"), 40);
    saveOrFail();
    SalonEditSession session(context, *salon);
    session.confirmPatronageRemoval(*session.setPatronage(Patronage::fiap, false));
    EXPECT_TRUE(session.hasUnsavedChanges());
    session.cancelChanges();
    EXPECT_TRUE(session.fields().hasFIAPPatronage);
    EXPECT_EQ(session.fields().fiapReference, QStringLiteral("2026/1"));
    EXPECT_EQ(session.statusValueShown(*gold), QStringLiteral("FIAP Gold Medal"));
    EXPECT_EQ(session.scoreShown(*gold), 40);
    EXPECT_FALSE(session.hasUnsavedChanges());
}

TEST_F(SalonEditSessionTest, ShowingANationalSalonAppliesTheRuleAsUnsavedEdits)
{
    SalonModel *salon = addSalon({.name = QStringLiteral("Mixed"),
                                  .hasFIAPPatronage = true,
                                  .fiapReference = QStringLiteral("F1"),
                                  .iaapTypeValue = QStringLiteral("International"),
                                  .hasBPEPatronage = true,
                                  .bpeReference = QStringLiteral("Club"),
                                  .hasUKICPGPatronage = true,
                                  .ukicpgReference = QStringLiteral("U1")});
    saveOrFail();
    SalonEditSession session(context, *salon);
    EXPECT_TRUE(session.fields().hasBPEPatronage);
    EXPECT_FALSE(session.fields().hasUKICPGPatronage);
    EXPECT_FALSE(session.fields().hasFIAPPatronage);
    EXPECT_EQ(session.fields().iaapTypeValue, QStringLiteral("National"));
    EXPECT_TRUE(session.hasUnsavedChanges());
    EXPECT_FALSE(context.hasChanges());
    EXPECT_EQ(storedText("SELECT hasFIAPPatronage FROM salon WHERE name = 'Mixed'"), QStringLiteral("1"));

    ASSERT_FALSE(session.saveChanges(context.fetchSalons()));
    EXPECT_EQ(storedText("SELECT hasFIAPPatronage || hasUKICPGPatronage || hasBPEPatronage || iaapTypeValue || "
                         "bpeReference FROM salon WHERE name = 'Mixed'"),
              QStringLiteral("001NationalClub"));
}

TEST_F(SalonEditSessionTest, StatisticsReadTheWorkingCopy)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Paris"), .hasFIAPPatronage = true});
    addEntry(salon, image, QStringLiteral("FIAP Gold Medal"));
    addEntry(salon, image, QStringLiteral("Rejected"));
    saveOrFail();
    SalonEditSession session(context, *salon);
    EXPECT_EQ(session.statistics().awardCount, 1);
    session.confirmPatronageRemoval(*session.setPatronage(Patronage::fiap, false));
    EXPECT_EQ(session.statistics().awardCount, 0);
    EXPECT_EQ(session.statistics().pendingCount, 1);
}

} // namespace
