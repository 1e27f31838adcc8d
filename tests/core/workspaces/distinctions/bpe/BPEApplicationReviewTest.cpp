/*
 * Checks the two pure helpers of BPEApplicationReview: the suggested PDF file name and the
 * labelled rows shown for an application and its applicant. Every input is a snapshot built by the
 * local helper, so each test controls only the target crown, the preview flag, the evidence counts
 * and the applicant fields it sets.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "workspaces/distinctions/bpe/BPEApplicationReview.h"

namespace {

// Builds a snapshot with one evidence row per acceptance count, all with the same placeholder
// text. The count is the fifth field of each row, so acceptances {3, 4} give two rows whose points
// sum to 7.
BPECrownApplicationPDFSnapshot snapshot(BPELevel target, bool isPreview, QList<qint64> acceptances = {})
{
    BPECrownApplicationPDFSnapshot result;
    result.target = target;
    result.isPreview = isPreview;
    for (qint64 count : acceptances)
        result.evidenceRows.append({QStringLiteral("id"), QStringLiteral("Salon"), QStringLiteral("2025"),
                                    QStringLiteral("CPDI"), count, std::nullopt});
    return result;
}

} // namespace

TEST(BPEApplicationReview, SuggestedFileNamesJoinTheSafePartsWithAFallback)
{
    // Worked cases: spaces, hyphens and apostrophes become single underscores between name parts,
    // and outer blanks are trimmed ("Zoë"). A preview adds "_Preview" after the level. Names that
    // are all whitespace drop out, leaving only the level part, as in "No_Crown.pdf".
    struct Case {
        BPELevel target;
        bool isPreview;
        QString givenNames;
        QString surname;
        QString expected;
    } cases[] = {
        {BPELevel::bpe2, true, QStringLiteral("A B"), QStringLiteral("C-D"), QStringLiteral("BPE2_Preview_A_B_C_D.pdf")},
        {BPELevel::bpe2, true, QStringLiteral("Jo Ann"), QStringLiteral("Smith-Jones"),
         QStringLiteral("BPE2_Preview_Jo_Ann_Smith_Jones.pdf")},
        {BPELevel::noCrown, false, QStringLiteral("  "), QStringLiteral("\n"), QStringLiteral("No_Crown.pdf")},
        {BPELevel::bpe3, false, QStringLiteral(" Zoë "), QStringLiteral("O'Neill"), QStringLiteral("BPE3_Zoë_O_Neill.pdf")},
        // A decomposed accented letter stays one letter.
        {BPELevel::bpe1, false, QStringLiteral("Ze\u0301"), QString(), QStringLiteral("BPE1_Zé.pdf")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BPEApplicationReview::suggestedFileName(snapshot(c.target, c.isPreview), c.givenNames, c.surname), c.expected);
}

TEST(BPEApplicationReview, ApplicationRowsSumTheEvidenceAndNameThePreviewThreshold)
{
    using BPEApplicationReview::LabelledValue;
    const QList<LabelledValue> preview = BPEApplicationReview::applicationRows(snapshot(BPELevel::bpe2, true, {3, 4}));
    const QList<LabelledValue> expected{{QStringLiteral("Crown Award applied for"), QStringLiteral("BPE2")},
                                        {QStringLiteral("Total qualifying points"), QStringLiteral("7")},
                                        {QStringLiteral("Qualification status"),
                                         QStringLiteral("Current records do not yet meet 50 points")},
                                        {QStringLiteral("Grouped evidence rows"), QStringLiteral("2")}};
    EXPECT_EQ(preview, expected);
    // With no evidence at all the total and the row count are both 0, yet the status reads as met.
    // Together with the preview case above, this ties the status text to the snapshot's isPreview
    // flag rather than to the summed points.
    const QList<LabelledValue> empty = BPEApplicationReview::applicationRows(snapshot(BPELevel::bpe5, false));
    EXPECT_EQ(empty[0].value, QStringLiteral("BPE5"));
    EXPECT_EQ(empty[1].value, QStringLiteral("0"));
    EXPECT_EQ(empty[2].value, QStringLiteral("Eligibility threshold met"));
    EXPECT_EQ(empty[3].value, QStringLiteral("0"));

    // Applicant rows keep the name exactly as stored, untrimmed, and join the address lines with
    // ", ". Only the Name, Address and Email positions (0, 2 and 4) are checked here.
    BPECrownApplicationPDFSnapshot applicant = snapshot(BPELevel::bpe1, false);
    applicant.applicantName = QStringLiteral(" Ann ");
    applicant.addressLines = {QStringLiteral("12 High Street"), QStringLiteral("Leeds")};
    const QList<LabelledValue> rows = BPEApplicationReview::applicantRows(applicant);
    EXPECT_EQ(rows[0], (LabelledValue{QStringLiteral("Name"), QStringLiteral(" Ann ")}));
    EXPECT_EQ(rows[2], (LabelledValue{QStringLiteral("Address"), QStringLiteral("12 High Street, Leeds")}));
    EXPECT_EQ(rows[4].label, QStringLiteral("Email"));
}
