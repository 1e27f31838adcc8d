/*
 * Maps each Quick Start topic to its title, case name and symbol through switch statements, and
 * lists the topics in sidebar order. displayedTopic supplies the page to show when nothing is
 * selected.
 */
#include "workspaces/help/QuickStartTopic.h"

QString rawValue(QuickStartTopic topic)
{
    // Each switch covers every enumerator; the empty string after it is reached only for a value
    // outside them.
    switch (topic) {
    case QuickStartTopic::gettingStarted: return QStringLiteral("Getting Started");
    case QuickStartTopic::importing: return QStringLiteral("Import Existing Records");
    case QuickStartTopic::images: return QStringLiteral("Images");
    case QuickStartTopic::salons: return QStringLiteral("Salons");
    case QuickStartTopic::results: return QStringLiteral("Record Results");
    case QuickStartTopic::distinctions: return QStringLiteral("Distinctions");
    case QuickStartTopic::backup: return QStringLiteral("Backup");
    }
    return {};
}

template <> const QList<QuickStartTopic> &allCases<QuickStartTopic>()
{
    // Written out by hand, so a new enumerator must be added here as well as to each switch. This
    // list, not the enum declaration, fixes the sidebar order.
    static const QList<QuickStartTopic> cases{
        QuickStartTopic::gettingStarted, QuickStartTopic::importing,    QuickStartTopic::images,
        QuickStartTopic::salons,         QuickStartTopic::results,      QuickStartTopic::distinctions,
        QuickStartTopic::backup};
    return cases;
}

namespace QuickStartTopics {

// The case name becomes the file name of the topic's bundled page, for example
// ":/help/quick-start/gettingStarted.json", so it must match that resource name exactly.
QString caseName(QuickStartTopic topic)
{
    switch (topic) {
    case QuickStartTopic::gettingStarted: return QStringLiteral("gettingStarted");
    case QuickStartTopic::importing: return QStringLiteral("importing");
    case QuickStartTopic::images: return QStringLiteral("images");
    case QuickStartTopic::salons: return QStringLiteral("salons");
    case QuickStartTopic::results: return QStringLiteral("results");
    case QuickStartTopic::distinctions: return QStringLiteral("distinctions");
    case QuickStartTopic::backup: return QStringLiteral("backup");
    }
    return {};
}

QString symbol(QuickStartTopic topic)
{
    switch (topic) {
    case QuickStartTopic::gettingStarted: return QStringLiteral("sparkles");
    case QuickStartTopic::importing: return QStringLiteral("square.and.arrow.down");
    case QuickStartTopic::images: return QStringLiteral("photo");
    case QuickStartTopic::salons: return QStringLiteral("building.2");
    case QuickStartTopic::results: return QStringLiteral("checkmark.circle");
    case QuickStartTopic::distinctions: return QStringLiteral("medal");
    case QuickStartTopic::backup: return QStringLiteral("externaldrive.badge.timemachine");
    }
    return {};
}

QuickStartTopic displayedTopic(std::optional<QuickStartTopic> selected)
{
    // The selection itself is left as given, even when it is none; only the page shown falls back.
    return selected.value_or(QuickStartTopic::gettingStarted);
}

} // namespace QuickStartTopics
