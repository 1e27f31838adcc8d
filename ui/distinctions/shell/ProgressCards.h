#pragma once

// The federation progress cards of the Progress workspace, made for a section from the window's
// context, and the binding of a card's records browser to the window (shared by the cards).

#include <QWidget>

#include "workspaces/distinctions/shared/DistinctionsSection.h"

class EntryModel;
class RecordsBrowser;
struct ProgressCardContext;

namespace ProgressCards {

QWidget *makeFIAPCard(const ProgressCardContext &context, QWidget *parent);
QWidget *makeGPUCard(const ProgressCardContext &context, QWidget *parent);
QWidget *makeBPECard(const ProgressCardContext &context, QWidget *parent);

QWidget *makeCard(DistinctionsSection section, const ProgressCardContext &context, QWidget *parent);

// Gives a card rebuilt for a refresh the view state of the card it replaces (same section): the
// scroll positions of its lists and tables and what the card itself keeps (the FIAP review's tab,
// the open award details editor, the GPU card's "Saved …" line). Selections live in the scene
// storage and need no carrying.
void continueCard(const QWidget &previous, QWidget &rebuilt);

// Puts a card kept while its section was hidden back to the view state a new card starts with:
// the FIAP review on its Eligible tab.
void restartCard(QWidget &card);

// Fills a records browser from the entries and binds it to the window: its selection to the
// member's scene key (written only by a click), its image and salon actions to the navigation.
void bindRecordsBrowser(RecordsBrowser *browser, const QList<EntryModel *> &qualifyingEntries,
                        const ProgressCardContext &context);

} // namespace ProgressCards
