/*
 * Runs the command that rebuilds a folder tree from an XML file through the export library's COM
 * class. RunCreateFolderStructure asks for the file and folder, opens COM, lets a
 * FolderStructureCreator make the call, then shows and reports the outcome. The creator binds the
 * class, puts two properties on it and calls one method.
 */
#include "export/folderview/CreateFolderStructure.h"

#include "export/frame/ExportHelpAddress.h"
#include "export/folderview/FolderStructurePrompts.h"
#include "shared/automation/XmlLibrary.h"
#include "model/access/PdfAutomation.h"
#include "shared/automation/LibraryBinding.h"
#include "platform/volume/DriveType.h"
#include "settings/ComInitialization.h"
#include "shared/base/FileUtilities.h"
#include "shared/boxes/InfoBox.h"
#include "shared/automation/InitializeCom.h"
#include "shared/boxes/MessageBoxes.h"

using namespace platform::com;

namespace {

constexpr std::string_view Caption = "Create Folder Structure";

std::string FileTitle(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Sets one string property by name through IDispatch. The Variant owns the text and lives until
// the call returns, so the span may point at it.
HRESULT Put(IDispatch* object, const char16_t* property, const std::string& value)
{
    Variant text(value);
    return AutoWrap(DISPATCH_PROPERTYPUT, nullptr, object, property,
                    std::span<VARIANT>(static_cast<VARIANT*>(&text), 1));
}

} // namespace

std::optional<std::string> FolderStructureXmlRefusal(std::string_view path)
{
    using platform::volume::DriveType;
    // The drive is judged first, so a path on an unreachable drive gets the drive text and is
    // never tested for being in use.
    const DriveType type = platform::volume::GetDriveType(path);
    if (type == DriveType::Unknown || type == DriveType::NoRootDir || type == DriveType::CdRom
        || type == DriveType::RamDisk)
        return std::string("Destination drive is not accessible (may be due to network problems, drive errors or lack "
                           "of access rights). Please specify a drive that you can access from Windows Explorer.");
    if (IsFileInUse(path))
        return "The " + FileTitle(path)
            + " file is currently open in another application. \r\nPlease close it before Export or choose any other "
              "file.";
    return std::nullopt;
}

int32_t FolderStructureCreator::Run(const XmlExportSettings& xml, const FolderSettings& folders)
{
    // A failed bind returns its HRESULT before the progress box opens. Run empties interface_
    // again after the method call, so a later Run binds afresh.
    if (!interface_) {
        if (const HRESULT hr = BindLibraryClass(XmlLibraryClsid, XmlLibraryInterfaceId, interface_); Failed(hr)) {
            ShowMessageBox("Create Remote Folder Structure", XmlLibraryNotRegisteredText(ReportProblemLine()));
            return hr;
        }
    }
    const std::string destination = folders.StructureFolderName.value_or("");
    InfoBox progress("Remote Folder Structure Create in Progress", "");
    progress.Update("Creating Folder Structure to:", std::nullopt);
    progress.HideStopButton();
    progress.Update(std::nullopt, destination);
    // CreateFolderStructure is called without arguments: it gets the file and the destination
    // through these two properties, so both must be put before the call.
    Put(interface_.Get(), u"pub_str_XMLDataFileName", xml.XmlFile.value_or(""));
    Put(interface_.Get(), u"pub_str_InFolderName", destination);
    Variant result;
    const HRESULT hr = AutoWrap(DISPATCH_METHOD, &result, interface_.Get(), u"CreateFolderStructure", {});
    interface_.Reset();
    if (Failed(hr))
        return hr;
    // A 16-bit result is the library's own status and is handed on, 0 for success. A result of
    // another type becomes 0x80004005 (E_FAIL), so it can't pass for success.
    return result.vt == VT_I2 ? result.iVal : static_cast<int32_t>(0x80004005u);
}

int RunCreateFolderStructure(const ExportSettings& settings, std::string_view)
{
    FolderStructurePrompts* prompts = TheFolderStructurePrompts();
    // Without installed prompts the command ends like a cancelled one, before COM is opened or
    // anything is reported.
    if (!prompts || !prompts->AskCreateFolderStructure(settings.OwnerWindow))
        return 0;
    ReportMessage("");
    ReportMessage("Create Folder structure:\n");
    ReportMessage("Export File: " + settings.XmlExport.XmlFile.value_or("") + "\n");
    InitializeComOrThrow(settings.VerboseCom);
    int32_t status = 0;
    {
        // The inner block destroys the creator, and with it a COM pointer it may still hold,
        // before UninitializeComForThread closes COM below.
        FolderStructureCreator creator;
        status = creator.Run(settings.XmlExport, settings.Folders);
    }
    // A failing HRESULT and a nonzero library status end in the same text; the number itself is
    // not shown.
    const std::string text = status == 0
        ? "Folder Structure Generated Successfully at " + settings.Folders.StructureFolderName.value_or("")
        : std::string("Failed To Generate Folder Structure");
    ShowMessageBox(Caption, text, settings.OwnerWindow);
    UninitializeComForThread();
    ReportMessage("");
    ReportMessage("Create Folder Structure:\n");
    ReportMessage(text);
    return 0;
}
