/*
 * Collects the facts of one inspection and turns them into text: the constructor stamps the local
 * date and time and loads timing entries from the summary file, setters add counts later, and
 * WriteExportParameters formats one line and replaces the export file with it. Counts, date, time
 * and id come from the object, while folder, mode and filter come from the settings handed to the
 * export. The extension walk is separate and static, and keeps its position inside the list it is
 * given.
 */
#include "model/results/InspectionParameters.h"

#include "model/results/ChosenExtensionList.h"
#include "model/results/ExportParametersSettings.h"
#include "platform/fs/Path.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Parse32.h"
#include "platform/time/Clock.h"
#include "platform/time/LocalTime.h"
#include "shared/base/DateUtilities.h"
#include "shared/log/Exception.h"
#include "shared/base/ExportQuoting.h"
#include "shared/base/TextUtilities.h"

#include <fstream>

namespace {

std::string TwoDigits(int value)
{
    return platform::text::FormatZeroPadded(value, 2);
}

// The words of a summary line, split at blanks and TABs.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r\n", pos);
        if (start == std::string_view::npos)
            break;
        // A word that runs to the end of the line gives npos here, which min turns into the line
        // length.
        const std::size_t end = std::min(line.find_first_of(" \t\r\n", start), line.size());
        words.push_back(line.substr(start, end - start));
        pos = end;
    }
    return words;
}

std::string Quoted(std::string_view text)
{
    return "\"" + ParameterFieldText(text) + "\"";
}

} // namespace

std::string ParametersDateText(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    return TwoDigits(month) + "/" + TwoDigits(day) + "/" + platform::text::FormatZeroPadded(year, 4);
}

// 15:04:09 becomes "03:04:09 PM": the 12 is taken off before padding.
std::string ParametersTimeText(std::uint16_t hour, std::uint16_t minute, std::uint16_t second)
{
    const bool afternoon = hour > 12;
    return TwoDigits(afternoon ? hour - 12 : hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second)
        + (afternoon ? " PM" : " AM");
}

InspectionParameters::InspectionParameters(const std::string& timingSummaryPath, std::int32_t inspectionId,
                                           std::int32_t folderCount, std::int32_t fileCount, std::int32_t folderTotal,
                                           std::int32_t fileTotal, std::string_view location,
                                           std::int32_t traversalMode, std::uint8_t allFilesFlag)
    : folderCount_(folderCount), fileCount_(fileCount), folderTotal_(folderTotal), fileTotal_(fileTotal),
      inspectionId_(inspectionId), location_(location), traversalMode_(traversalMode), allFilesFlag_(allFilesFlag)
{
    const platform::time::SystemTime now =
        platform::time::UtcToLocal(platform::time::Now()).value_or(platform::time::SystemTime{});
    date_ = ParametersDateText(now.year, now.month, now.day);
    time_ = ParametersTimeText(now.hour, now.minute, now.second);
    // Throws when the file can't be opened, so no object comes into being in that case.
    ReadTimingSummary(timingSummaryPath);
}

InspectionParameters::~InspectionParameters() = default;

void InspectionParameters::ReadTimingSummary(const std::string& path)
{
    std::ifstream summary(path);
    if (!summary)
        throw Exception("Timing Statistics Failed", ExceptionSeverity::Fatal, "InspectionParameters", __LINE__);
    std::string line;
    // The limit is tested before reading and counts stored entries, so skipped lines don't use it
    // up.
    while (entries_.size() < MaxTimingEntries && std::getline(summary, line)) {
        // "<name>: Avg = <ms>  Cnt = ..." — a line without its four words carries no entry.
        const std::vector<std::string_view> words = Words(line);
        if (words.size() < 4)
            continue;
        TimingEntry entry;
        // For "Scan: Avg = 12  Cnt = 3" words[0] is "Scan:" and words[3] is "12", giving step Scan
        // with average 12. A word is never empty, so cutting its last character can't underflow.
        entry.stepName = std::string(words[0].substr(0, words[0].size() - 1));
        entry.averageTime = platform::text::Atoi32(words[3]);
        entries_.push_back(std::move(entry));
    }
}

