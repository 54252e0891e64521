// The benchmarks print our time as a ratio beside a real tool run in the same process: the tool's
// wall time is taken here, the best of a few runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

namespace benchtools {

inline double Seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// The best wall time of `runs` runs of the shell command; 0 when it failed.
inline double CommandSeconds(const std::string& command, int runs = 3)
{
    double best = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            return 0;
        const double took = Seconds(std::chrono::steady_clock::now() - start);
        best = run == 0 ? took : std::min(best, took);
    }
    return best;
}

} // namespace benchtools
