#pragma once

// The main function of a benchmark program: the Qt application its benchmarks need
// (QCoreApplication, QGuiApplication or QApplication; a GUI one on the offscreen platform unless
// another is set), then what the program prepares once (a generated career), then every registered
// benchmark.

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <functional>
#include <type_traits>

template <typename Application>
int runBenchmarks(int argc, char **argv, const std::function<void()> &prepare = {})
{
    if constexpr (!std::is_same_v<Application, QCoreApplication>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (prepare)
        prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
