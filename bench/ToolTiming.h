// Wall and CPU time of our work and of a real tool's command. A tool runs as its own process (the
// shell that starts it included), so its time holds its start-up as the user would pay it; our
// CPU time is that of every thread of this process.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace benchtools {

inline double Seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

struct Sample {
    double wall = 0; // seconds
    double cpu = 0;  // seconds of user and system time, all threads or all processes of the command
};

inline double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double RusageSeconds(const rusage& usage)
{
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Our work timed whole: whatever it tears down before it returns is inside the time.
template <typename Work>
Sample TimeOurs(Work&& work)
{
    const double cpuStart = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    return {Seconds(std::chrono::steady_clock::now() - start), ProcessCpuSeconds() - cpuStart};
}

// The command run by /bin/sh; nothing when it could not start or did not exit with 0. The CPU time
// is the shell's and that of every process it waited for.
inline std::optional<Sample> RunCommand(const std::string& command)
{
    std::vector<char> shell{'s', 'h', '\0'};
    std::vector<char> option{'-', 'c', '\0'};
    std::vector<char> text(command.begin(), command.end());
    text.push_back('\0');
    char* const arguments[] = {shell.data(), option.data(), text.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, arguments, environ) != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return std::nullopt;
    const double wall = Seconds(std::chrono::steady_clock::now() - start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return Sample{wall, RusageSeconds(usage)};
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// The median wall time of `runs` runs of the shell command; 0 when one failed.
inline double CommandSeconds(const std::string& command, int runs = 3)
{
    std::vector<double> walls;
    for (int run = 0; run < runs; ++run) {
        const std::optional<Sample> sample = RunCommand(command);
        if (!sample)
            return 0;
        walls.push_back(sample->wall);
    }
    return Median(walls);
}

} // namespace benchtools
