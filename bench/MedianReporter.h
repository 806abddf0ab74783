// The console report of Google Benchmark that also keeps each benchmark's time for a summary printed after the
// run: the median of the repetitions when --benchmark_repetitions is given, otherwise the one run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class MedianReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single) {
                const std::string &args = run.run_name.args;
                const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
                nanoseconds[name] = run.GetAdjustedRealTime() * Scale(run.time_unit);
            }
        }
    }

    // Nanoseconds per iteration by benchmark name (with its arguments, as "name/1000").
    std::map<std::string, double> nanoseconds;

private:
    static double Scale(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1;
        }
    }
};

// The main of a benchmark that prints a comparison after its run: registerAll registers the benchmarks, which run
// with the median reporter, and compare is handed their medians.
inline int RunAndCompare(int argc, char **argv, void (*registerAll)(),
                         void (*compare)(const std::map<std::string, double> &nanoseconds))
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    registerAll();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    compare(reporter.nanoseconds);
    return 0;
}

} // namespace bench
