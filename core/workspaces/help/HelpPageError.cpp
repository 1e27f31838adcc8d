/*
 * Builds the three kinds of help-page fault, each pairing the page and a block name with the
 * sentence shown in place of the page. Only inBlock fills in the block.
 */
#include "workspaces/help/HelpPageError.h"

HelpPageError HelpPageError::notFound(const QString &page)
{
    return {page, {}, QStringLiteral("The help page “%1” is missing from this build of Velorine.").arg(page)};
}

HelpPageError HelpPageError::notReadable(const QString &page, const QString &reason)
{
    return {page, {}, QStringLiteral("The help page “%1” cannot be read: %2.").arg(page, reason)};
}

HelpPageError HelpPageError::inBlock(const QString &page, const QString &block, const QString &problem)
{
    // The block and problem texts are inserted as given, so "block 2, row 4" reads "has a fault in
    // block 2, row 4: …".
    return {page, block, QStringLiteral("The help page “%1” has a fault in %2: %3.").arg(page, block, problem)};
}
