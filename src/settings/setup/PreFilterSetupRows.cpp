// The pre-inspection filters in the setup file: name, size and date filters. A filter's entries
// are written as one block, only while the filter is on.
#include "settings/setup/SetupRows.h"

#include "settings/Parser.h"
#include "settings/SetupText.h"
#include "settings/records/PreFilterSettings.h"
#include "settings/setup/SetupWords.h"
#include "shared/boxes/UserInterface.h"

namespace {

using Row = SetupRow<PreFilterSettings>;
using F = PreFilterSettings;

// Reads and writes the filters applied before an inspection. Size and date filters are blocks: the
// row of the on/off flag holds the Position and its Write function emits the flag followed by the
// lines that belong to it. The rows of those following lines have neither Position nor Write and
// serve reading. These tag names are constants because the block writers and the row table both
// use them and must agree.
constexpr std::string_view CreationType = "$DT_FIL_CREA_TYPE";
constexpr std::string_view CreationFrom = "$DT_FIL_CREA_FR_DT";
constexpr std::string_view CreationTo = "$DT_FIL_CREA_TO_DT";
constexpr std::string_view ModifyType = "$DT_FIL_MODI_TYPE";
constexpr std::string_view ModifyFrom = "$DT_FIL_MODI_FR_DT";
constexpr std::string_view ModifyTo = "$DT_FIL_MODI_TO_DT";
constexpr std::string_view MinSizeKb = "$SZ_MIN_FILTER_KB";
constexpr std::string_view MaxSizeKb = "$SZ_MAX_FILTER_KB";

// A mode outside 0..2 is reported and refused, and the field keeps its value; the entries after it
// still count.
void NameFilterOption(Parser& p, int32_t& field, std::string_view v, std::string_view report)
{
    // The number is held aside until it has passed the range test, so a refused mode never reaches
    // the record.
    const int32_t mode = LeadingNumber(v);
    if (mode < NameFilterNone || mode > NameFilterExclude) {
        ReportError(report, "Parser", 700);
        return p.Reject();
    }
    field = mode;
}
void FileFilterOption(Parser& p, F& s, std::string_view v)
{
    NameFilterOption(p, s.FileNameFilterMode, v, "Invalid File Name Filter Option");
}
void FolderFilterOption(Parser& p, F& s, std::string_view v)
{
    NameFilterOption(p, s.FolderNameFilterMode, v, "Invalid Folder Name Filter Option");
}
// A mode outside 0..2 cannot be read back: it is left out, and the reader keeps its default.
void WriteNameFilterMode(std::string& text, std::string_view tag, int32_t mode)
{
    // Uses the same bounds as NameFilterOption; if a mode is added, both tests must be widened.
    if (mode >= NameFilterNone && mode <= NameFilterExclude)
        AppendSetupLine(text, tag, std::to_string(mode));
}
void WriteFileFilterOption(const Anchor&, const F& s, std::string_view tag, std::string& text)
{
    WriteNameFilterMode(text, tag, s.FileNameFilterMode);
}
void WriteFolderFilterOption(const Anchor&, const F& s, std::string_view tag, std::string& text)
{
    WriteNameFilterMode(text, tag, s.FolderNameFilterMode);
}

void FileFilterText(Parser&, F& s, std::string_view v)
{
    // Each line adds one entry to those already held, so reading a second file without clearing
    // the list would join both sets.
    s.FileNameFilters.Append(v);
}
void FolderFilterText(Parser&, F& s, std::string_view v)
{
    s.FolderNameFilters.Append(v);
}
void WriteFileFilterTexts(const Anchor&, const F& s, std::string_view tag, std::string& text)
{
    // One line for each entry, in list order. The mode is not consulted here.
    for (const std::string& entry : s.FileNameFilters.Strings())
        AppendSetupLine(text, tag, entry);
}
void WriteFolderFilterTexts(const Anchor&, const F& s, std::string_view tag, std::string& text)
{
    for (const std::string& entry : s.FolderNameFilters.Strings())
        AppendSetupLine(text, tag, entry);
}

// Shared by the smallest and largest size. While the filter is off neither line is written, so its
// size is not saved either.
void WriteSizeFilter(std::string& text, std::string_view tag, bool on, std::string_view sizeTag, int32_t kb)
{
    if (!on)
        return;
    // For a smallest size of 512 that is on, this gives $SZ_MIN_FILTER_OPT with TRUE, then
    // $SZ_MIN_FILTER_KB with 512.
    AppendSetupLine(text, tag, "TRUE");
    AppendSetupLine(text, sizeTag, std::to_string(kb));
}
void WriteMinSize(const Anchor&, const F& s, std::string_view tag, std::string& text)
{
    WriteSizeFilter(text, tag, s.MinSizeFilterOn, MinSizeKb, s.MinSizeKb);
}
void WriteMaxSize(const Anchor&, const F& s, std::string_view tag, std::string& text)
{
    WriteSizeFilter(text, tag, s.MaxSizeFilterOn, MaxSizeKb, s.MaxSizeKb);
}

// DateFilterNone has no word. It therefore cannot be read from a file, and WriteDateType finds no
// match for it and writes nothing.
constexpr SetupWord DateTypeWords[] = {
    {"BEFORE", DateFilterBefore}, {"AFTER", DateFilterAfter}, {"BETWEEN", DateFilterBetween}, {"DAYS", DateFilterDays}};
void CreationDateType(Parser& p, F& s, std::string_view v)
{
    ReadSetupWord(p, s.CreationDateFilterType, v, DateTypeWords);
}
void ModifyDateType(Parser& p, F& s, std::string_view v)
{
    ReadSetupWord(p, s.ModifyDateFilterType, v, DateTypeWords);
}

// An unset text gives no line, while an empty one that is set still does.
void LineIfSet(std::string& text, std::string_view tag, const std::optional<std::string>& value)
{
    if (value)
        AppendSetupLine(text, tag, *value);
}

// The type and the dates it takes: one for "BEFORE", "AFTER" and "DAYS", two for "BETWEEN".
void WriteDateType(std::string& text, std::string_view typeTag, int32_t type, std::string_view fromTag,
                   const std::optional<std::string>& from, std::string_view toTag, const std::optional<std::string>& to)
{
    for (const auto& [word, number] : DateTypeWords) {
        // The numbers are distinct, so at most one word matches and the block is written once at
        // most.
        if (number != type)
            continue;
        AppendSetupLine(text, typeTag, word);
        // The first date field serves all four types; for "DAYS" it is the text that goes with
        // that word.
        LineIfSet(text, fromTag, from);
        // A second date left over from an earlier "BETWEEN" is not written for the other types.
        if (type == DateFilterBetween)
            LineIfSet(text, toTag, to);
    }
}

// A filter that is on without a type writes its flag only; the reader then turns it off.
void WriteCreationDate(const Anchor&, const F& s, std::string_view tag, std::string& text)
{
    if (!s.CreationDateFilterOn)
        return;
    // The flag goes first, then type and dates. "AFTER" with both dates set gives three lines:
    // flag, type and the first date.
    AppendSetupLine(text, tag, "TRUE");
    WriteDateType(text, CreationType, s.CreationDateFilterType, CreationFrom, s.CreationDateFrom, CreationTo,
                  s.CreationDateTo);
}
// The modify block has always given its dates ahead of its type too.
void WriteModifyDate(const Anchor&, const F& s, std::string_view tag, std::string& text)
{
    if (!s.ModifyDateFilterOn)
        return;
    AppendSetupLine(text, tag, "TRUE");
    // These lines do not depend on the type, so a second date is saved here even for "AFTER". With
    // "BETWEEN" and both dates set the order is flag, from, to, type, from, to; both copies come
    // from the same fields, so reading them twice gives the same result.
    LineIfSet(text, ModifyFrom, s.ModifyDateFrom);
    LineIfSet(text, ModifyTo, s.ModifyDateTo);
    WriteDateType(text, ModifyType, s.ModifyDateFilterType, ModifyFrom, s.ModifyDateFrom, ModifyTo, s.ModifyDateTo);
}

// The mode, flag and date type rows belong to the Filters reset group; the rows for sizes, dates
// and name entries do not, so that group alone does not cover them. Both sizes have a Minimum of
// 0. The date types default to DateFilterNone, which lets a flag without a type be recognised.
constexpr Row Rows[] = {
    {.Tag = "$FL_FILTER_OPT",
     .Position = 40,
     .Field = &F::FileNameFilterMode,
     .Default = NameFilterNone,
     .Reset = ResetGroup::Filters,
     .Read = FileFilterOption,
     .Write = WriteFileFilterOption},
    {.Tag = "$FLD_FILTER_OPT",
     .Position = 41,
     .Field = &F::FolderNameFilterMode,
     .Default = NameFilterNone,
     .Reset = ResetGroup::Filters,
     .Read = FolderFilterOption,
     .Write = WriteFolderFilterOption},
    {.Tag = "$FL_FILTER_STR", .Position = 42, .Read = FileFilterText, .Write = WriteFileFilterTexts},
    {.Tag = "$FLD_FILTER_STR", .Position = 43, .Read = FolderFilterText, .Write = WriteFolderFilterTexts},
    {.Tag = "$SZ_MIN_FILTER_OPT",
     .Position = 44,
     .Form = SetupForm::True,
     .Field = &F::MinSizeFilterOn,
     .Reset = ResetGroup::Filters,
     .Write = WriteMinSize},
    {.Tag = MinSizeKb, .Form = SetupForm::Integer, .Field = &F::MinSizeKb, .Minimum = 0},
    {.Tag = "$SZ_MAX_FILTER_OPT",
     .Position = 45,
     .Form = SetupForm::True,
     .Field = &F::MaxSizeFilterOn,
     .Reset = ResetGroup::Filters,
     .Write = WriteMaxSize},
    {.Tag = MaxSizeKb, .Form = SetupForm::Integer, .Field = &F::MaxSizeKb, .Minimum = 0},
    {.Tag = "$DT_FIL_CREA_FLAG",
     .Position = 46,
     .Form = SetupForm::True,
     .Field = &F::CreationDateFilterOn,
     .Reset = ResetGroup::Filters,
     .Write = WriteCreationDate},
    {.Tag = CreationType,
     .Field = &F::CreationDateFilterType,
     .Default = DateFilterNone,
     .Reset = ResetGroup::Filters,
     .Read = CreationDateType},
    {.Tag = CreationFrom, .Form = SetupForm::Text, .Field = &F::CreationDateFrom},
    {.Tag = CreationTo, .Form = SetupForm::Text, .Field = &F::CreationDateTo},
    {.Tag = "$DT_FIL_MODI_FLAG",
     .Position = 47,
     .Form = SetupForm::True,
     .Field = &F::ModifyDateFilterOn,
     .Reset = ResetGroup::Filters,
     .Write = WriteModifyDate},
    {.Tag = ModifyType,
     .Field = &F::ModifyDateFilterType,
     .Default = DateFilterNone,
     .Reset = ResetGroup::Filters,
     .Read = ModifyDateType},
    {.Tag = ModifyFrom, .Form = SetupForm::Text, .Field = &F::ModifyDateFrom},
    {.Tag = ModifyTo, .Form = SetupForm::Text, .Field = &F::ModifyDateTo},
};

} // namespace

// PreFilterSettings draws its defaults from this table when it is built, so each new record starts
// with both name filters at NameFilterNone.
const std::span<const SetupRow<PreFilterSettings>> PreFilterSetupRows = Rows;
