// The facade's export files: each name goes through the file check (and, for the files of the
// exports, the hyperlink check) before it is stored as a full path.
#include "app/facade/QdxAPIImpl.h"
#include "model/attributes/InspectionKinds.h"

#include "app/views/CQuiddexView.h"
#include "platform/fs/Entries.h"
#include "settings/Anchor.h"
#include "shared/base/FileUtilities.h"
#include "shared/automation/InitializeCom.h"
#include "shared/base/TextUtilities.h"
#include "shared/boxes/UserInterface.h"

namespace {

constexpr const char* Source = "QdxAPIImpl";

void Report(std::string_view text)
{
    ReportMessage(text, Source, 0);
}

} // namespace

int32_t FacadeEffectiveHyperlink(int32_t hyperlink)
{
    // Hyperlinks count only after a file-system inspection; for another kind the given choice is
    // read as 0, while the stored setting stays as it is. The path check in SetExportPath goes
    // through here.
    return TheAnchor->InspectionKind == InspectionKinds::FileSystem ? hyperlink : 0;
}

std::string FacadeFullPath(std::string_view name)
{
    // WorkFolder has to end in '/', since nothing is put between the two: with "/data/work/" the
    // name "a.doc" becomes "/data/work/a.doc". A name such as "out/a.doc" holds a slash and is
    // kept as given, without WorkFolder.
    return name.find('/') != std::string_view::npos ? std::string(name)
                                                    : TheAnchor->Folders.WorkFolder + std::string(name);
}

bool FacadeFileRefused(std::string_view fullPath)
{
    // The mode bits decide, so a read-only file is refused also when the caller could write it.
    return platform::fs::EntryExists(fullPath) && (platform::fs::IsOwnerReadOnly(fullPath) || IsFileInUse(fullPath));
}

// Shared by the setters that need no hyperlink check. A missing name or a refused file answers 1
// and leaves the old setting in place; no message is reported, so the host has only the number to
// go by.
int32_t QdxAPIImpl::SetCheckedFile(FacadeName name, std::optional<std::string>& setting)
{
    if (!name)
        return 1;
    std::string path = FacadeFullPath(*name);
    if (FacadeFileRefused(path))
        return 1;
    setting = std::move(path);
    return 0;
}

int32_t QdxAPIImpl::SetExportPath(FacadeName name, std::optional<std::string>& setting, int32_t hyperlink,
                                  std::string_view refusal)
{
    if (!name)
        return 1;
    const std::string path = FacadeFullPath(*name);
    if (FacadeFileRefused(path))
        return 1;
    // The state of the file is tested first, then whether the path fits the hyperlink in force.
    // Only this second refusal is reported, with the caller's text; each return of 1 leaves the
    // setting as it was.
    if (!IsExportPathAllowed(path, FacadeEffectiveHyperlink(hyperlink))) {
        Report(refusal);
        return 1;
    }
    setting = path;
    return 0;
}

int32_t QdxAPIImpl::CheckAndSetHyperlink(const std::optional<std::string>& file, int32_t& hyperlink, int32_t type,
                                         std::string_view refusal)
{
    // The counterpart of SetExportPath: there a new path is held against the stored hyperlink,
    // here a new hyperlink against the stored path. While no file is stored there is nothing to
    // compare, so the type is taken as it is.
    if (file && !IsExportPathAllowed(*file, type)) {
        Report(refusal);
        return 1;
    }
    hyperlink = type;
    return 0;
}

int32_t QdxAPIImpl::CheckXmlFile(std::string_view missing)
{
    const std::optional<std::string>& file = TheAnchor->XmlExport.XmlFile;
    if (!file) {
        Report(missing);
        return 1;
    }
    const std::optional<std::string_view> extension = GetFileExtension(*file);
    // The extension has to match the browser setting, case aside: with BrowserIsVersion6 on,
    // "view.xml" passes and "view.htm" does not; with it off it is the other way round, and
    // "view.html" fails as well. A name without an extension fails in both cases.
    const bool accepted = extension
        && (TheAnchor->XmlExport.BrowserIsVersion6 ? EqualsIgnoreCase(*extension, "XML")
                                                   : EqualsIgnoreCase(*extension, "HTM"));
    if (!accepted) {
        Report("Invalid File Extension, please check IE version of your system.");
        return 1;
    }
    TheAnchor->InitializeCom();
    UninitializeComForThread();
    return 0;
}

