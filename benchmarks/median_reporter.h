#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console report, plus the median CPU time of each benchmark, in its own
// time unit, for the ratios a benchmark prints (the median of repetitions, as
// other work on the machine disturbs single runs).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
            } else if (run.run_type == Run::RT_Iteration && !medians.count(run.run_name.function_name)) {
                medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median of `name` over that of `reference` (both in one time unit);
    // 0 when either is missing.
    double ratio(const std::string &name, const std::string &reference) const
    {
        const auto measured = medians.find(name);
        const auto base = medians.find(reference);
        if (measured == medians.end() || base == medians.end() || base->second <= 0)
            return 0;
        return measured->second / base->second;
    }

    std::map<std::string, double> medians;
};

// Initialises Google Benchmark with the repetitions of the benchmarks run
// interleaved, so that a change of load on the machine weighs on the
// reference and the measured code alike. False on an unknown argument.
inline bool initializeInterleaved(int argc, char **argv)
{
    std::vector<char *> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}
