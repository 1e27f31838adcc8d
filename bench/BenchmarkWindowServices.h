#pragma once

// The services a window benchmark hands to the windows it shows over a store: the navigation
// state, a defaults file of the run and alerts answered by script; and an empty store in a
// temporary folder together with those services, for a benchmark that fills its own records.

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "BenchmarkStore.h"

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

class BenchmarkWindowStore
{
public:
    ModelContext &context() { return m_container->mainContext(); }
    const AppServices &services() const { return m_window.services(); }
    AppNavigationState &navigation() { return m_window.navigation(); }
    UserDefaults &defaults() { return m_window.defaults(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ModelContainer> m_container =
        openBenchmarkStore(m_folder.filePath(QStringLiteral("store/Velorine.store")));
    BenchmarkWindowServices m_window{*m_container, m_folder.filePath(QStringLiteral("defaults.conf"))};
};
