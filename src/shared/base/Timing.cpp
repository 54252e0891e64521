/*
 * One static state holds the open raw file, its path and the counter frequency; StartTiming,
 * StopTiming and the timers all work through it. A FuncTimer reads the counter at both ends of its
 * life and writes its line on destruction, so a nested timer's line comes before that of the timer
 * around it. The summary is made by reading those lines back as text, so the format the destructor
 * writes and the one ParseRawLine accepts must change together.
 */
#include "shared/base/Timing.h"

#include "platform/fs/Path.h"
#include "platform/text/NumberFormat.h"
#include "platform/time/PerformanceCounter.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

struct FileCloser {
    // unique_ptr calls this for a non-null pointer only, so fclose never gets null.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The one timing state of the program.
struct TimingState {
    std::unique_ptr<std::FILE, FileCloser> rawFile;
    // Non-empty only while rawFile is open and, within StopTiming, until the closed file has been
    // summarized.
    std::string rawPath;
    std::int64_t frequency = 0;
};

TimingState& State()
{
    static TimingState state;
    return state;
}

constexpr std::size_t MaxSummaryEntries = 20;

struct SummaryEntry {
    std::string name;
    double minimum = 0;
    double maximum = 0;
    double sum = 0;
    int count = 0;
};

// printf's "%*s": right-aligned in `width` columns, never cut.
std::string PadLeft(std::string_view text, std::size_t width)
{
    // The sizes are unsigned: for a text wider than the column a plain subtraction would wrap to a
    // huge count.
    std::string out(text.size() < width ? width - text.size() : 0, ' ');
    out += text;
    return out;
}

std::string Milliseconds(double value)
{
    return PadLeft(platform::text::FormatFixed(value, 3), 10);
}

// "Func <name> <number>": the first word, the name (with its colon) and the milliseconds.
bool ParseRawLine(const std::string& line, std::string& name, double& value)
{
    // Reading by words drops the padding, but it also means a step name must be a single word for
    // its number to come third.
    std::istringstream words(line);
    std::string func, number;
    if (!(words >> func >> name >> number))
        return false;
    // Only the start of the word has to be a number: "1.5ms" is read as 1.5.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    return error == std::errc() && end != number.data();
}

void AddToSummary(std::vector<SummaryEntry>& entries, const std::string& name, double value)
{
    SummaryEntry* entry = nullptr;
    for (SummaryEntry& candidate : entries)
        if (candidate.name == name)
            entry = &candidate;
    if (!entry) {
        if (entries.size() == MaxSummaryEntries)
            return;
        // The sum and count start at zero because the lines below add this first value too. Values
        // 2 and 4 under one name end as minimum 2, maximum 4, sum 6 and count 2, an average of 3.
        entry = &entries.emplace_back(SummaryEntry{name, value, value, 0, 0});
    }
    entry->minimum = std::min(entry->minimum, value);
    entry->maximum = std::max(entry->maximum, value);
    entry->sum += value;
    entry->count += 1;
}

std::string SummaryLine(const SummaryEntry& entry)
{
    // The count is at least 1 here, as an entry is counted in the same call that creates it.
    return PadLeft(entry.name, 40) + " Avg = " + Milliseconds(entry.sum / entry.count)
        + "  Cnt = " + PadLeft(platform::text::FormatInt(entry.count), 6) + "  Min = " + Milliseconds(entry.minimum)
        + "  Max = " + Milliseconds(entry.maximum) + "\n";
}

} // namespace

void StartTiming(const std::string& rawPath)
{
    TimingState& state = State();
    if (state.rawFile)
        return;
    state.rawFile.reset(std::fopen(rawPath.c_str(), "w"));
    if (!state.rawFile)
        return;
    state.rawPath = rawPath;
    state.frequency = platform::time::PerformanceFrequency();
}

void StopTiming(const std::string& summaryPath)
{
    TimingState& state = State();
    if (!state.rawFile)
        return;
    // Closing flushes the buffered lines to the file before the summary reads it; the path is
    // cleared last because WriteTimingSummary still needs it.
    state.rawFile.reset();
    WriteTimingSummary(summaryPath);
    state.rawPath.clear();
}

void WriteTimingSummary(const std::string& summaryPath)
{
    if (!State().rawPath.empty())
        SummarizeTimingFile(State().rawPath, summaryPath);
}

void SummarizeTimingFile(const std::string& rawPath, const std::string& summaryPath)
{
    std::ifstream raw(rawPath);
    if (!raw)
        return;
    std::vector<SummaryEntry> entries;
    std::string line, name;
    double value = 0;
    while (std::getline(raw, line))
        if (ParseRawLine(line, name, value))
            AddToSummary(entries, name, value);
    raw.close();

    // Opened only after the raw file was read, since "w" empties an earlier summary at once.
    std::unique_ptr<std::FILE, FileCloser> summary(std::fopen(summaryPath.c_str(), "w"));
    if (!summary)
        return;
    for (const SummaryEntry& entry : entries)
        std::fputs(SummaryLine(entry).c_str(), summary.get());
}

bool IsTimingOpen()
{
    return State().rawFile != nullptr;
}

std::string TimingFilePath(std::string_view homeFolder)
{
    return platform::fs::JoinPath(platform::fs::JoinPath(homeFolder, "Export"), "Timing.txt");
}

std::string TimingSummaryPath(std::string_view homeFolder)
{
    return platform::fs::JoinPath(platform::fs::JoinPath(homeFolder, "Export"), "TimeStat.txt");
}

FuncTimer::FuncTimer(const char* stepName) : stepName_(stepName)
{
    if (IsTimingOpen()) {
        start_ = platform::time::ReadPerformanceCounter();
        started_ = true;
    }
}

FuncTimer::~FuncTimer()
{
    TimingState& state = State();
    // A timer that began before the file was opened has no start reading, and a frequency of zero
    // would divide by zero.
    if (!state.rawFile || !started_ || state.frequency <= 0)
        return;
    end_ = platform::time::ReadPerformanceCounter();
    // Converted to double first, so fractions of a millisecond survive: 25000 ticks at 10000000 a
    // second give 2.5.
    const double elapsed = static_cast<double>(end_ - start_) * 1000.0 / static_cast<double>(state.frequency);
    const std::string line = "Func " + PadLeft(stepName_ ? stepName_ : "", 40) + ": " + Milliseconds(elapsed) + "\n";
    std::fputs(line.c_str(), state.rawFile.get());
}
