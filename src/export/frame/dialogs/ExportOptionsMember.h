// What tells the members of the export options family apart: their texts, their file dialog,
// how they treat hyperlinks and which Anchor settings their Export button writes.
#pragma once

#include "export/frame/ExportCommandFrame.h"
#include "settings/Anchor.h"

#include <optional>
#include <string>
#include <string_view>

struct ExportOptionsMember {
    ExportKind Kind;
    std::string_view Title;
    std::string_view Label;
    std::string_view Description;
    bool MoreEnabled;
    // Word: the hyperlink radios stay disabled.
    bool HyperlinksAlwaysOff;
    // Relative hyperlinks need the file in the Root folder.
    bool RelativeNeedsRoot;
    // The hyperlink type is stored only for a file-system inspection (else 0).
    bool HyperlinksOnlyForFileSystem;
    std::string_view FileFilter;
    std::string_view DefaultSuffix;
    std::string_view FileDialogTitle;
    std::optional<std::string>& (*FileSetting)(Anchor&);
    int32_t& (*AppendSetting)(Anchor&);
    // Null: the export keeps no hyperlink type in the Anchor.
    int32_t& (*HyperlinkSetting)(Anchor&) = nullptr;
};

extern const ExportOptionsMember ExcelExportMember;
extern const ExportOptionsMember AccessExportMember;
extern const ExportOptionsMember WordExportMember;
extern const ExportOptionsMember XmlExportMember;
