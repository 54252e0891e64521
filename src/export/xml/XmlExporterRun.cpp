/*
 * Runs the XML export from start to result. Run binds the library first, so nothing is written
 * when that fails, then counts the nodes for the progress bar, writes the three text files and
 * calls the library. The text files must be complete before CallLibrary, which hands the export
 * over to the library. An exception on the way leaves the progress window to the destructor.
 */
#include "export/xml/XmlExporter.h"

#include "export/frame/ExportTextFiles.h"
#include "export/xml/XmlExportPuts.h"
#include "shared/automation/XmlLibrary.h"
#include "export/xml/XmlTreeVisitors.h"
#include "model/access/PdfAutomation.h"
#include "shared/automation/LibraryBinding.h"
#include "shared/log/Exception.h"
#include "shared/boxes/MemoBox.h"
#include "shared/boxes/UserInterface.h"

using namespace platform::com;

namespace {

constexpr const char* ExportSource = "ExportXML";
constexpr std::string_view Caption = "Export to XML";

} // namespace

XmlExporter::XmlExporter(const ExportDocument& document, const ExportSettings& settings)
    : document_(document), settings_(settings)
{
    if (!document_.Result) {
        MemoBox(Caption, "No Document is found for export.");
        throw Exception("Export Failed", ExceptionSeverity::Fatal, ExportSource, 213);
    }
}

XmlExporter::~XmlExporter()
{
    DeleteProgressWindow();
}

void XmlExporter::StepProgress()
{
    if (progress_)
        progress_->StepIt();
}

void XmlExporter::DeleteProgressWindow()
{
    progress_.reset();
}

bool XmlExporter::BindLibrary()
{
    return Succeeded(BindLibraryClass(XmlLibraryClsid, XmlLibraryInterfaceId, interface_));
}

void XmlExporter::StartProgress(WindowHandle owner)
{
    if (owner)
        progress_ = std::make_unique<ProgressWindow>(owner, "Exporting Data To XML");
    TreeNode* root = document_.Root();
    if (!root)
        return;
    XmlNodeCounter counter(root);
    counter.Run();
    if (progress_) {
        // The range adds one position per full hundred nodes: 250 nodes give 252, and fewer than
        // 100 add nothing.
        progress_->SetRange(0, counter.Count() + counter.Count() / 100);
        progress_->SetStep(1);
        progress_->StepIt();
    }
}

void XmlExporter::WriteTextFiles()
{
    WriteExportParametersFile(settings_, document_, TabSeparator);
    WriteFieldList();
    WriteExportDataFile(settings_.Folders, [this](std::FILE* stream) {
        // Without a root the callback writes no rows.
        if (TreeNode* root = document_.Root()) {
            XmlRowVisitor rows(root, *this, stream);
            rows.Run();
        }
    });
}

// The puts in their order, their results not examined; then the method, whose failed call is a
// failure of the export.
int16_t XmlExporter::CallLibrary()
{
    for (const XmlPut& put : XmlExportPuts(document_, settings_.XmlExport, settings_.AccessExport, settings_.Folders)) {
        Variant value(put.value);
        AutoWrap(DISPATCH_PROPERTYPUT, nullptr, interface_.Get(), put.property.c_str(),
                 std::span<VARIANT>(static_cast<VARIANT*>(&value), 1));
    }
    Variant result;
    const HRESULT hr = AutoWrap(DISPATCH_METHOD, &result, interface_.Get(), u"PrepareXmlDataExport", {});
    // A successful call must also return a 16-bit integer, since iVal is meaningful only when the
    // variant's type is VT_I2.
    if (Failed(hr) || result.vt != VT_I2)
        throw Exception("The export library could not complete PrepareXmlDataExport.", ExceptionSeverity::Fatal,
                        ExportSource, __LINE__);
    return result.iVal;
}

bool XmlExporter::Run(WindowHandle owner, std::string_view helpLine)
{
    // Cleared first, so that a failed binding or an exception does not leave the previous run's
    // result for LibraryResult to report.
    libraryResult_.reset();
    if (!BindLibrary()) {
        DeleteProgressWindow();
        TheUserInterface().ShowBox(Caption, XmlLibraryNotRegisteredText(helpLine), owner, BoxButtons::Ok,
                                   BoxIcon::None);
        return false;
    }
    StartProgress(owner);
    WriteTextFiles();
    libraryResult_ = CallLibrary();
    // The library object is released as soon as its result is held; the next Run binds it again.
    interface_.Reset();
    DeleteProgressWindow();
    return *libraryResult_ == 0;
}
