// A command timed beside the real tool that does the same job, in pairs whose order alternates
// (ours first, then the tool first, ...) so that neither side always finds the cache the other
// warmed. Each side's preparation runs outside its time; our time runs from the call to the return.
// QDX_BENCH_RUNS sets the number of pairs. The counters are the medians:
//   ours_ms, <tool>_ms, ratio_to_<tool>   wall time, ours over the tool's (below 1 is faster)
//   ours_cpu_ms, <tool>_cpu_ms, cpu_ratio_to_<tool>   CPU time of all our threads, of all the
//     tool's processes
//   peak_rss_kb        the absolute peak resident size of this process during our runs (VmHWM,
//                      reset before each run, after the freed heap went back to the system), the
//                      inspected tree it holds included
//   peak_rss_delta_kb  that peak less the resident size just before the run: what the command adds
//   <tool>_peak_rss_kb the peak resident size of the tool's largest process, as GNU time reports
//                      it (0 without /usr/bin/time; its start is inside the tool's time). Our own
//                      rusage cannot tell it: a process started from ours takes our high-water mark
//                      with it through its exec.
//   rss_ratio_to_<tool> peak_rss_kb over the tool's
//   load_1m, load_5m   /proc/loadavg at the end of the runs
#pragma once

#include "MachineReadings.h"
#include "ToolTiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace commandbench {

struct CommandPair {
    std::string tool; // as the counters name it
    std::function<void()> prepareOurs;
    // The command; an empty text when it succeeded, else what failed (its box).
    std::function<std::string()> ours;
    std::function<void()> prepareTool;
    std::string toolCommand; // run by /bin/sh; must exit with 0
};

// The number of pairs: QDX_BENCH_RUNS, else `runs`.
inline int PairsWanted(int runs)
{
    if (const char* wanted = std::getenv("QDX_BENCH_RUNS"))
        return std::max(1, std::atoi(wanted));
    return runs;
}

// A size line of /proc/self/status in kB: "VmHWM:" (the peak) or "VmRSS:" (now).
inline double StatusKb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size()));
    return 0;
}

// The kernel's high-water mark of this process starts again from its resident size (Linux 4.0 on).
inline void ResetPeakRss()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The 5-minute load average; 0 when /proc cannot be read.
inline double LoadAverage5()
{
    double oneMinute = 0, fiveMinutes = 0;
    std::ifstream("/proc/loadavg") >> oneMinute >> fiveMinutes;
    return fiveMinutes;
}

struct ToolSample {
    double wall = 0, cpu = 0, peakKb = 0;
};

// The shell command run under GNU time, which reports the peak of the largest process into a
// file; nothing when it could not start or did not exit with 0.
inline std::optional<ToolSample> RunTimedTool(const std::string& command)
{
    static const bool timed = ::access("/usr/bin/time", X_OK) == 0;
    const std::string report = "/tmp/qdx-command-bench-time-" + std::to_string(::getpid());
    std::vector<std::string> words = {"/bin/sh", "-c", command};
    if (timed)
        words.insert(words.begin(), {"/usr/bin/time", "-f", "%M", "-o", report});
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return std::nullopt;
    ToolSample sample{benchtools::Seconds(std::chrono::steady_clock::now() - start), benchtools::RusageSeconds(usage),
                      0};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    if (timed) {
        std::ifstream(report) >> sample.peakKb;
        std::remove(report.c_str());
    }
    return sample;
}

class CommandRuns {
public:
    explicit CommandRuns(const CommandPair& pair) : pair_(pair) {}

    // The state must use manual time and one iteration: its time is our median.
    void Run(benchmark::State& state, int runs)
    {
        const int pairs = PairsWanted(runs);
        for (auto _ : state) {
            for (int run = 0; run < pairs && failure_.empty(); ++run) {
                if (run % 2 == 0) {
                    RunOurs();
                    if (failure_.empty())
                        RunTool();
                } else {
                    RunTool();
                    if (failure_.empty())
                        RunOurs();
                }
            }
            if (!failure_.empty()) {
                state.SkipWithError(failure_.c_str());
                return;
            }
            state.SetIterationTime(benchtools::Median(oursWall_));
        }
        Report(state);
    }

private:
    void RunOurs()
    {
        if (pair_.prepareOurs)
            pair_.prepareOurs();
        // The heap that earlier work freed goes back to the system, so the peak is this run's.
        ::malloc_trim(0);
        ResetPeakRss();
        const double before = StatusKb("VmRSS:");
        std::string failed;
        const benchtools::Sample sample = benchtools::TimeOurs([&] { failed = pair_.ours(); });
        if (!failed.empty()) {
            failure_ = "the command failed: " + failed;
            return;
        }
        const double peak = StatusKb("VmHWM:");
        oursWall_.push_back(sample.wall);
        oursCpu_.push_back(sample.cpu);
        peakKb_ = std::max(peakKb_, peak);
        peakDeltaKb_ = std::max(peakDeltaKb_, peak - before);
    }

    void RunTool()
    {
        if (pair_.prepareTool)
            pair_.prepareTool();
        const std::optional<ToolSample> sample = RunTimedTool(pair_.toolCommand);
        if (!sample) {
            failure_ = pair_.tool + " failed: " + pair_.toolCommand;
            return;
        }
        toolWall_.push_back(sample->wall);
        toolCpu_.push_back(sample->cpu);
        toolPeakKb_ = std::max(toolPeakKb_, sample->peakKb);
    }

    void Report(benchmark::State& state) const
    {
        const std::string& tool = pair_.tool;
        const double wall = benchtools::Median(oursWall_), toolWall = benchtools::Median(toolWall_);
        const double cpu = benchtools::Median(oursCpu_), toolCpu = benchtools::Median(toolCpu_);
        state.counters["ours_ms"] = wall * 1000;
        state.counters[tool + "_ms"] = toolWall * 1000;
        state.counters["ratio_to_" + tool] = toolWall > 0 ? wall / toolWall : 0;
        state.counters["ours_cpu_ms"] = cpu * 1000;
        state.counters[tool + "_cpu_ms"] = toolCpu * 1000;
        state.counters["cpu_ratio_to_" + tool] = toolCpu > 0 ? cpu / toolCpu : 0;
        state.counters["peak_rss_kb"] = peakKb_;
        state.counters["peak_rss_delta_kb"] = peakDeltaKb_;
        state.counters[tool + "_peak_rss_kb"] = toolPeakKb_;
        state.counters["rss_ratio_to_" + tool] = toolPeakKb_ > 0 ? peakKb_ / toolPeakKb_ : 0;
        state.counters["runs"] = static_cast<double>(oursWall_.size());
        state.counters["load_1m"] = benchtools::LoadAverage();
        state.counters["load_5m"] = LoadAverage5();
    }

    const CommandPair& pair_;
    std::vector<double> oursWall_, oursCpu_, toolWall_, toolCpu_;
    double peakKb_ = 0, peakDeltaKb_ = 0, toolPeakKb_ = 0;
    std::string failure_;
};

inline void RunCommandPairs(benchmark::State& state, const CommandPair& pair, int runs = 3)
{
    CommandRuns(pair).Run(state, runs);
}

inline std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

} // namespace commandbench
