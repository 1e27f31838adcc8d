#include <gtest/gtest.h>

#include "workspaces/distinctions/shared/SafeFileName.h"

namespace {

struct SafeFileNameCase
{
    QStringList parts;
    QString expected;
};

class SafeFileNameTest : public testing::TestWithParam<SafeFileNameCase>
{
};

TEST_P(SafeFileNameTest, KeepsLettersAndNumbersAndReplacesEveryOtherCharacter)
{
    EXPECT_EQ(safeFileNameStem(GetParam().parts), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeFileNameTest,
    testing::Values(
        SafeFileNameCase{{"BPE2", "Preview", "Jo Ann", "Smith-Jones"}, "BPE2_Preview_Jo_Ann_Smith_Jones"},
        SafeFileNameCase{{"EFIAP/b", "A B", "C-D"}, "EFIAP_b_A_B_C_D"},
        // Blank parts are dropped before joining; a lone code stays.
        SafeFileNameCase{{"No Crown", "", "  ", "\n"}, "No_Crown"},
        SafeFileNameCase{{"AFIAP", " \t", ""}, "AFIAP"},
        SafeFileNameCase{{}, ""},
        SafeFileNameCase{{" ", "\n"}, ""},
        // Parts are trimmed, but inner runs are replaced one for one, not collapsed.
        SafeFileNameCase{{"  O'Neil  ", "St. John"}, "O_Neil_St__John"},
        SafeFileNameCase{{"a__b"}, "a__b"},
        // Accented letters stay whether typed composed or decomposed; the result is NFC.
        SafeFileNameCase{{QString::fromUtf8("Ren\u00e9e")}, QString::fromUtf8("Ren\u00e9e")},
        SafeFileNameCase{{QString::fromUtf8("Rene\u0301e")}, QString::fromUtf8("Ren\u00e9e")},
        // Letters and digits of other scripts stay; a character outside the basic plane counts once.
        SafeFileNameCase{{QString::fromUtf8("\u5c71\u7530"), QString::fromUtf8("\u0664\u0662")},
                         QString::fromUtf8("\u5c71\u7530_\u0664\u0662")},
        SafeFileNameCase{{QString::fromUtf8("a\U0001F600b")}, "a_b"},
        SafeFileNameCase{{QString::fromUtf8("\U0001D400x")}, QString::fromUtf8("\U0001D400x")},
        // An emoji with a modifier is one character: one "_".
        SafeFileNameCase{{QString::fromUtf8("x\U0001F44D\U0001F3FDy")}, "x_y"}),
    [](const testing::TestParamInfo<SafeFileNameCase> &info) { return std::to_string(info.index); });

} // namespace