const TimingEntry* InspectionParameters::GetFirstTimingEntry()
{
    entryCursor_ = 0;
    return entries_.empty() ? nullptr : &entries_.front();
}

// Without a match nothing changes, so a count for a name absent from the timing summary is dropped
// silently.
void InspectionParameters::SetEntryItemCount(std::string_view stepName, std::int32_t count)
{
    for (TimingEntry& entry : entries_)
        if (EqualsIgnoreCase(entry.stepName, stepName))
            entry.itemCount = count;
}

void InspectionParameters::SetEntrySize(std::string_view stepName, std::int64_t size)
{
    for (TimingEntry& entry : entries_)
        if (EqualsIgnoreCase(entry.stepName, stepName))
            entry.size = size;
}

std::string FormatExportParametersLine(const ExportParametersFields& fields, std::string_view separator)
{
    // A copy, because FormatDateWithMonthName rewrites its argument in place.
    std::string date = fields.date;
    FormatDateWithMonthName(date);
    const std::string sep(separator);
    std::string line = Quoted(platform::text::FormatZeroPadded(fields.inspectionId, 10)) + sep + Quoted(date) + sep
        + Quoted(fields.time) + sep + Quoted(fields.folder) + sep
        + Quoted(fields.traversalMode == 1 ? "Simple" : "Recursive") + sep
        + Quoted(platform::text::FormatInt(fields.folders)) + sep + Quoted(platform::text::FormatInt(fields.files))
        + sep + Quoted(fields.allFilesText);
    // An empty filter still writes one blank field, so a line has at least nine: eight fixed ones
    // and one for extensions.
    if (fields.extensionsLastFirst.empty())
        line += sep + "\" \"";
    for (const std::string& extension : fields.extensionsLastFirst)
        line += sep + Quoted(extension);
    return line + "\n";
}

// With three extensions the cursor starts at 3 and the calls read indexes 2, 1 and 0, then give
// null. The cursor belongs to the list, so two walks over the same list disturb each other.
const std::string* InspectionParameters::GetFirstExtension(ChosenExtensionList& list)
{
    list.ReadCursor = static_cast<std::int32_t>(list.Extensions.size());
    return GetNextExtension(list);
}

const std::string* InspectionParameters::GetNextExtension(ChosenExtensionList& list)
{
    // The upper bound catches a list that has shrunk since the walk began: cursor 3 with two
    // extensions left gives null.
    if (list.ReadCursor <= 0 || static_cast<std::size_t>(list.ReadCursor) > list.Extensions.size())
        return nullptr;
    --list.ReadCursor;
    return &list.Extensions[static_cast<std::size_t>(list.ReadCursor)];
}

bool InspectionParameters::WriteExportParameters(std::string_view separator, std::int32_t documentKind,
                                                 const ExportParametersSettings& owner) const
{
    ExportParametersFields fields;
    fields.inspectionId = inspectionId_;
    fields.date = date_;
    fields.time = time_;
    // The mail counts stay zero until their setters have run, and the all-files text is fixed at
    // "1" whatever the settings say.
    if (documentKind == 2) {
        fields.folder = owner.OutlookFolderPath.value_or("");
        fields.traversalMode = owner.OutlookTraversalMode;
        fields.folders = mailFolderCount_;
        fields.files = mailCount_;
        fields.allFilesText = "1";
    } else {
        fields.folder = owner.CurrentFolder;
        fields.traversalMode = owner.TraversalMode;
        fields.folders = folderCount_;
        fields.files = fileCount_;
        fields.allFilesText = owner.AllFilesChecked ? "1" : "0";
    }
    // The extension filter as the settings list it, last chosen first.
    const ChosenExtensionList& extensions = owner.ChosenExtensions;
    fields.extensionsLastFirst.assign(extensions.Extensions.rbegin(), extensions.Extensions.rend());

    const std::string path =
        platform::fs::JoinPath(platform::fs::JoinPath(owner.HomeFolder, "Export"), "ExportParameters.txt");
    // Binary mode keeps the line end a single newline character on Windows too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << FormatExportParametersLine(fields, separator);
    out.close();
    // Tested after close, because buffered text may be written only then; a failed open, write or
    // close gives false.
    return static_cast<bool>(out);
}
