// The exporter of the Access export: it writes the three export text files, hands them to the
// library's database class and reads back how the database export ended.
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
#include <string>
#include <string_view>

class AccessExporter : public Base {
public:
    // Without a result to export: the box "No Document is found for export." and Exception
    // "Export Failed".
    AccessExporter(const ExportDocument& document, const ExportSettings& settings);
    ~AccessExporter() override;

    // Binds the library, writes the parameters file, the field list and the data file, puts the
    // ten properties and calls ExportAccess. Gives its status (0 done, 1 failed, 2 another
    // inspection type), or the failing HRESULT when the class can't be bound (after its box, owned
    // by `owner` and ending with `helpLine`). Throws Exception when a text file can't be written
    // or the call itself fails.
    int32_t Run(WindowHandle owner, std::string_view helpLine);
    // The library's ErrorMessage after a status of 1, at most 1023 characters.
    const std::string& LibraryMessage() const { return libraryMessage_; }

    void StepProgress();

    // One row of the export data file into its stream; the caller has set the object's first-cell
    // flag.
    void WriteRow(FATFile& attributes, std::FILE* stream);
    // Writes "ExportFieldList.txt"; throws Exception when it can't be written whole.
    void WriteFieldList();

private:
    platform::com::HRESULT BindLibrary();
    void StartProgress(WindowHandle owner);
    void WriteTextFiles();
    int16_t CallLibrary();

    ExportDocument document_;
    ExportSettings settings_;
    platform::com::ComPtr<platform::com::IDispatch> interface_;
    std::unique_ptr<ProgressWindow> progress_;
    std::string libraryMessage_;
};
