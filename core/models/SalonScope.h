#pragma once

// The scope the system gives a salon when nobody chose one for it.

#include "models/SalonModel.h"
#include "models/Vocabulary.h"

// "National" for a salon with BPE or UKICPG patronage, as the salon form makes such a salon,
// else "International". Used for an import's new salons and for a restored scope text that names
// no scope; a scope someone chose is never replaced by it.
IAAPEventType defaultSalonScope(const SalonModel::Fields &salon);
