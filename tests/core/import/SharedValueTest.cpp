/*
 * Checks that SharedOptional and SharedValue behave as plain values even though copies may share
 * storage. Writing through a non-const access, or calling reset, changes only the copy it is
 * called on. Equality compares the held values, including against std::optional and std::nullopt.
 */
#include <gtest/gtest.h>

#include <QString>

#include "import/SharedValue.h"

TEST(SharedValue, ACopyChangedThroughANonConstAccessLeavesTheOtherCopiesAsTheyWere)
{
    SharedOptional<QString> original(QStringLiteral("Dawn"));
    SharedOptional<QString> copy = original;
    *copy = QStringLiteral("Dusk");
    EXPECT_EQ(*original, QStringLiteral("Dawn"));
    EXPECT_EQ(*copy, QStringLiteral("Dusk"));
    // This copy shares its value with original, so the test shows that reset empties only this
    // copy and leaves original holding Dawn.
    SharedOptional<QString> emptied = original;
    emptied.reset();
    EXPECT_TRUE(original.has_value());
    EXPECT_FALSE(emptied.has_value());

    SharedValue<QString> value(QStringLiteral("Mist"));
    SharedValue<QString> valueCopy = value;
    valueCopy->append(QStringLiteral(" Rising"));
    EXPECT_EQ(*value, QStringLiteral("Mist"));
    EXPECT_EQ(*valueCopy, QStringLiteral("Mist Rising"));
    // A default value reads as T's default and becomes the copy's own when written.
    SharedValue<QString> blank;
    const SharedValue<QString> blankCopy = blank;
    *blank = QStringLiteral("Fog");
    EXPECT_EQ(*blankCopy, QString());
    EXPECT_EQ(*blank, QStringLiteral("Fog"));
}

TEST(SharedValue, EqualityComparesTheValuesHeldWhetherSharedOrNot)
{
    const SharedOptional<QString> dawn(QStringLiteral("Dawn"));
    const SharedOptional<QString> otherDawn(QStringLiteral("Dawn"));
    const SharedOptional<QString> empty;
    EXPECT_TRUE(dawn == otherDawn);
    EXPECT_FALSE(dawn == empty);
    EXPECT_TRUE(empty == SharedOptional<QString>());
    EXPECT_TRUE(dawn == std::optional<QString>(QStringLiteral("Dawn")));
    EXPECT_FALSE(dawn == std::optional<QString>());
    EXPECT_TRUE(empty == std::nullopt);
    EXPECT_FALSE(dawn == std::nullopt);
    // A default SharedValue equals one built from an empty QString, so for SharedValue an unset
    // value is the same as T's default.
    EXPECT_TRUE(SharedValue<QString>() == SharedValue<QString>(QString()));
    EXPECT_FALSE(SharedValue<QString>(QStringLiteral("a")) == SharedValue<QString>(QStringLiteral("b")));
}
