// What an export sees of a result document: the document window's facts that the exports read.
// The windowed program fills it from its active document; the export code never reaches the
// window classes themselves.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "model/attributes/InspectionKinds.h"
#include "model/results/InspectionResult.h"
#include "shared/boxes/UserInterface.h"

#include <cstdint>

struct ExportDocument {
    // The kind the document was opened with (InspectionKinds).
    int32_t InspectionKind = 0;
    // The attribute catalogue; its selected list gives the exported columns.
    AttributeTemplate* Template = nullptr;
    // The result with its tree and parameters (not owned).
    InspectionResult* Result = nullptr;
    // The window that owns the command's boxes: the document's frame (null: none).
    WindowHandle Window = nullptr;

    TreeNode* Root() const { return Result ? Result->GetRoot() : nullptr; }
    // A result of an import (or derived from one), which no export takes.
    bool IsImport() const
    {
        return InspectionKind == InspectionKinds::ExcelImport || InspectionKind == InspectionKinds::XmlImport
            || (Result != nullptr && Result->IsImported());
    }
};
