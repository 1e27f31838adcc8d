#pragma once

// The small rules the page blocks follow when they are drawn.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace HelpBlockRules {

// The number a numbered step shows for its zero-based position: "1" for the first.
QString stepNumberText(qsizetype index);
// Whether the row at a zero-based position of a shortcut table has a divider below it: every row
// but the last.
bool hasDividerBelow(qsizetype index, qsizetype rowCount);
// Where a contact row's link goes; none when the address is not a valid URL, and the row then
// shows its text plainly.
std::optional<QUrl> contactDestination(const QString &address);
// The federation tags, left to right.
const QStringList &federationTags();

} // namespace HelpBlockRules
