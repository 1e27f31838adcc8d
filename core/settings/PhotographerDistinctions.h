#pragma once

// The post-nominal letters the Photographer settings show: the FIAP letters of the recorded FIAP
// award (none while the stored text names no distinction), then the IAAP, GPU, BPE and UKICPG
// letters of the levels the engines compute from the entries.

#include <QList>
#include <QStringList>

class EntryModel;
class UserDefaults;

QStringList calculatedDistinctions(const QList<EntryModel *> &entries, const UserDefaults &defaults);
