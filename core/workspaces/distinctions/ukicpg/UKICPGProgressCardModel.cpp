/*
 * Builds the UKICPG card's figures: the engine filters the qualifying entries, and the summary
 * panel takes the engine's status of every entry together with that filtered list.
 */
#include "workspaces/distinctions/ukicpg/UKICPGProgressCardModel.h"

#include "engines/UKICPGEngine.h"

// m_panel is built from m_qualifyingEntries, so that member must stay declared before m_panel.
UKICPGProgressCardModel::UKICPGProgressCardModel(const QList<EntryModel *> &entries)
    : m_qualifyingEntries(UKICPGEngine::qualifyingEntries(entries)),
      m_panel(UKICPGEngine::status(entries), m_qualifyingEntries)
{
}
