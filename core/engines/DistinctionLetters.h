#pragma once

// The photographer's post-nominal letters.

#include <QList>
#include <QStringList>

#include "engines/FIAPDistinction.h"

class EntryModel;

// The letters of the awarded FIAP distinction, then those of the IAAP honour, GPU crown, BPE
// crown and UKICPG level that the entries reach now, in that order. Levels without letters are
// left out; nothing is joined.
QStringList distinctionLetters(const QList<EntryModel *> &entries, FIAPDistinction awardedFIAPDistinction);
