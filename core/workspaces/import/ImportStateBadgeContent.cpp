/*
 * Turns a row's state index into the label, symbol name and style its status badge shows, with one
 * fixed case per index.
 */
#include "workspaces/import/ImportStateBadgeContent.h"

ImportStateBadgeContent importStateBadgeContent(int stateIndex)
{
    switch (stateIndex) {
    case 0: return {QStringLiteral("Ready"), QStringLiteral("checkmark.circle"), false};
    case 1: return {QStringLiteral("Matched"), QStringLiteral("link.circle"), false};
    case 2: return {QStringLiteral("New"), QStringLiteral("plus.circle"), false};
    case 3: return {QStringLiteral("Duplicate - Skip"), QStringLiteral("nosign"), true};
    case 4: return {QStringLiteral("Needs Review"), QStringLiteral("exclamationmark.triangle"), true};
    // Any other index, including a negative one, gives a default badge: empty label and symbol,
    // primary style.
    default: return {};
    }
}
