#pragma once

// The main function of a benchmark program: the Qt application its benchmarks need
// (QCoreApplication, QGuiApplication or QApplication; a GUI one on the offscreen platform unless
// another is set), then what the program prepares once (a generated career), then every registered
// benchmark.

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

// The mean time per iteration of each benchmark that ran, in its unit, by name.
using BenchmarkFigures = std::map<std::string, double>;

// A program that prints its figures beside a reference after the runs passes `report`, which
// receives the figures of this run; the table is printed as usual.
template <typename Application>
int runBenchmarks(int argc, char **argv, const std::function<void()> &prepare = {},
                  const std::function<void(const BenchmarkFigures &)> &report = {});

// "<what>; load average <1 min> <5 min> <15 min>" on a line of its own after an empty line.
inline void printLoadAverage(const std::string &what)
{
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("\n%s; load average %.2f %.2f %.2f\n", what.c_str(), load[0], load[1], load[2]);
}

// "<name>: <figure> ms; <reference caption>: <reference> ms; <ratio> x" for each named figure that
// ran, when the reference ran too.
inline void printBesideReference(const BenchmarkFigures &figures, std::initializer_list<const char *> names,
                                 const char *reference, const char *referenceCaption)
{
    const auto base = figures.find(reference);
    if (base == figures.end())
        return;
    for (const char *name : names) {
        const auto figure = figures.find(name);
        if (figure != figures.end()) {
            std::printf("%s: %.1f ms; %s: %.1f ms; %.2f x\n", name, figure->second, referenceCaption, base->second,
                        figure->second / base->second);
        }
    }
}

// "<name>: <figure> ms (aimed at <target> ms)" for each named figure that ran.
inline void printAgainstTargets(const BenchmarkFigures &figures, const std::map<std::string, double> &targets)
{
    for (const auto &[name, target] : targets) {
        const auto figure = figures.find(name);
        if (figure != figures.end())
            std::printf("%s: %.1f ms (aimed at %.0f ms)\n", name.c_str(), figure->second, target);
    }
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

    BenchmarkFigures milliseconds;
};

template <typename Application>
int runBenchmarks(int argc, char **argv, const std::function<void()> &prepare,
                  const std::function<void(const BenchmarkFigures &)> &report)
{
    if constexpr (!std::is_same_v<Application, QCoreApplication>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (prepare)
        prepare();
    if (report) {
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        report(reporter.milliseconds);
    } else {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
