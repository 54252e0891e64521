/*
 * Drives one Access export from binding the library class to reading back its status. The text
 * files have to be complete before ExportAccess is called, because the library is handed their
 * paths and not the data. While the data file is open, the row visitor calls back into WriteRow
 * and StepProgress for the nodes it meets.
 */
#include "export/access/AccessExporter.h"

#include "export/access/AccessExportPuts.h"
#include "export/access/AccessTreeVisitors.h"
#include "export/frame/ExportFieldLists.h"
#include "export/frame/ExportRows.h"
#include "export/frame/ExportTextFiles.h"
#include "export/access/AccessLibrary.h"
#include "shared/automation/XmlLibrary.h"
#include "model/access/PdfAutomation.h"
#include "shared/automation/LibraryBinding.h"
#include "shared/log/Exception.h"
#include "shared/boxes/MemoBox.h"
#include "shared/boxes/UserInterface.h"

using namespace platform::com;

namespace {

constexpr const char* ExportSource = "ExportAccess";
constexpr std::string_view Caption = "Export to Access";
constexpr size_t MaxLibraryMessage = 1023;

} // namespace

AccessExporter::AccessExporter(const ExportDocument& document, const ExportSettings& settings)
    : document_(document), settings_(settings)
{
    if (!document_.Result) {
        MemoBox(Caption, "No Document is found for export.");
        throw Exception("Export Failed", ExceptionSeverity::Fatal, ExportSource, __LINE__);
    }
}

AccessExporter::~AccessExporter() = default;

void AccessExporter::WriteRow(FATFile& attributes, std::FILE* stream)
{
    if (document_.Template)
        WriteExportRow(attributes, *document_.Template, AccessRowForm(), stream);
}

void AccessExporter::WriteFieldList()
{
    // Without a template the list is a lone line break, so the file is written either way.
    WriteFieldListFile(settings_.Folders, document_.Template ? CommaFieldListText(*document_.Template) : "\n");
}

void AccessExporter::StepProgress()
{
    if (progress_)
        progress_->StepIt();
}

HRESULT AccessExporter::BindLibrary()
{
    return BindLibraryClass(AccessLibraryClsid, AccessLibraryInterfaceId, interface_);
}

void AccessExporter::StartProgress(WindowHandle owner)
{
    // Without an owner there is no window, and StepProgress then does nothing.
    if (owner)
        progress_ = std::make_unique<ProgressWindow>(owner, "Exporting Data To Access");
    TreeNode* root = document_.Root();
    if (!root)
        return;
    AccessNodeCounter counter(root);
    counter.Run();
    if (progress_) {
        // The range is the node count plus one percent in whole numbers: 250 nodes give 252, 99
        // nodes give 99.
        progress_->SetRange(0, counter.Count() + counter.Count() / 100);
        progress_->SetStep(1);
    }
    // One step is taken before the first row is written.
    StepProgress();
}

void AccessExporter::WriteTextFiles()
{
    WriteExportParametersFile(settings_, document_, CommaSeparator);
    WriteFieldList();
    WriteExportDataFile(settings_.Folders, [this](std::FILE* stream) {
        if (TreeNode* root = document_.Root()) {
            AccessRowVisitor rows(root, *this, stream);
            rows.Run();
        }
    });
}

// The ten puts in their order, their results not examined; then the method.
int16_t AccessExporter::CallLibrary()
{
    for (const LibraryPut& put :
         AccessExportPuts(document_, settings_.AccessExport, settings_.XmlExport, settings_.Folders)) {
        // The span below points at this local, so it has to live until the put returns.
        Variant value(put.value);
        AutoWrap(DISPATCH_PROPERTYPUT, nullptr, interface_.Get(), put.property.c_str(),
                 std::span<VARIANT>(static_cast<VARIANT*>(&value), 1));
    }
    Variant result;
    const HRESULT hr = AutoWrap(DISPATCH_METHOD, &result, interface_.Get(), u"ExportAccess", {});
    // A call that succeeds but answers with something other than a 16-bit integer is treated as
    // failed too, since no status can be read from it.
    if (Failed(hr) || result.vt != VT_I2)
        throw Exception("The export library could not complete ExportAccess.", ExceptionSeverity::Fatal, ExportSource,
                        __LINE__);
    return result.iVal;
}

int32_t AccessExporter::Run(WindowHandle owner, std::string_view helpLine)
{
    // Cleared first so that a message from an earlier run can't be taken for this one's.
    libraryMessage_.clear();
    if (const HRESULT hr = BindLibrary(); Failed(hr)) {
        TheUserInterface().ShowBox(Caption, XmlLibraryNotRegisteredText(helpLine), owner, BoxButtons::Ok,
                                   BoxIcon::None);
        // Failing HRESULTs are negative, which lets the caller tell them from the library's own
        // statuses.
        return static_cast<int32_t>(hr);
    }
    StartProgress(owner);
    WriteTextFiles();
    const int16_t status = CallLibrary();
    // Only status 1 fetches the error text; after any other status the message stays empty.
    if (status == 1) {
        Variant message;
        AutoWrap(DISPATCH_PROPERTYGET, &message, interface_.Get(), u"ErrorMessage", {});
        if (message.vt == VT_BSTR)
            libraryMessage_ = BstrToUtf8(message.bstrVal).substr(0, MaxLibraryMessage);
    }
    // Lets go of the library and closes the window here. When a step above throws, the destructor
    // does both.
    interface_.Reset();
    progress_.reset();
    return status;
}
