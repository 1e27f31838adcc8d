#pragma once

// The services a window benchmark hands to the windows it shows over a store: the navigation
// state, a defaults file of the run and alerts answered by script.

#include <QString>

#include "app/AppServices.h"
#include "platform/ScriptedPresenters.h"
#include "platform/UserDefaults.h"
#include "store/ModelContainer.h"
#include "workspaces/AppNavigationState.h"

class BenchmarkWindowServices
{
public:
    BenchmarkWindowServices(ModelContainer &container, const QString &defaultsPath) : m_defaults(defaultsPath)
    {
        m_services.navigation = &m_navigation;
        m_services.container = &container;
        m_services.alerts = &m_alerts;
        m_services.defaults = &m_defaults;
    }
    BenchmarkWindowServices(const BenchmarkWindowServices &) = delete;
    BenchmarkWindowServices &operator=(const BenchmarkWindowServices &) = delete;

    const AppServices &services() const { return m_services; }
    AppNavigationState &navigation() { return m_navigation; }
    UserDefaults &defaults() { return m_defaults; }

private:
    AppNavigationState m_navigation;
    UserDefaults m_defaults;
    ScriptedAlertPresenter m_alerts;
    AppServices m_services;
};
