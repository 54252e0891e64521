/*
 * Produces the dynamic folder view in two stages: it writes the export text files, then has the
 * library's COM class build the view. Run binds the class first, writes the parameters, field list
 * and data rows, and ends with CallLibrary, whose status it returns. A tree visitor supplies the
 * rows and hands each object back to the exporter's WriteRow.
 */
#include "export/folderview/DynamicFolderViewExporter.h"

#include "export/frame/ExportFieldLists.h"
#include "export/frame/ExportHelpAddress.h"
#include "export/frame/ExportRows.h"
#include "export/frame/ExportTextFiles.h"
#include "export/folderview/PublishFolderStructure.h"
#include "shared/automation/XmlLibrary.h"
#include "model/access/PdfAutomation.h"
#include "model/tree/TreeIterator.h"
#include "shared/automation/LibraryBinding.h"
#include "shared/log/Exception.h"
#include "shared/boxes/InfoBox.h"
#include "shared/boxes/MemoBox.h"
#include "shared/boxes/MessageBoxes.h"

using namespace platform::com;

namespace {

constexpr const char* ExportSource = "DynamicFolderView";

// Every node gets its row, whatever its kind.
class DynamicViewRowVisitor : public TreeIteratorDFS {
public:
    // The exporter travels as the iterator's user data and Visit casts it back, so the type passed
    // here and the type in that cast must stay the same.
    DynamicViewRowVisitor(TreeNode* root, DynamicFolderViewExporter& exporter, std::FILE* stream)
        : TreeIteratorDFS(root, &exporter), stream_(stream)
    {}
    void Visit() override
    {
        // A node without attributes has nothing to write and is passed over. For the others the
        // record-start flag is set before each row, as WriteRow relies on its caller for it.
        if (FATFile* attributes = GetCurrent()->GetAttributes()) {
            attributes->SetAtRecordStart(true);
            static_cast<DynamicFolderViewExporter*>(GetUserData())->WriteRow(*attributes, stream_);
        }
    }

private:
    std::FILE* stream_;
};

} // namespace

DynamicFolderViewExporter::DynamicFolderViewExporter(const ExportDocument& document, const ExportSettings& settings)
    : document_(document), settings_(settings)
{
    // document_ and settings_ are copies taken here. Choices stored by a dialog after construction
    // would not reach the export, so the exporter must be made once the dialogs are done.
    if (!document_.Result) {
        MemoBox("Dynamic View", "No Document is found for export.");
        throw Exception("Export Failed", ExceptionSeverity::Fatal, ExportSource, __LINE__);
    }
}

void DynamicFolderViewExporter::WriteRow(FATFile& attributes, std::FILE* stream)
{
    if (document_.Template)
        WriteExportRow(attributes, *document_.Template, DynamicViewRowForm(settings_.XmlExport.ShowFilesInXml), stream);
}

void DynamicFolderViewExporter::WriteFieldList()
{
    // Without a template the file is still written, holding only a line break.
    WriteFieldListFile(settings_.Folders,
                       document_.Template ? TabFieldListText(*document_.Template, settings_.XmlExport.ShowFilesInXml)
                                          : "\n");
}

HRESULT DynamicFolderViewExporter::Bind()
{
    return BindLibraryClass(XmlLibraryClsid, XmlLibraryInterfaceId, interface_);
}

void DynamicFolderViewExporter::WriteTextFiles()
{
    WriteExportParametersFile(settings_, document_, TabSeparator);
    WriteFieldList();
    // Without a root the data file is still made, with no rows from here. The stream is only lent
    // to the callback for the walk.
    WriteExportDataFile(settings_.Folders, [this](std::FILE* stream) {
        if (TreeNode* root = document_.Root()) {
            DynamicViewRowVisitor rows(root, *this, stream);
            rows.Run();
        }
    });
}

int16_t DynamicFolderViewExporter::CallLibrary()
{
    // The properties are the method's only input, since PrepareXmlFolderView is called with no
    // arguments; they must all be put before it.
    for (const XmlPut& put : DynamicFolderViewPuts(document_, settings_)) {
        Variant value(put.value);
        AutoWrap(DISPATCH_PROPERTYPUT, nullptr, interface_.Get(), put.property.c_str(),
                 std::span<VARIANT>(static_cast<VARIANT*>(&value), 1));
    }
    Variant result;
    const HRESULT hr = AutoWrap(DISPATCH_METHOD, &result, interface_.Get(), u"PrepareXmlFolderView", {});
    // iVal is meaningful only when the result is VT_I2, so a call that succeeds with another type
    // is treated as a failure too.
    if (Failed(hr) || result.vt != VT_I2)
        throw Exception("The export library could not complete PrepareXmlFolderView.", ExceptionSeverity::Fatal,
                        ExportSource, __LINE__);
    return result.iVal;
}

int32_t DynamicFolderViewExporter::Run()
{
    // Binding comes before the text files, so when the class isn't registered the run ends without
    // having written them.
    if (!interface_) {
        if (const HRESULT hr = Bind(); Failed(hr)) {
            ShowMessageBox("Dynamic Folder View", XmlLibraryNotRegisteredText(ReportProblemLine()), document_.Window);
            return hr;
        }
    }
    WriteTextFiles();
    int16_t status = 0;
    {
        // The block closes the progress box as soon as the library is done, and also when
        // CallLibrary throws.
        InfoBox progress("Dynamic Folder Structure Progress Information", "");
        progress.HideStopButton();
        progress.Update("Exporting Inspection result to " + settings_.XmlExport.XmlFile.value_or(""), "");
        status = CallLibrary();
    }
    // Released here so that a later Run binds again. After an exception the exporter's destructor
    // releases it instead, so the exporter must be destroyed while COM is still initialised.
    interface_.Reset();
    return status;
}
