#pragma once

// The nineteen topics of the Help window, in sidebar order. A topic's raw value is its title,
// which is also its identity in the list. Each has a symbol and search keywords.

#include <QList>
#include <QString>
#include <QStringList>

#include "models/RawValueEnum.h"

enum class HelpTopic {
    welcome,
    images,
    salons,
    entries,
    importing,
    distinctions,
    fiap,
    psa,
    iaap,
    gpu,
    bpe,
    ukicpg,
    applications,
    backup,
    newDatabase,
    settings,
    tips,
    shortcuts,
    support,
};

// The title shown in the sidebar ("Entries & Results").
QString rawValue(HelpTopic topic);
template <> const QList<HelpTopic> &allCases<HelpTopic>();

namespace HelpTopics {

// The topic's case name ("newDatabase"), which names its page in the bundled content.
QString caseName(HelpTopic topic);
// The symbol shown beside the title.
QString symbol(HelpTopic topic);
// The search keywords exactly as listed, mixed case included.
const QStringList &keywords(HelpTopic topic);

// Whether the topic belongs in the result for the query: every white-space-separated term of the
// lower-cased query occurs somewhere in the lower-cased title and keywords. A query without terms
// matches every topic. Texts are compared in their canonical composed form, accents kept.
bool matches(HelpTopic topic, const QString &query);
// The topics matching the query, in sidebar order.
QList<HelpTopic> filteredTopics(const QString &query);

} // namespace HelpTopics
