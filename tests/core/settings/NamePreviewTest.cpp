/*
 * Checks the two display strings that NamePreview builds: the photographer's name with optional
 * letters after it, and the row of calculated distinctions.
 */
#include <gtest/gtest.h>

#include "settings/NamePreview.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// One set of previewName inputs; include says whether the letters are appended.
struct PreviewCase {
    QString fullName;
    bool include;
    QStringList letters;
    QString expected;
};

TEST(NamePreview, NameAndLettersJoinedBySingleSpaces)
{
    // A blank or whitespace-only name falls back to the placeholder, and surrounding whitespace, a
    // newline included, is trimmed. Letters are dropped when include is false. For example, an
    // empty name with AFIAP gives the placeholder followed by AFIAP.
    const QList<PreviewCase> cases = {
        {QString(), true, {}, u"Your Name"_s},
        {u"   \t "_s, true, {}, u"Your Name"_s},
        {u"  Ana Kowalska \n"_s, true, {}, u"Ana Kowalska"_s},
        {u"Ana Kowalska"_s, true, {u"EFIAP"_s, u"GPU Crown2"_s}, u"Ana Kowalska EFIAP GPU Crown2"_s},
        {u"Ana Kowalska"_s, false, {u"EFIAP"_s, u"GPU Crown2"_s}, u"Ana Kowalska"_s},
        {QString(), true, {u"AFIAP"_s}, u"Your Name AFIAP"_s},
    };
    for (const PreviewCase &c : cases)
        EXPECT_EQ(NamePreview::previewName(c.fullName, c.include, c.letters), c.expected)
            << c.fullName.toStdString();
}

TEST(NamePreview, CalculatedDistinctionsRowJoinsWithMiddleDots)
{
    // An empty list gives a fixed sentence instead of an empty row, and a single item stands alone
    // with no separator.
    EXPECT_EQ(NamePreview::calculatedDistinctionsText({}), u"None currently recorded"_s);
    EXPECT_EQ(NamePreview::calculatedDistinctionsText({u"EFIAP/g"_s}), u"EFIAP/g"_s);
    EXPECT_EQ(NamePreview::calculatedDistinctionsText({u"EFIAP"_s, u"GPU Crown2"_s, u"UKICPG-3"_s}),
              u"EFIAP \u00B7 GPU Crown2 \u00B7 UKICPG-3"_s);
}

} // namespace
