#include "import/ReviewWindowSession.h"

#include <QCloseEvent>

void ReviewWindowSession::registerWith(UnsavedWorkRegistry *registry, AlertPresenter *alerts, UnsavedWork &window)
{
    // A review window is a window of its own: it ends with the application, or when it closes.
    m_registration = UnsavedWorkRegistry::Registration(registry, window, UnsavedWorkScope::application());
    m_alerts = alerts;
}

void ReviewWindowSession::closing(QCloseEvent *event)
{
    if (!m_settled && m_alerts && !m_registration.settleBeforeClosing(*m_alerts)) {
        event->ignore();
        return;
    }
    event->accept();
}
