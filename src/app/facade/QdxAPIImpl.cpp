/*
 * Lets a host drive the front-end window, run folder inspections and read or change settings. The
 * settings and results live in the shared Anchor, which the methods use without a null test, so it
 * must exist before the first such call. A setting is reached either directly, as a member of one
 * of the Anchor's records, or by name through the setup file's tables. A run takes the folder left
 * by SetInspectionFolder; when it succeeds, the inspection kind and root folder are stored in the
 * Anchor and the setup file is saved.
 */
#include "app/facade/QdxAPIImpl.h"
#include "model/attributes/InspectionKinds.h"

#include "app/frontend/CPreviewWindow.h"
#include "app/boxes/QtUserInterface.h"
#include "app/frontend/PreviewServices.h"
#include "app/frontend/WindowProc.h"
#include "inspection/FolderInspection.h"
#include "model/exportfields/ExportMaster.h"
#include "model/objects/FileAttributesList.h"
#include "model/results/InspectionParameters.h"
#include "model/access/PdfAutomationClose.h"
#include "settings/Anchor.h"
#include "settings/InspectionInputs.h"
#include "settings/Parser.h"
#include "settings/setup/SetupSchema.h"
#include "shared/log/Exception.h"
#include "shared/base/FileUtilities.h"
#include "shared/base/OwnedPtr.h"

#include <QEventLoop>

#include <cstdio>

