// Timing of the long runs: a run opens the raw timing file, each FuncTimer writes one line into it
// when it ends, and closing the file condenses its lines into the summary file that the inspection
// parameters read back.
#pragma once

#include "shared/base/Base.h"

#include <cstdint>
#include <string>
#include <string_view>

// Opens (and empties) the raw timing file; does nothing while one is open. When the file can't be
// opened, the timers of the run write nothing.
void StartTiming(const std::string& rawPath);

// Closes the raw timing file and writes its summary; does nothing when no file is open.
void StopTiming(const std::string& summaryPath);

// Condenses the raw file that is kept open into the summary file.
void WriteTimingSummary(const std::string& summaryPath);

// The same for a given raw file: one line per step name, in order of first appearance, with average,
// count, minimum and maximum. Lines that don't read as "word name number" are skipped; names after
// the 20th distinct one are ignored. Nothing is written when the raw file can't be read.
void SummarizeTimingFile(const std::string& rawPath, const std::string& summaryPath);

bool IsTimingOpen();

// "<home>Export/Timing.txt" and "<home>Export/TimeStat.txt": every run, finished or stopped,
// writes its timing files there.
std::string TimingFilePath(std::string_view homeFolder);
std::string TimingSummaryPath(std::string_view homeFolder);

// Measures its own life and writes "Func <name>: <milliseconds>" when it ends, provided the timing
// file was open when it began and still is.
class FuncTimer : public Base {
public:
    // `stepName` is not copied: the callers pass literals.
    explicit FuncTimer(const char* stepName);
    ~FuncTimer() override;

    FuncTimer(const FuncTimer&) = delete;
    FuncTimer& operator=(const FuncTimer&) = delete;

private:
    const char* stepName_;
    std::int64_t start_ = 0;
    std::int64_t end_ = 0;
    bool started_ = false;
};
