// One timed run: the raw timing file is open while it lives and summarized when it ends, on every
// path out of the run, so a failed run never leaves the file open for the next one (a finished or
// stopped run has closed it already, and closing again does nothing).
#pragma once

#include "shared/base/Timing.h"

#include <string>

class TimingRun {
public:
    // The home folder is read again at the end, as the run may have changed it.
    explicit TimingRun(const std::string& homeFolder) : homeFolder_(homeFolder)
    {
        StartTiming(TimingFilePath(homeFolder_));
    }
    ~TimingRun() { StopTiming(TimingSummaryPath(homeFolder_)); }
    TimingRun(const TimingRun&) = delete;
    TimingRun& operator=(const TimingRun&) = delete;

private:
    const std::string& homeFolder_;
};
