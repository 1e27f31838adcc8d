#pragma once

// The stand-in for the Distinctions workspace until its windows are built: it keeps the
// section's navigation contract, applying and clearing its requests, and shows an empty state.

#include <QWidget>
#include <optional>

class AppNavigationState;
class ContentUnavailableView;

class DistinctionsPlaceholderWorkspace : public QWidget
{
    Q_OBJECT

public:
    explicit DistinctionsPlaceholderWorkspace(AppNavigationState &navigation, QWidget *parent = nullptr);

private:
    void applyRequests();
    void refresh();

    AppNavigationState &m_navigation;
    ContentUnavailableView *m_empty = nullptr;
};
