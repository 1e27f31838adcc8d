#pragma once

// The main function of a benchmark program: the Qt application its benchmarks need
// (QCoreApplication, QGuiApplication or QApplication; a GUI one on the offscreen platform unless
// another is set), then what the program prepares once (a generated career), then every registered
// benchmark.

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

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

// The console table, keeping each benchmark's mean time per iteration (in its unit) by name, for
// a program that prints its figures beside a reference after the runs.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> milliseconds;
};
