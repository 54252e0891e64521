// The inspection's settings in the setup file: how the walk goes, what it reads, the attributes
// exported and the extensions chosen.
#include "settings/setup/SetupRows.h"

#include "settings/Anchor.h"
#include "settings/Parser.h"
#include "settings/SetupText.h"
#include "settings/setup/SetupWords.h"
#include "model/attributes/AttributeTable.h"
#include "model/exportfields/ExportMaster.h"
#include "shared/log/Exception.h"

namespace {

using Row = SetupRow<InspectionSettings>;
using I = InspectionSettings;

// Moves the inspection settings between the setup file and the record, mostly through rows that
// name a Form and a Field. Values with words of their own use a Read and Write pair. Three tags
// may appear on many lines: each line read marks one export field or appends one extension, and
// the matching Write function emits one line for each entry. Export fields are the exception in
// where they live: their choice is held by the Anchor's ExportMaster, not by the record.
void TraversalMode(Parser& p, I& s, std::string_view v)
{
    ReadSetupWord(p, s.TraversalMode, v, TraversalWords);
}
void WriteTraversalMode(const Anchor&, const I& s, std::string_view tag, std::string& text)
{
    AppendSetupLine(text, tag, TraversalWord(s.TraversalMode));
}

// Both words name the one execution mode there is.
constexpr SetupWord ExecutionWords[] = {{"ELABORATE", 0}, {"SMART", 0}};
void ExecutionMode(Parser& p, I& s, std::string_view v)
{
    ReadSetupWord(p, s.ExecutionMode, v, ExecutionWords);
}
void WriteExecutionMode(const Anchor&, const I& s, std::string_view tag, std::string& text)
{
    // Since both words read as 0, a mode taken from a file is written back as SMART, even if the
    // file said ELABORATE.
    AppendSetupLine(text, tag, s.ExecutionMode == 1 ? "ELABORATE" : "SMART");
}

void ExportField(Parser& p, I&, std::string_view v)
{
    // Without a field table the line is passed over, not refused.
    if (!p.Target().ExportMaster)
        return;
    // The leading :: is needed because this function has the same name as the type and hides it.
    if (::ExportField* field = p.Target().ExportMaster->GetField(LeadingNumber(v)))
        field->Flags |= ExportFieldFlag::Chosen;
    else
        p.Reject();
}
void WriteExportFields(const Anchor& a, const I&, std::string_view tag, std::string& text)
{
    if (!a.ExportMaster)
        return;
    // Each chosen field gets its own line with its id, which ExportField looks up again. Custom
    // fields are left out even when chosen.
    for (const auto& field : a.ExportMaster->Fields) {
        if (field->IsChosen() && field->Category != AttributeCategory::Custom)
            AppendSetupLine(text, tag, std::to_string(field->Id));
    }
}

void FileExt(Parser&, I& s, std::string_view v)
{
    auto& list = s.ChosenExtensions.Extensions;
    // Tested before the append, so the list never grows past MaxCount here: the extension that
    // would exceed it ends in a fatal exception. Repeated extensions are not filtered out and
    // count towards the limit.
    if (list.size() >= ChosenExtensionList::MaxCount)
        throw Exception("Too many file Extensions", ExceptionSeverity::Fatal, "Parser", 590);
    list.emplace_back(v);
}
// First to last, as the parser appends them: the order survives a save and a read.
void WriteFileExts(const Anchor&, const I& s, std::string_view tag, std::string& text)
{
    for (const auto& extension : s.ChosenExtensions.Extensions)
        AppendSetupLine(text, tag, extension);
}

// $ADD_EXT: an extension the list holds already (in any case) is not added again; one that cannot
// be an extension is refused.
void AddExt(Parser& p, I& s, std::string_view v)
{
    // A length of exactly MaxLength is still accepted.
    if (v.empty() || v.size() > KnownExtension::MaxLength)
        return p.Reject();
    // A repeat is no error, so it returns without Reject.
    if (s.IsKnownExtension(v))
        return;
    // The user kind is what makes WriteAddExts save the entry again.
    s.KnownExtensions.push_back({std::string(v), KnownExtensionUser});
}
void WriteAddExts(const Anchor&, const I& s, std::string_view tag, std::string& text)
{
    for (const KnownExtension& known : s.KnownExtensions) {
        // Entries of another kind are not saved, so they must reach the list by some way other
        // than this file's lines.
        if (known.Kind == KnownExtensionUser)
            AppendSetupLine(text, tag, known.Extension);
    }
}

// Default and Cleared are separate values: TraversalMode starts at 2 but names 1 as its Cleared
// value, so one cannot stand in for the other. The rows for export fields and extensions have no
// Field because their values are collections that only their own functions can fill and write.
constexpr Row Rows[] = {
    {.Tag = "$TRAVERSAL_MODE",
     .Position = 9,
     .Field = &I::TraversalMode,
     .Default = 2,
     .Reset = ResetGroup::SettingsFile,
     .Cleared = 1,
     .FacadeName = "TraversalMode",
     .Read = TraversalMode,
     .Write = WriteTraversalMode},
    {.Tag = "$EXECUTION_MODE",
     .Position = 12,
     .Field = &I::ExecutionMode,
     .Default = 0,
     .Reset = ResetGroup::SettingsFile,
     .Cleared = 0,
     .FacadeName = "ExecutionMode",
     .Read = ExecutionMode,
     .Write = WriteExecutionMode},
    {.Tag = "$DEBUG", .Position = 15, .Form = SetupForm::OnOff, .Field = &I::DebugFlag},
    {.Tag = "$ALL_FILE_CHECKED",
     .Position = 16,
     .Form = SetupForm::OnOff,
     .Field = &I::AllFilesChecked,
     .Default = 1,
     .Reset = ResetGroup::Filters},
    {.Tag = "$FOLDER_SIZE_INDICATOR",
     .Position = 17,
     .Form = SetupForm::OnOff,
     .Field = &I::FolderSizeIndicator,
     .Default = 1,
     .Reset = ResetGroup::SettingsFile,
     .FacadeName = "FolderSizeIndicator"},
    {.Tag = "$BLANK_FOLDER_OPT",
     .Position = 19,
     .Form = SetupForm::OnOff,
     .Field = &I::IncludeBlankFolders,
     .Default = 1,
     .Reset = ResetGroup::SettingsFile,
     .FacadeName = "BlankFolderOption"},
    {.Tag = "$EXTRACT_MD5", .Position = 31, .Form = SetupForm::OnOff, .Field = &I::ComputeMd5},
    {.Tag = "$COMPUTE_CRC", .Position = 32, .Form = SetupForm::OnOff, .Field = &I::ComputeCrc},
    {.Tag = "$EXTRACT_PDF",
     .Position = 34,
     .Form = SetupForm::OnOff,
     .Field = &I::ExtractPdf,
     .Default = 1,
     .FacadeName = "ExtractPdf"},
    {.Tag = "$SUPPRESS_PDF_ERROR",
     .Position = 35,
     .Form = SetupForm::OnOff,
     .Field = &I::SuppressPdfErrors,
     .Default = 1,
     .FacadeName = "SuppressPdfError"},
    {.Tag = "$VIEW_EXLOG", .Position = 36, .Form = SetupForm::OnOff, .Field = &I::ViewExceptionLog},
    {.Tag = "$EXPORT_FIELD", .Position = 37, .Read = ExportField, .Write = WriteExportFields},
    {.Tag = "$FILE_EXT", .Position = 38, .Read = FileExt, .Write = WriteFileExts},
    {.Tag = "$ADD_EXT", .Position = 39, .Read = AddExt, .Write = WriteAddExts},
    {.Tag = "$INSPECTION_ID", .Position = 67, .Form = SetupForm::Integer, .Field = &I::InspectionId},
};

} // namespace

// The record's constructor takes its defaults from this same table, so changing a Default also
// changes every newly built InspectionSettings.
const std::span<const SetupRow<InspectionSettings>> InspectionSetupRows = Rows;
