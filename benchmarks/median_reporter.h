#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console report, plus the median CPU time of each benchmark (or its real
// time, for one that waits on another thread or process, or measures its own
// time), in its own time unit, for the ratios a benchmark prints (the median
// of repetitions, as other work on the machine disturbs single runs).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Cpu, Real };
    explicit MedianReporter(Clock clock = Clock::Cpu) : m_clock(clock) { }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const double time = m_clock == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name] = time;
            } else if (run.run_type == Run::RT_Iteration && !medians.count(run.run_name.function_name)) {
                medians[run.run_name.function_name] = time;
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

private:
    Clock m_clock;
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
