/*
 * Small rules for drawing help blocks: step numbering, shortcut-row dividers, contact links
 * resolved through AboutContent, and the fixed federation tag list.
 */
#include "workspaces/help/HelpBlockRules.h"

#include "workspaces/AboutContent.h"

namespace HelpBlockRules {

QString stepNumberText(qsizetype index)
{
    // Widened to qint64 before adding 1, so index 0 gives "1" and index 2 gives "3".
    return QString::number(qint64(index) + 1);
}

bool hasDividerBelow(qsizetype index, qsizetype rowCount)
{
    // With three rows, indices 0 and 1 get a divider and index 2 does not; a row count of zero
    // gives none.
    return index < rowCount - 1;
}

std::optional<QUrl> contactDestination(const QString &address)
{
    return AboutContent::linkDestination(address);
}

const QStringList &federationTags()
{
    // Built once on first call.
    static const QStringList tags{QStringLiteral("FIAP"), QStringLiteral("PSA"),  QStringLiteral("IAAP"),
                                  QStringLiteral("GPU"),  QStringLiteral("BPE"),  QStringLiteral("UKICPG")};
    return tags;
}

} // namespace HelpBlockRules
