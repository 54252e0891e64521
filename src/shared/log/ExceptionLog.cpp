#include "shared/log/ExceptionLog.h"

#include "shared/base/ReportRefusal.h"

#include "platform/text/NumberFormat.h"
#include "platform/time/Clock.h"
#include "platform/time/LocalTime.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

std::optional<std::string>& LogPath()
{
    static std::optional<std::string> path;
    return path;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using Clock = std::chrono::steady_clock;

// How long gathered entries may wait to be written out while a batch lives.
constexpr Clock::duration WriteOutDelay = std::chrono::milliseconds(250);
// The held log's buffer: a walk that logs many files writes it out in few calls, not one a page.
constexpr std::size_t HeldBufferBytes = 64 * 1024;

// The log kept open while a hold lives, with the path it was opened at. Within a batch, `gathered`
// tells that entries wait in the stream's buffer, since `gatheredAt`.
struct HeldLog {
    int holds = 0;
    int batches = 0;
    bool gathered = false;
    Clock::time_point gatheredAt;
    std::string path;
    std::unique_ptr<char[]> buffer; // before the stream, which writes it out as it closes
    std::unique_ptr<std::FILE, FileCloser> file;

    // Closing the stream writes out what it holds.
    void Close()
    {
        file.reset();
        path.clear();
        gathered = false;
    }

    bool WriteOut()
    {
        gathered = false;
        return !file || std::fflush(file.get()) == 0;
    }

    bool Gather()
    {
        if (!gathered) {
            gathered = true;
            gatheredAt = Clock::now();
            return true;
        }
        return Clock::now() - gatheredAt < WriteOutDelay || WriteOut();
    }
};

HeldLog& TheHeldLog()
{
    static HeldLog held;
    return held;
}

std::string TwoDigits(int value)
{
    return platform::text::FormatZeroPadded(value, 2);
}

// The local time in the runtime's ctime layout, "Www Mmm dd hh:mm:ss yyyy\n", with the day padded
// by a zero (as that runtime writes it, unlike glibc's blank).
std::string CtimeText()
{
    static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const platform::time::FileTime now = platform::time::Now();
    const auto fields = platform::time::UtcToLocal(now).value_or(
        platform::time::FileTimeToSystemTime(now).value_or(platform::time::SystemTime{1601, 1, 1, 1}));
    std::string text;
    text += days[fields.dayOfWeek % 7];
    text += ' ';
    text += months[(fields.month + 11) % 12];
    text += ' ' + TwoDigits(fields.day) + ' ' + TwoDigits(fields.hour) + ':' + TwoDigits(fields.minute) + ':'
        + TwoDigits(fields.second) + ' ' + platform::text::FormatZeroPadded(fields.year, 4) + '\n';
    return text;
}

// printf's "%-9s %s": the label left-aligned in nine columns, a blank, the text.
std::string LabelLine(std::string_view label, std::string_view text)
{
    std::string line(label);
    if (line.size() < 9)
        line.append(9 - line.size(), ' ');
    line += ' ';
    line += text;
    return line;
}

} // namespace

void SetExceptionLogPath(std::string path)
{
    TheHeldLog().Close();
    LogPath() = std::move(path);
}

void ClearExceptionLogPath()
{
    TheHeldLog().Close();
    LogPath().reset();
}

ExceptionLogHold::ExceptionLogHold()
{
    ++TheHeldLog().holds;
}

ExceptionLogHold::~ExceptionLogHold()
{
    if (--TheHeldLog().holds == 0)
        TheHeldLog().Close();
}

ExceptionLogBatch::ExceptionLogBatch()
{
    ++TheHeldLog().batches;
}

ExceptionLogBatch::~ExceptionLogBatch()
{
    if (--TheHeldLog().batches == 0)
        TheHeldLog().WriteOut();
}

void WriteOutExceptionLog()
{
    // The held log is the reporting thread's: a thread that refuses reports leaves it alone.
    if (ReportRefusedHere())
        return;
    if (TheHeldLog().gathered)
        TheHeldLog().WriteOut();
}

void WriteOutExceptionLogWhenDue()
{
    HeldLog& held = TheHeldLog();
    if (held.gathered && Clock::now() - held.gatheredAt >= WriteOutDelay)
        held.WriteOut();
}

std::optional<std::string> ExceptionLogPath()
{
    return LogPath();
}

bool AppendToExceptionLog(std::string_view text)
{
    if (ReportRefusedHere())
        return false;
    const auto& path = LogPath();
    if (!path || path->empty())
        return false;
    HeldLog& held = TheHeldLog();
    if (held.holds == 0) {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path->c_str(), "a"));
        if (!file)
            return false;
        return std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    }
    if (!held.file || held.path != *path) {
        held.Close();
        held.file.reset(std::fopen(path->c_str(), "a"));
        if (!held.file)
            return false;
        if (!held.buffer)
            held.buffer = std::make_unique<char[]>(HeldBufferBytes);
        std::setvbuf(held.file.get(), held.buffer.get(), _IOFBF, HeldBufferBytes);
        held.path = *path;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), held.file.get()) == text.size();
    if (held.batches > 0)
        return held.Gather() && written;
    return std::fflush(held.file.get()) == 0 && written;
}

std::string LogDateTimeLines()
{
    const std::string ctime = CtimeText();
    // "Date: %4s%.10s, %s" and "Time: %4s%.8s\n", the %4s fields taking a single blank.
    return "Date:     " + ctime.substr(0, 10) + ", " + ctime.substr(20) + "Time:     " + ctime.substr(11, 8) + "\n";
}

std::string ExceptionLogEntry(std::string_view message, ExceptionSeverity severity, const char* sourceFile,
                              std::int32_t line, const std::optional<std::string>& systemText)
{
    std::string entry = LogDateTimeLines();
    entry += "Severity: " + std::string(SeverityWord(severity)) + "\n";
    entry += LabelLine("USR Msg:", message) + "\n";
    // The system's texts end with their own line break; ours do not, so it is added here.
    if (systemText)
        entry += LabelLine("SDK Msg:", *systemText) + "\n";
    entry += LabelLine("File:", sourceFile ? sourceFile : "(null)") + "\n";
    entry += LabelLine("Line:", platform::text::FormatInt(line)) + "\n";
    return entry;
}

void LogError(std::string_view message)
{
    static constexpr std::string_view rule = "=================================\n";
    std::string entry(rule);
    entry += LogDateTimeLines();
    entry += "ERROR: " + std::string(message) + "\n\n";
    entry += rule;
    entry += "\n";
    AppendToExceptionLog(entry);
}
