#pragma once

// The entries that the PSA card lists in its records browser, in the given order.

#include <QList>

class EntryModel;

// A known result other than "Pending" and "Rejected", at a salon with PSA patronage, with a star
// path text other than exactly "N/A" (an empty or unknown text passes).
QList<EntryModel *> psaCardQualifyingEntries(const QList<EntryModel *> &entries);
