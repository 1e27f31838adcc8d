/*
 * Hashes all four fields, so identities that compare equal field by field hash alike.
 */
#include "import/ImportSummary.h"

size_t qHash(const ImportEntryIdentity &identity, size_t seed)
{
    return qHashMulti(seed, identity.imageID, identity.salonID, identity.entryClassValue,
                      identity.imageTypeValue);
}
