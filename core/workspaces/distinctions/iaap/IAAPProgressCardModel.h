#pragma once

// The IAAP card's figures: the engine's status over all entries, the qualifying IAAP entries that
// its records browser lists, and the summary panel made of both.

#include <QList>

#include "engines/IAAPEngine.h"
#include "workspaces/distinctions/iaap/IAAPSummaryPanelModel.h"

class EntryModel;

class IAAPProgressCardModel
{
public:
    explicit IAAPProgressCardModel(const QList<EntryModel *> &entries);

    const QList<EntryModel *> &qualifyingEntries() const { return m_qualifyingEntries; }
    const IAAPSummaryPanelModel &panel() const { return m_panel; }

private:
    QList<EntryModel *> m_qualifyingEntries;
    IAAPSummaryPanelModel m_panel;
};
