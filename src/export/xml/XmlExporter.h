// The exporter of the XML export: rows with the kind number and the TAB field list, and the run
// that writes the export text files and hands them to the library's XML class.
#pragma once

#include "export/frame/ExportDocument.h"
#include "export/frame/ExportSettings.h"
#include "model/kinds/FATFile.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Interfaces.h"
#include "shared/base/Base.h"
#include "shared/boxes/ProgressWindow.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

class XmlExporter : public Base {
public:
    // Without a result to export: the box "No Document is found for export." and Exception
    // "Export Failed".
    XmlExporter(const ExportDocument& document, const ExportSettings& settings);
    ~XmlExporter() override;

    // Binds the library, writes the parameters file, the field list and the data file, puts the
    // 32 properties and calls PrepareXmlDataExport. True when the library's result is 0. A library
    // that can't be bound shows its box (owned by `owner`, ending with `helpLine`) and fails.
    // Throws Exception when a text file can't be written or the library call itself fails.
    bool Run(WindowHandle owner, std::string_view helpLine);
    // The library's result of the last run; nothing when the library was not called.
    std::optional<int16_t> LibraryResult() const { return libraryResult_; }

    void StepProgress();
    void DeleteProgressWindow();

    // One row of the export data file into its stream; the caller has set the object's first-cell
    // flag.
    void WriteRow(FATFile& attributes, std::FILE* stream);
    // Writes "ExportFieldList.txt"; throws Exception when it can't be written whole.
    void WriteFieldList();

private:
    bool BindLibrary();
    void StartProgress(WindowHandle owner);
    void WriteTextFiles();
    int16_t CallLibrary();

    ExportDocument document_;
    ExportSettings settings_;
    platform::com::ComPtr<platform::com::IDispatch> interface_;
    std::unique_ptr<ProgressWindow> progress_;
    std::optional<int16_t> libraryResult_;
};
