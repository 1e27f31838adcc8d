/*
 * Reads and writes one draft flag of the navigation state through the getter and setter the two
 * factories pick. The state is held through a QPointer, so once it is destroyed a read gives false
 * and a write does nothing. The destructor lowers the flag only while it is still raised.
 */
#include "workspaces/DraftFlagBinding.h"

DraftFlagBinding DraftFlagBinding::salonDraft(AppNavigationState &navigation)
{
    return DraftFlagBinding(navigation, &AppNavigationState::isEditingSalonDraft,
                            &AppNavigationState::setIsEditingSalonDraft);
}

DraftFlagBinding DraftFlagBinding::imageDraft(AppNavigationState &navigation)
{
    return DraftFlagBinding(navigation, &AppNavigationState::isEditingImageDraft,
                            &AppNavigationState::setIsEditingImageDraft);
}

DraftFlagBinding::DraftFlagBinding(AppNavigationState &navigation, Getter getter, Setter setter)
    : m_navigation(&navigation), m_getter(getter), m_setter(setter)
{
}

DraftFlagBinding::DraftFlagBinding(DraftFlagBinding &&other) noexcept
    : m_navigation(other.m_navigation), m_getter(other.m_getter), m_setter(other.m_setter)
{
    // Emptying the source keeps its destructor from lowering the flag that the new binding now
    // looks after.
    other.m_navigation = nullptr;
}

DraftFlagBinding::~DraftFlagBinding()
{
    if (m_navigation && ((*m_navigation).*m_getter)())
        ((*m_navigation).*m_setter)(false);
}

bool DraftFlagBinding::value() const
{
    return m_navigation && ((*m_navigation).*m_getter)();
}

void DraftFlagBinding::setValue(bool editing)
{
    if (m_navigation)
        ((*m_navigation).*m_setter)(editing);
}
