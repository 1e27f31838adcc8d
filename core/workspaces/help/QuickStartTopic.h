#pragma once

// The seven topics of the Quick Start window, in sidebar order. A topic's raw value is its title;
// a topic is found from a title only by exact match.

#include <QList>
#include <QString>
#include <optional>

#include "models/RawValueEnum.h"

enum class QuickStartTopic { gettingStarted, importing, images, salons, results, distinctions, backup };

// The title shown in the sidebar ("Import Existing Records").
QString rawValue(QuickStartTopic topic);
template <> const QList<QuickStartTopic> &allCases<QuickStartTopic>();

namespace QuickStartTopics {

// The topic's case name ("gettingStarted"), which names its page in the bundled content.
QString caseName(QuickStartTopic topic);
// The symbol shown beside the title.
QString symbol(QuickStartTopic topic);
// The topic whose page the detail shows: the selected one, or "Getting Started" while none is.
QuickStartTopic displayedTopic(std::optional<QuickStartTopic> selected);

} // namespace QuickStartTopics
