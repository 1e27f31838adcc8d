#pragma once

// The names under which the IAAP honours appear on the progress panel and its ladder.

#include <QString>

#include "engines/IAAPEngine.h"

// The badge image of a level: "IAAPNovice" for no honour and novice, then "IAAPJunior" …
// "IAAPDoyen".
QString badgeImageName(IAAPLevel level);
// The ladder's short label: "None", "Novice" … "Grand Master", "Doyen".
QString shortName(IAAPLevel level);
