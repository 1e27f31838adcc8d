/*
 * Gives each review tab its raw text and the fixed list of all three tabs, in the order eligible,
 * validation, excluded, held in one static list built on first use.
 */
#include "workspaces/distinctions/fiap/FIAPEmbeddedReviewTab.h"

QString rawValue(FIAPEmbeddedReviewTab tab)
{
    switch (tab) {
    case FIAPEmbeddedReviewTab::eligible: return QStringLiteral("Eligible");
    case FIAPEmbeddedReviewTab::validation: return QStringLiteral("Validation");
    case FIAPEmbeddedReviewTab::excluded: return QStringLiteral("Excluded");
    }
    // Reached only for a value outside the three enumerators, which yields an empty string.
    return {};
}

template <> const QList<FIAPEmbeddedReviewTab> &allCases<FIAPEmbeddedReviewTab>()
{
    static const QList<FIAPEmbeddedReviewTab> cases{FIAPEmbeddedReviewTab::eligible, FIAPEmbeddedReviewTab::validation,
                                                    FIAPEmbeddedReviewTab::excluded};
    return cases;
}
