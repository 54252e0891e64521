// The static folder page of Publish > Folder Structure: one self-contained HTML page written by
// the program, with an optional header block, a button row and one line per folder indented by
// depth. Every text is escaped for HTML as it is written.
#pragma once

#include "export/frame/ExportDocument.h"
#include "export/frame/ExportSettings.h"
#include "shared/base/Base.h"

#include <string>

class InspectionParameters;

namespace platform::fs {
class ReplacementWriter;
}

class StaticFolderViewWriter : public Base {
public:
    // Without a result: the box "No Document is found for export." and Exception "Export Failed".
    StaticFolderViewWriter(const ExportDocument& document, platform::fs::ReplacementWriter& page,
                           const ExportSettings& settings);

    void WriteHead();
    void WriteInfoRows();
    void WriteButtonRow();
    void WriteFolderList();
    void WriteFooter();

private:
    void Write(std::string_view text);

    TreeNode* root_ = nullptr;
    ExportDocument document_;
    platform::fs::ReplacementWriter& page_;
    ExportSettings settings_;
    InspectionParameters* parameters_ = nullptr;
};

// A file: address of a local path with every byte but unreserved ones and '/' percent-encoded.
std::string LocalFileUrl(std::string_view path);
