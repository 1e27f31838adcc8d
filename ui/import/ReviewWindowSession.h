#pragma once

// The decisions of an import review window as an edit session: registered as unsaved work while
// the window is open, and settled before the window closes on its own ("Close", Escape, the
// window manager's close). A review with decisions then asks "Save" (import), "Don't Save" or
// "Cancel"; one without closes at once.

#include "workspaces/UnsavedWork.h"

class AlertPresenter;
class QCloseEvent;

class ReviewWindowSession
{
public:
    void registerWith(UnsavedWorkRegistry *registry, AlertPresenter *alerts, UnsavedWork &window);

    // The decisions were stored by the import or dropped: the window holds nothing unsaved and
    // closes without asking.
    void markSettled() { m_settled = true; }
    bool isSettled() const { return m_settled; }

    // The window's close event: settles the decisions unless that was done; "Cancel" (or a save
    // that failed) ignores the event, so the window stays as it was.
    void closing(QCloseEvent *event);

private:
    UnsavedWorkRegistry::Registration m_registration;
    AlertPresenter *m_alerts = nullptr;
    bool m_settled = false;
};
