/*
 * Nested scopes count depth per indicator and stack the thread's active indicator.
 */
#include "platform/BusyIndicator.h"

BusyIndicator::Scope::Scope(BusyIndicator *indicator, const QString &label)
    : m_indicator(indicator), m_previous(s_active)
{
    if (!m_indicator)
        return;
    // Only the first scope begins, so the outermost label shows.
    if (m_indicator->m_depth++ == 0)
        m_indicator->begin(label);
    s_active = m_indicator;
}

BusyIndicator::Scope::~Scope()
{
    if (!m_indicator)
        return;
    s_active = m_previous;
    if (--m_indicator->m_depth == 0)
        m_indicator->end();
}
