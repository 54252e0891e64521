// Filter::Save and Filter::Load: the filter file through the chooser, the remembered filter paths
// and the header mirror.
#include "operations/filter/ConditionOperator.h"
#include "operations/filter/Filter.h"
#include "operations/filter/FilterFileChooser.h"
#include "operations/filter/FilterFileFormat.h"
#include "platform/fs/ReplacementFile.h"
#include "shared/log/ExceptionLog.h"
#include "shared/boxes/MemoBox.h"
#include "shared/base/TextUtilities.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace {

// Not owned here, so whoever installs a chooser must keep it alive until it is replaced. While it
// is null, choosing a file behaves as if the user had cancelled.
FilterFileChooser* installedChooser = nullptr;

// Longer files cannot be loaded anyway: the thirteen lines a filter has are at most 1,023
// characters each.
constexpr std::size_t MaxFilterFileSize = 64 * 1024;

// Gives a writable reference even from const settings, which is how RememberPath stores through
// it. The two modes keep separate paths, so loading a pre-inspection filter does not move the
// folder of the other one.
std::optional<std::string>& FilterPathSetting(const FilterFileSettings& settings)
{
    return settings.PreFilter.PreInspectionMode ? settings.Folders.PreFilterFilePath : settings.Folders.FilterFilePath;
}

// Starts the chooser where the last filter was, or in the work folder when no path is remembered.
// "/a/b/x.txt" gives "/a/b", and a bare "x.txt" gives an empty string.
std::string InitialFolder(const FilterFileSettings& settings)
{
    const std::optional<std::string>& path = FilterPathSetting(settings);
    if (!path)
        return settings.Folders.WorkFolder;
    const std::size_t slash = path->find_last_of('/');
    return slash == std::string::npos ? std::string() : path->substr(0, slash);
}

std::optional<std::string> ChooseSaveFile(WindowHandle owner, const FilterFileSettings& settings)
{
    if (installedChooser == nullptr)
        return std::nullopt;
    std::optional<std::string> path = installedChooser->ChooseSaveFile(InitialFolder(settings), owner);
    // The suffix is the first argument. "x.TXT" is kept as it is, while "x.dat" becomes
    // "x.dat.txt".
    if (path && !EndsWithIgnoreCase(".TXT", *path))
        *path += ".txt";
    return path;
}

std::optional<std::string> ChooseLoadFile(WindowHandle owner, const FilterFileSettings& settings)
{
    if (installedChooser == nullptr)
        return std::nullopt;
    std::optional<std::string> path = installedChooser->ChooseLoadFile(InitialFolder(settings), owner);
    // Opened only to see whether it can be read. The user has then been told, so the empty result
    // makes Load end as for a cancel and no second box follows.
    if (path && !std::ifstream(*path, std::ios::binary)) {
        MemoBox("Error", "\r\n\tInvalid path or file name", owner);
        return std::nullopt;
    }
    return path;
}

void RememberPath(const std::string& path, const FilterFileSettings& settings)
{
    FilterPathSetting(settings) = path;
}

// A level that is absent keeps the header's default values and is not marked present.
FilterFileHeader HeaderOf(const Filter& filter)
{
    FilterFileHeader header;
    header.CombinationOr = filter.GetCombination() == LevelCombination::Or;
    header.SecondLevel = filter.GetSecondLevel();
    if (const ConditionList* level = filter.GetLevel(0)) {
        header.Level0Present = true;
        header.Level0Any = level->GetMode() == MatchMode::Any;
        header.Level0ApplyTo = static_cast<int32_t>(level->GetApplyTo());
    }
    if (const ConditionList* level = filter.GetLevel(1)) {
        header.Level1Present = true;
        header.Level1Any = level->GetMode() == MatchMode::Any;
        header.Level1ApplyTo = static_cast<int32_t>(level->GetApplyTo());
    }
    return header;
}

