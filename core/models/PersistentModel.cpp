/*
 * Passes a record's change, link and entry-load notices to its tracker; without a tracker each
 * does nothing.
 */
#include "models/PersistentModel.h"

void PersistentModel::willChange()
{
    if (m_tracker)
        m_tracker->recordWillChange(this);
}

void PersistentModel::didLink(PersistentModel *a, PersistentModel *b)
{
    if (!a || !b)
        return;
    // Nothing happens when both or neither side is registered.
    if (a->m_tracker && !b->m_tracker)
        a->m_tracker->recordWasLinked(b);
    else if (b->m_tracker && !a->m_tracker)
        b->m_tracker->recordWasLinked(a);
}

void PersistentModel::loadPendingEntries() const
{
    if (m_entriesPending && m_tracker)
        m_tracker->loadEntries(const_cast<PersistentModel *>(this));
}
