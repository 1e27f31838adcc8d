#pragma once

// The entries that the GPU card lists in its records browser, in the given order.

#include <QList>

class EntryModel;

// A known result other than "Pending" and "Rejected", at a salon whose scope is exactly
// "International"; GPU patronage does not matter.
QList<EntryModel *> gpuCardQualifyingEntries(const QList<EntryModel *> &entries);
