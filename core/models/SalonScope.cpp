/*
 * Gives national when BPE or UKICPG patronage is on, else international; other patronages play no
 * part.
 */
#include "models/SalonScope.h"

IAAPEventType defaultSalonScope(const SalonModel::Fields &salon)
{
    return salon.hasBPEPatronage || salon.hasUKICPGPatronage ? IAAPEventType::national
                                                             : IAAPEventType::international;
}
