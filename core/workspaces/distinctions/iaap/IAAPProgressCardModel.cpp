/*
 * Filters the entries once and builds the summary panel from the engine's status over all entries
 * and that filtered list; m_qualifyingEntries must stay declared before m_panel.
 */
#include "workspaces/distinctions/iaap/IAAPProgressCardModel.h"

IAAPProgressCardModel::IAAPProgressCardModel(const QList<EntryModel *> &entries)
    : m_qualifyingEntries(IAAPEngine::qualifyingEntries(entries)),
      m_panel(IAAPEngine::status(entries), m_qualifyingEntries)
{
}
