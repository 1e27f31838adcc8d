#include <gtest/gtest.h>

#include "models/EntryStatusLookup.h"
#include "models/Vocabulary.h"

using namespace Qt::Literals::StringLiterals;

// The look-up must answer as fromRawValue does for every text, also for texts read one after
// another, the recent ones of which it remembers by their characters' address.
TEST(EntryStatusLookup, AnswersAsFromRawValueForEveryText)
{
    QStringList texts{u"pending"_s, u"Pending "_s, u"HM"_s, u"Acceptance"_s, QString(), u""_s, u"Accepted"_s};
    for (const EntryStatus status : allCases<EntryStatus>())
        texts << rawValue(status);
    // Each text twice in a row, then all of them again in reverse order.
    QStringList readings;
    for (const QString &text : texts)
        readings << text << text;
    for (auto text = texts.crbegin(); text != texts.crend(); ++text)
        readings << *text;
    for (const QString &text : readings)
        EXPECT_EQ(entryStatusFromRawValue(text), fromRawValue<EntryStatus>(text)) << text.toStdString();
}

TEST(EntryStatusLookup, ATextChangedAfterItWasReadIsReadAfresh)
{
    QString text = u"Rejected"_s;
    EXPECT_EQ(entryStatusFromRawValue(text), EntryStatus::rejected);
    text[0] = u'X';
    EXPECT_EQ(entryStatusFromRawValue(text), std::nullopt);
    text = u"Trophy"_s;
    EXPECT_EQ(entryStatusFromRawValue(text), EntryStatus::trophy);
    text.chop(1);
    EXPECT_EQ(entryStatusFromRawValue(text), std::nullopt);
}
