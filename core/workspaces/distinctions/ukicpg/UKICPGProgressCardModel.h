#pragma once

// The UKICPG card's figures: the qualifying UKICPG entries that its records browser lists and the
// summary panel over them and the engine's status of all entries.

#include <QList>

#include "workspaces/distinctions/ukicpg/UKICPGSummaryPanelModel.h"

class EntryModel;

class UKICPGProgressCardModel
{
public:
    explicit UKICPGProgressCardModel(const QList<EntryModel *> &entries);

    // In the given order: a known result other than "Pending" and "Rejected" at a salon with
    // UKICPG patronage.
    const QList<EntryModel *> &qualifyingEntries() const { return m_qualifyingEntries; }
    const UKICPGSummaryPanelModel &panel() const { return m_panel; }

private:
    QList<EntryModel *> m_qualifyingEntries;
    UKICPGSummaryPanelModel m_panel;
};
