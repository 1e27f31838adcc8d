// The fixture program of SkipReportCheck.cmake: suites whose tests pass, are skipped or fail, run
// through the same test main and the same registration as the real test programs. It is never
// registered as a test itself; its one failing test fails on purpose.
#include <gtest/gtest.h>

#include <unistd.h>

TEST(SkipFixturePassing, First)
{
    EXPECT_EQ(1 + 1, 2);
}

TEST(SkipFixturePassing, Second)
{
    EXPECT_EQ(2 * 2, 4);
}

TEST(SkipFixtureMixed, Runs)
{
    EXPECT_EQ(1 + 1, 2);
}

TEST(SkipFixtureMixed, IsSkipped)
{
    GTEST_SKIP() << "the fixture's tool is missing";
}

TEST(SkipFixtureAlone, IsSkipped)
{
    GTEST_SKIP() << "the fixture's tool is missing";
}

TEST(SkipFixtureFailing, IsSkipped)
{
    GTEST_SKIP() << "the fixture's tool is missing";
}

TEST(SkipFixtureFailing, Fails)
{
    ADD_FAILURE() << "the fixture's failure, as the check expects";
}

class SkipFixtureRows : public ::testing::TestWithParam<int>
{
};

TEST_P(SkipFixtureRows, RunsUnlessOdd)
{
    if (GetParam() % 2 != 0)
        GTEST_SKIP() << "odd rows are skipped";
    EXPECT_EQ(GetParam() % 2, 0);
}

INSTANTIATE_TEST_SUITE_P(Numbers, SkipFixtureRows, ::testing::Values(2, 3));

// A suite of tests that need the superuser: labelled "root", skipped with its reason by others.
TEST(SkipFixtureAsSuperuser, NeedsTheSuperuser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the fixture needs the superuser";
    EXPECT_EQ(geteuid(), 0u);
}

TEST(SkipFixtureAsSuperuser, AlsoNeedsTheSuperuser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "the fixture needs the superuser";
    EXPECT_EQ(geteuid(), 0u);
}
