/*
 * Gives each help block kind the name written in the bundled content, lists every kind, and tells
 * which kinds are panel rows rather than page blocks. The page reader uses these to turn a "kind"
 * string into a kind and to check where a block may stand.
 */
#include "workspaces/help/HelpBlock.h"

QString rawValue(HelpBlockKind kind)
{
    // The names match the enumerators exactly. Changing one makes every page that uses the old
    // name fail to read, with an unknown block kind.
    switch (kind) {
    case HelpBlockKind::topicHeader: return QStringLiteral("topicHeader");
    case HelpBlockKind::paragraph: return QStringLiteral("paragraph");
    case HelpBlockKind::sectionHeading: return QStringLiteral("sectionHeading");
    case HelpBlockKind::smallLabel: return QStringLiteral("smallLabel");
    case HelpBlockKind::panel: return QStringLiteral("panel");
    case HelpBlockKind::numberedSteps: return QStringLiteral("numberedSteps");
    case HelpBlockKind::callout: return QStringLiteral("callout");
    case HelpBlockKind::formulaBox: return QStringLiteral("formulaBox");
    case HelpBlockKind::shortcutTable: return QStringLiteral("shortcutTable");
    case HelpBlockKind::contactRow: return QStringLiteral("contactRow");
    case HelpBlockKind::federationTags: return QStringLiteral("federationTags");
    case HelpBlockKind::headline: return QStringLiteral("headline");
    case HelpBlockKind::bulletRow: return QStringLiteral("bulletRow");
    case HelpBlockKind::checkRow: return QStringLiteral("checkRow");
    case HelpBlockKind::featureRow: return QStringLiteral("featureRow");
    case HelpBlockKind::quickStartStep: return QStringLiteral("quickStartStep");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

template <> const QList<HelpBlockKind> &allCases<HelpBlockKind>()
{
    // Holds all sixteen kinds in declaration order, built once on first call.
    static const QList<HelpBlockKind> cases{
        HelpBlockKind::topicHeader,   HelpBlockKind::paragraph,      HelpBlockKind::sectionHeading,
        HelpBlockKind::smallLabel,    HelpBlockKind::panel,          HelpBlockKind::numberedSteps,
        HelpBlockKind::callout,       HelpBlockKind::formulaBox,     HelpBlockKind::shortcutTable,
        HelpBlockKind::contactRow,    HelpBlockKind::federationTags, HelpBlockKind::headline,
        HelpBlockKind::bulletRow,     HelpBlockKind::checkRow,       HelpBlockKind::featureRow,
        HelpBlockKind::quickStartStep};
    return cases;
}

// These five kinds are panel rows; every other kind stands directly on a page. The reader rejects
// any block whose kind disagrees with where it is found.
bool HelpBlock::isPanelRow(HelpBlockKind kind)
{
    switch (kind) {
    case HelpBlockKind::headline:
    case HelpBlockKind::bulletRow:
    case HelpBlockKind::checkRow:
    case HelpBlockKind::featureRow:
    case HelpBlockKind::quickStartStep: return true;
    // Every page-level kind, federationTags and panel included.
    default: return false;
    }
}