int32_t QdxAPIImpl::SetExportFile(FacadeName name)
{
    return SetCheckedFile(name, TheAnchor->Folders.UserExportFile);
}

std::string QdxAPIImpl::GetExportFile()
{
    return TheAnchor->Folders.UserExportFile.value_or(std::string());
}

int32_t QdxAPIImpl::FinishExport()
{
    // The report is made between the start and the end of COM. The switch tested afterwards is the
    // one SetViewAfterExport stores among the Access settings, and the file opened is the Word
    // export's; when none is set, nothing is opened and the answer is still 0.
    TheAnchor->InitializeCom();
    Report("Export Succeed");
    UninitializeComForThread();
    // The file is opened only as a row of the list would be: never anything that would run.
    if (TheAnchor->AccessExport.ViewAfterExport && TheAnchor->WordExport.WordFile)
        OpenLocalFile(*TheAnchor->WordExport.WordFile);
    return 0;
}

std::string QdxAPIImpl::GetWordExportFile()
{
    return TheAnchor->WordExport.WordFile.value_or(std::string());
}

int32_t QdxAPIImpl::SetWordExportFile(FacadeName name)
{
    return SetExportPath(name, TheAnchor->WordExport.WordFile, TheAnchor->WordExport.WordHyperlink,
                         "Export path does not match with EXP_WRD_HLINK path");
}

int32_t QdxAPIImpl::SetAccessExportFile(FacadeName name)
{
    return SetExportPath(name, TheAnchor->AccessExport.AccessFile, TheAnchor->AccessExport.AccessHyperlink,
                         "Export path does not match with EXP_ACC_HLINK path");
}

int32_t QdxAPIImpl::SetXmlExportFile(FacadeName name)
{
    return SetExportPath(name, TheAnchor->XmlExport.XmlFile, TheAnchor->XmlExport.XmlHyperlink,
                         "Export path does not match with EXP_XML_HLINK path");
}

int32_t QdxAPIImpl::CheckXmlExportFile()
{
    return CheckXmlFile("Export File is not specified");
}

int32_t QdxAPIImpl::SetFolderViewPage(FacadeName name)
{
    // SetCheckedFile fills an optional, so the path passes through a local one. The setting is
    // written only after the check succeeded, when the local surely holds a value.
    std::optional<std::string> page;
    if (SetCheckedFile(name, page) != 0)
        return 1;
    TheAnchor->Folders.FolderViewPagePath = *page;
    return 0;
}

int32_t QdxAPIImpl::CheckDynamicViewFile()
{
    return CheckXmlFile("Specify XML file name to Dynamic View");
}

int32_t QdxAPIImpl::SetItemFieldFile(FacadeName name)
{
    return SetCheckedFile(name, TheAnchor->Folders.ItemFieldFilePath);
}

int32_t QdxAPIImpl::CheckAndSetExcelHyperlink(int32_t type)
{
    return CheckAndSetHyperlink(TheAnchor->ExcelExport.ExcelFile, TheAnchor->ExcelExport.ExcelHyperlink, type,
                                "Hyperlink does not match with EXP_EXL_LOCATION path");
}

int32_t QdxAPIImpl::CheckAndSetAccessHyperlink(int32_t type)
{
    return CheckAndSetHyperlink(TheAnchor->AccessExport.AccessFile, TheAnchor->AccessExport.AccessHyperlink, type,
                                "Hyperlink does not match with EXP_ACC_LOCATION path");
}

int32_t QdxAPIImpl::CheckAndSetWordHyperlink(int32_t type)
{
    return CheckAndSetHyperlink(TheAnchor->WordExport.WordFile, TheAnchor->WordExport.WordHyperlink, type,
                                "Hyperlink does not match with EXP_WRD_LOCATION path");
}

int32_t QdxAPIImpl::CheckAndSetXmlHyperlink(int32_t type)
{
    return CheckAndSetHyperlink(TheAnchor->XmlExport.XmlFile, TheAnchor->XmlExport.XmlHyperlink, type,
                                "Hyperlink does not match with EXP_XML_LOCATION path");
}
