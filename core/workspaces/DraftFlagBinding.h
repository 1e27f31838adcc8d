#pragma once

// A two-way binding to one of the navigation state's draft flags, handed by the main window to
// the workspace that owns the flag. When the binding is destroyed with its flag still raised (the
// workspace went away with a draft open), it lowers the flag, so the application can never stay
// locked by a workspace that no longer exists.

#include <QPointer>

#include "workspaces/AppNavigationState.h"

class DraftFlagBinding
{
public:
    static DraftFlagBinding salonDraft(AppNavigationState &navigation);
    static DraftFlagBinding imageDraft(AppNavigationState &navigation);

    DraftFlagBinding(DraftFlagBinding &&other) noexcept;
    DraftFlagBinding &operator=(DraftFlagBinding &&) = delete;
    DraftFlagBinding(const DraftFlagBinding &) = delete;
    DraftFlagBinding &operator=(const DraftFlagBinding &) = delete;
    ~DraftFlagBinding();

    bool value() const;
    void setValue(bool editing);

private:
    using Getter = bool (AppNavigationState::*)() const;
    using Setter = void (AppNavigationState::*)(bool);
    DraftFlagBinding(AppNavigationState &navigation, Getter getter, Setter setter);

    QPointer<AppNavigationState> m_navigation;
    Getter m_getter;
    Setter m_setter;
};
