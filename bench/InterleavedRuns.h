// Our work and the tools it is measured against, run in turn once per benchmark iteration, the
// order swapped every other time so that neither side always finds the cache the other warmed.
// Both sides get one untimed run first and the same number of timed ones; the counters are the
// medians: ratio_to_<tool> (ours over the tool's wall time, below 1 is faster), cpu_ratio_to_<tool>
// (CPU seconds of all our threads over all of the tool's processes), <tool>_ms, ours_cpu_ms and
// load_1m, the machine's load average at the end of the run. A preparation, where one is set, runs
// before every timed run of either side, outside the time (emptying the caches for a cold run).
#pragma once

#include "MachineReadings.h"
#include "ToolTiming.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace benchtools {

struct Tool {
    std::string name; // as the counters name it: ratio_to_<name>
    std::string command;
};

class InterleavedRuns {
public:
    explicit InterleavedRuns(std::vector<Tool> tools) : tools_(std::move(tools)), toolSamples_(tools_.size()) {}
    // Without it a single tool of two literals, {{"name", "command"}}, reads as a range of chars.
    InterleavedRuns(std::initializer_list<Tool> tools) : InterleavedRuns(std::vector<Tool>(tools)) {}
    InterleavedRuns(const InterleavedRuns&) = delete;
    InterleavedRuns& operator=(const InterleavedRuns&) = delete;

    // Returns empty when it did its work, else why it could not: the bench then ends with that.
    using Preparation = std::function<std::string()>;
    void PrepareEachRun(Preparation prepare) { prepare_ = std::move(prepare); }

    // Runs the work once per iteration of the state, which must use manual time: the iteration's
    // time is our work's alone.
    template <typename Work>
    void Run(benchmark::State& state, Work&& work)
    {
        work();
        if (!RunTools(false)) {
            state.SkipWithError(failed_.c_str());
            return;
        }
        bool oursFirst = true;
        for (auto _ : state) {
            if (!oursFirst && !RunTools(true))
                break;
            if (!Prepared())
                break;
            const Sample sample = TimeOurs(work);
            ours_.push_back(sample);
            state.SetIterationTime(sample.wall);
            if (oursFirst && !RunTools(true))
                break;
            oursFirst = !oursFirst;
        }
        if (!failed_.empty()) {
            state.SkipWithError(failed_.c_str());
            return;
        }
        Report(state);
    }

    // Our median wall seconds, for counters of the bench's own (time per node...).
    double OursSeconds() const { return Median(Walls(ours_)); }

private:
    bool Prepared()
    {
        if (prepare_)
            failed_ = prepare_();
        return failed_.empty();
    }

    // The untimed first runs go without the preparation.
    bool RunTools(bool keep)
    {
        for (std::size_t i = 0; i < tools_.size(); ++i) {
            if (keep && !Prepared())
                return false;
            const std::optional<Sample> sample = RunCommand(tools_[i].command);
            if (!sample) {
                failed_ = "a tool failed: " + tools_[i].command;
                return false;
            }
            if (keep)
                toolSamples_[i].push_back(*sample);
        }
        return true;
    }

    static std::vector<double> Walls(const std::vector<Sample>& samples)
    {
        std::vector<double> walls;
        for (const Sample& sample : samples)
            walls.push_back(sample.wall);
        return walls;
    }

    static std::vector<double> Cpus(const std::vector<Sample>& samples)
    {
        std::vector<double> cpus;
        for (const Sample& sample : samples)
            cpus.push_back(sample.cpu);
        return cpus;
    }

    void Report(benchmark::State& state) const
    {
        const double wall = Median(Walls(ours_));
        const double cpu = Median(Cpus(ours_));
        state.counters["ours_cpu_ms"] = cpu * 1000;
        for (std::size_t i = 0; i < tools_.size(); ++i) {
            const double toolWall = Median(Walls(toolSamples_[i]));
            const double toolCpu = Median(Cpus(toolSamples_[i]));
            const std::string& name = tools_[i].name;
            state.counters[name + "_ms"] = toolWall * 1000;
            state.counters[name + "_cpu_ms"] = toolCpu * 1000;
            state.counters["ratio_to_" + name] = toolWall > 0 ? wall / toolWall : 0;
            state.counters["cpu_ratio_to_" + name] = toolCpu > 0 ? cpu / toolCpu : 0;
        }
        state.counters["load_1m"] = LoadAverage();
    }

    std::vector<Tool> tools_;
    std::vector<std::vector<Sample>> toolSamples_;
    std::vector<Sample> ours_;
    Preparation prepare_;
    std::string failed_;
};

} // namespace benchtools
