#pragma once

// Stand-ins for the federation progress cards until the cards themselves are built: each is a
// card of the real card's size holding the member's records browser over the card's qualifying
// entries (FIAP: its records review), with the card's application action where it has one. One
// function per card, so each is replaced on its own.

#include <QWidget>

#include "workspaces/distinctions/DistinctionsSection.h"

class EntryModel;
class RecordsBrowser;
struct ProgressCardContext;

namespace ProgressStandInCards {

QWidget *makeFIAPCard(const ProgressCardContext &context, QWidget *parent);
QWidget *makeGPUCard(const ProgressCardContext &context, QWidget *parent);
QWidget *makeBPECard(const ProgressCardContext &context, QWidget *parent);

QWidget *makeCard(DistinctionsSection section, const ProgressCardContext &context, QWidget *parent);

// Fills a records browser from the entries and binds it to the window: its selection to the
// member's scene key (written only by a click), its image and salon actions to the navigation.
void bindRecordsBrowser(RecordsBrowser *browser, const QList<EntryModel *> &qualifyingEntries,
                        const ProgressCardContext &context);

} // namespace ProgressStandInCards