// The file stores rows of the reduced table; conditions made by the Filter dialog carry rows of
// the full one, so the row is found again by type and operator.
bool AppendLines(const ConditionList& level, int32_t index, FilterFileContent& content, std::string& refusal)
{
    // Visits every possible slot and skips the empty ones, so gaps do not end the walk early.
    for (int32_t slot = 0; slot < MaxConditionsPerLevel; ++slot) {
        const ConditionExpr* condition = level.GetCondition(slot);
        if (condition == nullptr)
            continue;
        const std::optional<int32_t> row =
            ReducedOperatorRowIndex(condition->GetPropertyType(), condition->GetOperator());
        if (!row) {
            refusal = "the condition on \"" + condition->GetFieldName() + "\" has an operator the file cannot store";
            return false;
        }
        // The high value precedes the low one in a file line. A value the condition does not have
        // is stored as an empty text.
        content.Lines.push_back({index, condition->GetFieldName(), *row,
                                 condition->HasHighValue() ? condition->GetHighValueText() : std::string(),
                                 condition->HasLowValue() ? condition->GetLowValueText() : std::string()});
    }
    return true;
}

// Writes beside the target and renames over it, so a failed save leaves the old file whole.
bool WriteWhole(const std::string& path, const std::string& bytes, std::string& refusal)
{
    try {
        platform::fs::ReplacementFile replacement(path);
        std::ofstream out(replacement.TempPath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the test flushes the buffer, so a full disk shows up as a failed stream
        // here. Testing earlier could let Commit put a cut-off file in place of the old one.
        out.close();
        if (!out) {
            refusal = "cannot write \"" + path + "\"";
            return false;
        }
        replacement.Commit(bytes.size());
    } catch (const std::system_error&) {
        refusal = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

std::optional<std::string> ReadFilterFile(const std::string& path, std::string& refusal)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        refusal = "cannot open \"" + path + "\"";
        return std::nullopt;
    }
    // Reads at most one byte more than allowed, which is enough to tell that a file is too long
    // without loading it whole. A file of 65,536 bytes passes, and one of 65,537 is refused.
    std::string bytes(MaxFilterFileSize + 1, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    if (bytes.size() > MaxFilterFileSize) {
        refusal = "the file is longer than a filter can be";
        return std::nullopt;
    }
    return bytes;
}

// Makes the conditions of the file in a new filter. The names are resolved in a fresh default
// catalogue (not a document's), which the conditions keep alive.
bool BuildFilter(const FilterFileContent& content, AttributeTemplate& catalogue, Filter& built, std::string& refusal)
{
    const FilterFileHeader& header = content.Header;
    built.SetCombination(header.CombinationOr ? LevelCombination::Or : LevelCombination::And);
    built.SetSecondLevel(header.SecondLevel);
    std::size_t number = 1;
    for (const FilterFileLine& line : content.Lines) {
        ++number;
        // The row is used as an index without a test, so the content must come from a parser that
        // has limited it to the table.
        const OperatorTableRow& row = ReducedOperatorTable()[static_cast<std::size_t>(line.OperatorRow)];
        try {
            OwnedPtr<ConditionExpr> condition = CreateConditionExpr(line.FieldName, catalogue, row.OperatorCode,
                                                                    line.HighValue, line.LowValue, line.OperatorRow);
            built.AddCondition(line.Level, condition);
        } catch (const ConditionError& error) {
            refusal = "line " + std::to_string(number) + ": " + error.Text();
            return false;
        }
        std::cout << "\nCondition added successfully in Level = " << line.Level;
    }
    // Runs after the loop because the levels come into being with their conditions. A level that
    // is still absent is skipped and its header values are dropped.
    const auto setLevel = [&built](int32_t index, bool any, int32_t applyTo) {
        if (ConditionList* level = built.GetLevel(index)) {
            level->SetMode(any ? MatchMode::Any : MatchMode::All);
            level->SetApplyTo(static_cast<ApplyTo>(applyTo));
        }
    };
    setLevel(0, header.Level0Any, header.Level0ApplyTo);
    setLevel(1, header.Level1Any, header.Level1ApplyTo);
    return true;
}

void MirrorHeader(const FilterFileHeader& header, PreFilterSettings& mirror)
{
    mirror.FilterMirrorCombinationOr = header.CombinationOr ? 1 : 0;
    mirror.FilterMirrorLevel0Any = header.Level0Any ? 1 : 0;
    mirror.FilterMirrorSecondLevel = header.SecondLevel;
    // Without a second level its mirrored match mode keeps the previous value.
    if (header.SecondLevel)
        mirror.FilterMirrorLevel1Any = header.Level1Any ? 1 : 0;
}

} // namespace

FilterFileChooser* TheFilterFileChooser()
{
    return installedChooser;
}

// Returns the chooser installed before, so a caller can put it back when done.
FilterFileChooser* SetFilterFileChooser(FilterFileChooser* chooser)
{
    return std::exchange(installedChooser, chooser);
}

// Collects and formats everything before the file is touched, so a condition that cannot be stored
// leaves the existing file alone. The modified flag and the remembered path are left to Save.
bool Filter::SaveTo(const std::string& path, std::string& refusal) const
{
    FilterFileContent content;
    content.Header = HeaderOf(*this);
    for (int32_t index = 0; index < 2; ++index) {
        if (const ConditionList* level = GetLevel(index);
            level != nullptr && !AppendLines(*level, index, content, refusal))
            return false;
    }
    FilterFileWriting writing = FormatFilterFile(content);
    if (!writing.Bytes) {
        refusal = std::move(writing.Refusal);
        return false;
    }
    return WriteWhole(path, *writing.Bytes, refusal);
}

bool Filter::LoadFrom(const std::string& path, std::string& refusal, PreFilterSettings* mirror)
{
    const std::optional<std::string> bytes = ReadFilterFile(path, refusal);
    if (!bytes)
        return false;
    CountedRef<AttributeTemplate> names(new AttributeTemplate(DefaultTemplateName));
    // The parser asks for the type of each field name through this function. A name the default
    // catalogue does not know gives no type.
    const FilterFileReading reading =
        ParseFilterFile(*bytes, [&names](std::string_view name) -> std::optional<uint32_t> {
            const AttributeTemplateNode* node = names->FindByDisplayName(name);
            if (node == nullptr)
                return std::nullopt;
            return node->GetDefinition().GetValueType();
        });
    if (!reading.Content) {
        refusal = reading.Refusal;
        return false;
    }
    // The file is built into a separate filter and swapped in at the end, so a failure at any step
    // leaves this one as it was.
    Filter built;
    // These two settings are not taken from the file, so they are carried over. Otherwise the swap
    // would replace them with the defaults of a new filter.
    built.SetRemoveEmptyFolders(removeEmptyFolders_);
    built.SetSearchResultsRoot(searchResultsRoot_);
    if (!BuildFilter(*reading.Content, *names, built, refusal))
        return false;
    // Adding the conditions may have marked the new filter as modified, yet it now matches its
    // file.
    built.SetModified(false);
    Swap(built);
    if (mirror != nullptr)
        MirrorHeader(reading.Content->Header, *mirror);
    return true;
}

bool Filter::Save(WindowHandle owner, const FilterFileSettings& settings, std::string* refusal)
{
    const std::optional<std::string> path = ChooseSaveFile(owner, settings);
    // A cancel is reported as success so that no error is shown, but the filter stays modified and
    // the path is not remembered.
    if (!path)
        return true;
    std::string reason;
    if (!SaveTo(*path, reason)) {
        LogError("Failed to save filter: " + reason);
        if (refusal != nullptr)
            *refusal = reason;
        return false;
    }
    RememberPath(*path, settings);
    modified_ = false;
    return true;
}

bool Filter::Load(WindowHandle owner, const FilterFileSettings& settings, std::string* refusal)
{
    std::optional<std::string> path;
    // With an owner window the user picks the file. Without one the remembered path is loaded
    // directly and no chooser is needed.
    if (owner != nullptr) {
        path = ChooseLoadFile(owner, settings);
        if (!path)
            return true;
    } else {
        path = FilterPathSetting(settings);
    }
    // Holds the reason for the case where no path is remembered. LoadFrom replaces it when the
    // loading itself fails.
    std::string reason = "no filter file is set";
    if (!path || !LoadFrom(*path, reason, &settings.PreFilter)) {
        LogError("Failed to load filter: " + reason);
        if (refusal != nullptr)
            *refusal = reason;
        return false;
    }
    RememberPath(*path, settings);
    return true;
}
