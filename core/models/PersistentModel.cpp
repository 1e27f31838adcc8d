#include "models/PersistentModel.h"

void PersistentModel::willChange()
{
    if (m_tracker)
        m_tracker->recordWillChange(this);
}