namespace {

// The settings the interface hands over as they are: a read gives the Anchor's value, a write
// stores it and answers done.
template <auto Record, auto Setting>
auto AnchorValue()
{
    // Record picks a record inside the Anchor and Setting a member of that record, both as member
    // pointers fixed at compile time: <&Anchor::Inspection, &InspectionSettings::InspectionId>
    // reads TheAnchor->Inspection.InspectionId. A member of the wrong record does not compile.
    return (*TheAnchor.*Record).*Setting;
}

template <auto Record, auto Setting, class Value>
int32_t StoreAnchorValue(Value value)
{
    (*TheAnchor.*Record).*Setting = value;
    return 0;
}

// The settings of the setup file's tables, by the names the interface gives them.
int32_t TableValue(std::string_view name)
{
    // A name that yields no value reads as 0, which the bool getters turn into false.
    return FacadeSetting(*TheAnchor, name).value_or(0);
}

int32_t StoreTableValue(std::string_view name, int32_t value)
{
    // Answers done for whatever it is given; neither the name nor the range of the value is tested
    // here.
    SetFacadeSetting(*TheAnchor, name, value);
    return 0;
}

// The window operations tell their failures on standard output, as the host reads them.
int32_t FailedWindowOperation(const char* what)
{
    // The flush matters when output goes to a pipe: without it the text could stay in the buffer
    // while the host waits. Despite the wording, the process goes on and the caller just gets 1.
    std::printf("Failed to %s Quiddex main window.\n", what);
    std::printf("Exiting ...\n");
    std::fflush(stdout);
    return 1;
}

// The front-end window while it is the Anchor's owner window; never the main frame.
CPreviewWindow* OwnedFrontEndWindow()
{
    CPreviewWindow* window = ThePreviewWindow();
    // A front-end window that is not the Anchor's owner counts as absent: DestroyMainWindow then
    // fails, while showing and hiding do nothing and still answer 0.
    return window != nullptr && ToHandle(window) == TheAnchor->OwnerWindow ? window : nullptr;
}

std::string ResolvedFolder(std::string_view text)
{
    std::string folder = TheAnchor->ResolveFolderPath(text);
    // Drops one trailing slash but keeps a lone "/", which would otherwise become empty:
    // "/data/in/" turns into "/data/in".
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

const InspectionParameters* Parameters()
{
    return TheAnchor->CurrentParameters.Get();
}

// What a failed run leaves behind is undone, so the next one starts clean.
void CleanUpFailedInspection()
{
    // The list and the export master may not exist yet when a run fails early, hence the tests.
    // The abort request is cleared so that it does not carry over into the next run.
    if (TheAnchor->FileAttributesList)
        TheAnchor->FileAttributesList->Clear();
    if (TheAnchor->ExportMaster)
        TheAnchor->ExportMaster->ResetTextWidths();
    TheAnchor->AbortRequested = false;
    TheAnchor->InspectionKind = 0;
    ClosePdfAutomationQuietly();
}

} // namespace

int32_t QdxAPIImpl::CreateMainWindow()
{
    // The window function answers 0 for failure, the opposite of the facade's numbers, so its
    // result is translated and not passed on.
    return CreateInspectWindow(true) == 0 ? FailedWindowOperation("create") : 0;
}

int32_t QdxAPIImpl::DestroyMainWindow()
{
    CPreviewWindow* window = OwnedFrontEndWindow();
    if (window == nullptr)
        return FailedWindowOperation("destroy");
    // Deleting the window makes Qt emit destroyed, the signal that ends a loop waiting in
    // RunMessageLoop.
    delete window;
    return 0;
}

int32_t QdxAPIImpl::RunMessageLoop()
{
    CPreviewWindow* window = ThePreviewWindow();
    if (window == nullptr)
        return 0;
    // Only this loop ends with the window; the program's own loop goes on.
    QEventLoop loop;
    // Only destruction of the window ends the wait; hiding it keeps the loop running. The loop
    // takes whatever front-end window there is, whether or not the Anchor owns it.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    return 0;
}

int32_t QdxAPIImpl::ShowMainWindow()
{
    if (CPreviewWindow* window = OwnedFrontEndWindow())
        window->show();
    return 0;
}

int32_t QdxAPIImpl::HideMainWindow()
{
    if (CPreviewWindow* window = OwnedFrontEndWindow())
        window->hide();
    return 0;
}

int32_t QdxAPIImpl::OpenPreviewWindow()
{
    return CreatePreviewWindow() == 0 ? FailedWindowOperation("create") : 0;
}

int32_t QdxAPIImpl::SetVerbose(bool verbose)
{
    TheAnchor->VerboseCom = verbose;
    return 0;
}

int32_t QdxAPIImpl::SetSetupDump(bool dump)
{
    TheAnchor->SetupDump = dump;
    // Written to the setup file at once, unlike the verbose switch, which is only set in memory
    // here.
    TheAnchor->SaveSetupFile();
    return 0;
}

int32_t QdxAPIImpl::GetInspectionId()
{
    return AnchorValue<&Anchor::Inspection, &InspectionSettings::InspectionId>();
}

std::string QdxAPIImpl::GetInspectionDate()
{
    return Parameters() != nullptr ? Parameters()->GetDate() : std::string();
}

std::string QdxAPIImpl::GetInspectionTime()
{
    // Without inspection parameters the time is a single space, whereas the date is empty; a host
    // that tests for "no result" has to treat the two differently.
    return Parameters() != nullptr ? Parameters()->GetTime() : std::string(" ");
}

int32_t QdxAPIImpl::GetFolderCount()
{
    // With -1 the host can tell missing parameters from an inspection that counted 0 folders.
    return Parameters() != nullptr ? Parameters()->GetFolderCount() : -1;
}

int32_t QdxAPIImpl::GetFileCount()
{
    return Parameters() != nullptr ? Parameters()->GetFileCount() : -1;
}

std::string QdxAPIImpl::GetInspectionFolder()
{
    return TheAnchor->Inspection.CurrentFolder.empty() ? TheAnchor->Folders.RootFolder
                                                       : TheAnchor->Inspection.CurrentFolder;
}

int32_t QdxAPIImpl::GetTraversalMode()
{
    return TableValue("TraversalMode");
}

int32_t QdxAPIImpl::GetExecutionMode()
{
    return TableValue("ExecutionMode");
}

bool QdxAPIImpl::GetBlankFolderOption()
{
    return TableValue("BlankFolderOption") != 0;
}

bool QdxAPIImpl::GetExtractPdf()
{
    return TableValue("ExtractPdf") != 0;
}

bool QdxAPIImpl::GetSuppressPdfError()
{
    return TableValue("SuppressPdfError") != 0;
}

bool QdxAPIImpl::GetFolderSizeIndicator()
{
    return TableValue("FolderSizeIndicator") != 0;
}

int32_t QdxAPIImpl::SetTraversalMode(int32_t mode)
{
    return StoreTableValue("TraversalMode", mode);
}

int32_t QdxAPIImpl::SetExecutionMode(int32_t)
{
    // Only the one execution mode exists.
    TheAnchor->Inspection.ExecutionMode = 0;
    return 0;
}

int32_t QdxAPIImpl::SetBlankFolderOption(bool include)
{
    return StoreTableValue("BlankFolderOption", include);
}

int32_t QdxAPIImpl::SetExtractPdf(bool extract)
{
    return StoreTableValue("ExtractPdf", extract);
}

int32_t QdxAPIImpl::SetSuppressPdfError(bool suppress)
{
    // The order of calls matters: while PDF extraction is off the call is refused, even one that
    // would switch suppression off, and the setting stays as it was.
    if (!TheAnchor->Inspection.ExtractPdf)
        return 1;
    TheAnchor->Inspection.SuppressPdfErrors = suppress;
    return 0;
}

int32_t QdxAPIImpl::SetFolderSizeIndicator(bool indicate)
{
    return StoreTableValue("FolderSizeIndicator", indicate);
}

int32_t QdxAPIImpl::SetInspectionFolder(FacadeName path)
{
    Anchor& a = *TheAnchor;
    // A path is accepted as a volume root or as an existing folder. Only this branch marks the
    // folder as chosen, which RunInspection relies on.
    if (path && (IsVolumeRoot(*path) || FolderExists(*path))) {
        if (IsVolumeRoot(*path))
            a.Inspection.InspectRootIsVolume = true;
        a.Inspection.CurrentFolder = ResolvedFolder(*path);
        folderChosen_ = true;
        return 0;
    }
    // Reached with no path or with a refused one. Both drop an earlier choice and go back to the
    // root folder, if there is one; they differ only in the answer, 0 for no path and 1 for a
    // refused one. A refusal thus still changes the current folder.
    folderChosen_ = false;
    if (!a.Folders.RootFolder.empty())
        a.Inspection.CurrentFolder = ResolvedFolder(a.Folders.RootFolder);
    return path ? 1 : 0;
}

bool QdxAPIImpl::HomeFolderExists()
{
    std::string home = TheAnchor->Folders.HomeFolder;
    if (!home.empty() && home.back() == '/')
        home.pop_back();
    return PathExists(home);
}

int32_t QdxAPIImpl::SetTraversalMode2(int32_t mode)
{
    return SetTraversalMode(mode);
}

// A chosen folder serves one run, since the flag is read and cleared in one step, even if that run
// fails. After a success the folder becomes the root, so a second call without a new choice walks
// it again: choose "/data/a", run twice, and both runs take "/data/a". After a failure the next
// call falls back to the older root.
int32_t QdxAPIImpl::RunInspection()
{
    Anchor& a = *TheAnchor;
    // The folder chosen since the last run is walked; the root only when none was.
    if (!std::exchange(folderChosen_, false) && !a.Folders.RootFolder.empty())
        a.Inspection.CurrentFolder = ResolvedFolder(a.Folders.RootFolder);
    a.Inspection.InspectHomeFolder = false;
    bool succeeded = false;
    try {
        // Constructing the object is the run itself; its outcome is then read from the global
        // flag, so nothing that could change the flag may come between the two lines.
        const OwnedPtr<FolderInspection> inspection(new FolderInspection(FolderInspectionInputsOf(a)));
        succeeded = LastInspectionSucceeded;
        if (succeeded) {
            a.InspectionKind = InspectionKinds::FileSystem;
            // The root moves only on success, so a failed run leaves the previous root for the
            // next one.
            a.Folders.RootFolder = ResolvedFolder(a.Inspection.CurrentFolder);
        }
    } catch (const Exception&) {
        succeeded = false;
    }
    // A failed run is a failure to the host too, never success with nothing inspected.
    if (!succeeded) {
        CleanUpFailedInspection();
        return 1;
    }
    // Comes after the root folder was updated, so the saved file carries the new root; a failed
    // run returns earlier and does not write the file.
    a.SaveSetupFile();
    return 0;
}

int32_t QdxAPIImpl::SetAccessRight(int32_t right)
{
    return StoreAnchorValue<&Anchor::AccessExport, &AccessExportSettings::AccessRight>(right);
}

int32_t QdxAPIImpl::GetAccessRight()
{
    return AnchorValue<&Anchor::AccessExport, &AccessExportSettings::AccessRight>();
}

int32_t QdxAPIImpl::SetExcelHyperlink(int32_t type)
{
    return StoreAnchorValue<&Anchor::ExcelExport, &ExcelExportSettings::ExcelHyperlink>(type);
}

int32_t QdxAPIImpl::GetExcelHyperlink()
{
    // Gives the hyperlink in force, not the stored one: after SetExcelHyperlink(2) this still
    // reads 0 unless the last inspection was of the file system.
    return FacadeEffectiveHyperlink(TheAnchor->ExcelExport.ExcelHyperlink);
}

int32_t QdxAPIImpl::SetViewAfterExport(bool view)
{
    return StoreAnchorValue<&Anchor::AccessExport, &AccessExportSettings::ViewAfterExport>(view);
}

int32_t QdxAPIImpl::SetShowFileType(bool show)
{
    return StoreAnchorValue<&Anchor::XmlExport, &XmlExportSettings::ShowFileTypeInXml>(show);
}

bool QdxAPIImpl::GetViewAfterExport()
{
    return AnchorValue<&Anchor::AccessExport, &AccessExportSettings::ViewAfterExport>();
}

int32_t QdxAPIImpl::SetExcelSheets(bool parameters, bool nested, bool raw)
{
    // At least one sheet has to be shown. With all three off, the call answers 1 and the former
    // choice stays whole.
    if (!parameters && !nested && !raw)
        return 1;
    TheAnchor->ExcelExport.ShowParameterSheet = parameters;
    TheAnchor->ExcelExport.ShowNestedSheet = nested;
    TheAnchor->ExcelExport.ShowRawSheet = raw;
    return 0;
}

int32_t QdxAPIImpl::SetShowParamSheet(bool show)
{
    return StoreAnchorValue<&Anchor::ExcelExport, &ExcelExportSettings::ShowParameterSheet>(show);
}

int32_t QdxAPIImpl::SetShowNestSheet(bool show)
{
    return StoreAnchorValue<&Anchor::ExcelExport, &ExcelExportSettings::ShowNestedSheet>(show);
}

int32_t QdxAPIImpl::SetShowRawSheet(bool show)
{
    return StoreAnchorValue<&Anchor::ExcelExport, &ExcelExportSettings::ShowRawSheet>(show);
}

bool QdxAPIImpl::GetShowParamSheet()
{
    return AnchorValue<&Anchor::ExcelExport, &ExcelExportSettings::ShowParameterSheet>();
}

bool QdxAPIImpl::GetShowNestSheet()
{
    return AnchorValue<&Anchor::ExcelExport, &ExcelExportSettings::ShowNestedSheet>();
}

bool QdxAPIImpl::GetShowRawSheet()
{
    return AnchorValue<&Anchor::ExcelExport, &ExcelExportSettings::ShowRawSheet>();
}

int32_t QdxAPIImpl::SelectExportField(int32_t index)
{
    // An index without a field is passed over and still answers 0, so the host cannot tell a wrong
    // index from a done selection. The export master itself has to exist.
    if (ExportField* field = TheAnchor->ExportMaster->GetField(index))
        field->Flags |= ExportFieldFlag::Chosen;
    return 0;
}

int32_t QdxAPIImpl::DeselectExportField(int32_t index)
{
    // Clears the one bit and keeps the field's other flags.
    if (ExportField* field = TheAnchor->ExportMaster->GetField(index))
        field->Flags &= ~ExportFieldFlag::Chosen;
    return 0;
}

void QdxAPIImpl::SelectDefaultExportFields()
{
    for (const OwnedPtr<ExportField>& field : TheAnchor->ExportMaster->Fields) {
        // Sets the choice anew for each field present: state 4 switches the bit on, any other
        // state switches it off, so earlier single selections are lost. Empty slots are skipped.
        if (field)
            field->Flags =
                field->State == 4 ? field->Flags | ExportFieldFlag::Chosen : field->Flags & ~ExportFieldFlag::Chosen;
    }
}

void QdxAPIImpl::SelectAllExportFields()
{
    for (const OwnedPtr<ExportField>& field : TheAnchor->ExportMaster->Fields) {
        if (field)
            field->Flags |= ExportFieldFlag::Chosen;
    }
}

int32_t QdxAPIImpl::NoOperation()
{
    return 0;
}

int32_t QdxAPIImpl::SetWordAccessRight(int32_t right)
{
    return StoreAnchorValue<&Anchor::WordExport, &WordExportSettings::WordAccessRight>(right);
}

int32_t QdxAPIImpl::NoOperation2()
{
    return 0;
}

int32_t QdxAPIImpl::SetShowFilesInXml(bool show)
{
    return StoreAnchorValue<&Anchor::XmlExport, &XmlExportSettings::ShowFilesInXml>(show);
}

int32_t QdxAPIImpl::SetShowTableView(bool show)
{
    return StoreAnchorValue<&Anchor::XmlExport, &XmlExportSettings::ShowTableView>(show);
}

int32_t QdxAPIImpl::SetLocationOption(int32_t option)
{
    // Stored as given, with no range test.
    return StoreAnchorValue<&Anchor::XmlExport, &XmlExportSettings::LocationOption>(option);
}

int32_t QdxAPIImpl::SetShowFileType2(bool show)
{
    return SetShowFileType(show);
}

int32_t QdxAPIImpl::LoadSettingsFile(std::string_view path)
{
    // The file is read whole before anything is reset: an unreadable one changes nothing.
    Parser parser(*TheAnchor);
    if (!parser.Load(path))
        return FacadeResult(false);
    // The reset has to come between reading and applying, or it would wipe the values just loaded.
    // If applying them then fails, the answer is 1 although the old settings have already been
    // reset.
    TheAnchor->ResetBeforeSettingsFile();
    return FacadeResult(parser.Dispatch());
}

int32_t QdxAPIImpl::GetReservedValue()
{
    return TheAnchor->GetFacadeStatus();
}

int32_t QdxAPIImpl::SetViewAfterExport2(bool view)
{
    // Forwards to the first name, so both share one stored switch and a change there reaches both.
    return SetViewAfterExport(view);
}

bool QdxAPIImpl::GetViewAfterExport2()
{
    return GetViewAfterExport();
}

int32_t QdxAPIImpl::NoOperation3()
{
    return 0;
}
