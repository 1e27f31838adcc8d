#pragma once

// Stand-ins for the section workspaces that are not built yet. Each keeps the navigation
// contract of its section: it publishes no selection, leaves the commands it cannot perform
// pending, and shows an empty state; the Distinctions stand-in applies and clears its requests.

#include <QWidget>
#include <optional>

#include "workspaces/DraftFlagBinding.h"

class AppNavigationState;
class ContentUnavailableView;

class SalonsPlaceholderWorkspace : public QWidget
{
    Q_OBJECT

public:
    SalonsPlaceholderWorkspace(AppNavigationState &navigation, DraftFlagBinding draftFlag,
                               QWidget *parent = nullptr);

private:
    DraftFlagBinding m_draftFlag;
};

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
