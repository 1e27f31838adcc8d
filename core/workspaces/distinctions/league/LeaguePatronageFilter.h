#pragma once

// The patronage filter of the image league table, stored by its raw value; a stored text that
// matches no case acts as all.

#include <QList>
#include <QString>

#include "models/RawValueEnum.h"

enum class LeaguePatronageFilter { all, fiap, psa, iaap, gpu, bpe, ukicpg };

QString rawValue(LeaguePatronageFilter filter);
template <> const QList<LeaguePatronageFilter> &allCases<LeaguePatronageFilter>();
