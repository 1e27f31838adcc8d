#pragma once

// Stand-ins for the section workspaces that are not built yet. Each keeps the navigation
// contract of its section: it publishes no selection, leaves the commands it cannot perform
// pending, and shows an empty state.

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

class ImagesPlaceholderWorkspace : public QWidget
{
    Q_OBJECT

public:
    ImagesPlaceholderWorkspace(AppNavigationState &navigation, DraftFlagBinding draftFlag,
                               QWidget *parent = nullptr);

private:
    DraftFlagBinding m_draftFlag;
};
