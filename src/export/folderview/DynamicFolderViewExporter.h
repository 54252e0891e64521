// The exporter of the dynamic folder view: the export text files (rows in their dynamic-view form,
// the TAB field list), then the library's class, which writes the XML document, its stylesheet and
// its companion folder.
#pragma once

#include "export/frame/ExportDocument.h"
#include "export/frame/ExportSettings.h"
#include "model/kinds/FATFile.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Interfaces.h"
#include "shared/base/Base.h"

#include <cstdint>
#include <cstdio>

class DynamicFolderViewExporter : public Base {
public:
    // Without a result: the box "No Document is found for export." and Exception "Export Failed".
    DynamicFolderViewExporter(const ExportDocument& document, const ExportSettings& settings);

    // The status of PrepareXmlFolderView (0 success), or the failing HRESULT when the class can't
    // be bound. Throws Exception when a text file can't be written or the method call fails.
    int32_t Run();

    // One row of the export data file into its stream; the caller has set the object's first-cell
    // flag.
    void WriteRow(FATFile& attributes, std::FILE* stream);
    // Writes "ExportFieldList.txt"; throws Exception when it can't be written whole.
    void WriteFieldList();

private:
    platform::com::HRESULT Bind();
    void WriteTextFiles();
    int16_t CallLibrary();

    platform::com::ComPtr<platform::com::IDispatch> interface_;
    ExportDocument document_;
    ExportSettings settings_;
};
