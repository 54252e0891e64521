/*
 * Turns a menu command id into its action; ids that the main switch does not name go on to a
 * second one that needs the preview list. Inspections and imports run under a busy mark and then
 * show their result through ResultTail, which also refills the Anchor's attribute objects. Those
 * objects decide whether a filter option dialog is followed by a notice, since without them no
 * earlier result can be out of date.
 */
#include "app/frontend/DispatchPreviewCommand.h"
#include "model/attributes/InspectionKinds.h"

#include "ResourceIds.h"
#include "app/boxes/QtUserInterface.h"
#include "app/dialogs/settings/FolderSettingsProc.h"
#include "app/dialogs/inspection/FolderStructureDlgProc.h"
#include "app/dialogs/inspection/VolLabelDlgProc.h"
#include "app/frontend/CPreviewWindow.h"
#include "app/frontend/PreviewCommandIds.h"
#include "app/frontend/PreviewListView.h"
#include "app/frontend/PreviewServices.h"
#include "app/frontend/FrontEndState.h"
#include "app/frontend/WindowProc.h"
#include "app/commands/InspectOutlook.h"
#include "app/commands/SettingsCommands.h"
#include "export/folderview/CreateFolderStructure.h"
#include "export/frame/ExportCommandFrame.h"
#include "export/print/dialogs/CInspectionPrintDialog.h"
#include "model/objects/FileAttributesList.h"
#include "operations/filter/dialogs/AnchorFilterSettings.h"
#include "operations/filter/Filter.h"
#include "operations/filter/InspectionFilters.h"
#include "operations/filter/dialogs/DateFilterDlgProc.h"
#include "operations/filter/dialogs/FileExtDialogProc.h"
#include "operations/impose/dialogs/ImposeDlgProc.h"
#include "operations/filter/dialogs/NameFilterDlgProc.h"
#include "operations/filter/dialogs/SaveFilterDlgProc.h"
#include "operations/filter/dialogs/SizeFilterDlgProc.h"
#include "settings/Anchor.h"
#include "shared/base/FileUtilities.h"
#include "shared/boxes/MemoBox.h"
#include "shared/base/TextUtilities.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace {

// A missing list counts the same as an empty one.
bool FileAttributesHeld()
{
    return TheAnchor->FileAttributesList && TheAnchor->FileAttributesList->Head() != nullptr;
}

void FilterOptionNotice(CPreviewWindow& window)
{
    MemoBox("Filter",
            "If you have changed any filter option, you'll need to inspect again to get the effect for the same.",
            ToHandle(&window));
}

// A filter option dialog: OK tells that a new inspection is needed while attribute objects exist.
void RunFilterOption(CPreviewWindow& window, int (*dialog)(QWidget*))
{
    if (dialog(&window) == IDOK && FileAttributesHeld())
        FilterOptionNotice(window);
}

// The name, date and size options are kept with the settings, but no inspection walk applies them:
// their notice says so rather than promise an effect a new inspection would not have.
void StoredFilterOptionNotice(CPreviewWindow& window)
{
    MemoBox("Filter",
            "This filter option is kept with the settings. No inspection applies it, so inspecting again does not "
            "change the result.",
            ToHandle(&window));
}

// Works as RunFilterOption does, but with the other notice. The size filter has its own branch in
// the dispatcher because it also clears the attribute objects.
void RunStoredFilterOption(CPreviewWindow& window, int (*dialog)(QWidget*))
{
    if (dialog(&window) == IDOK && FileAttributesHeld())
        StoredFilterOptionNotice(window);
}

// The run started here is marked for the whole command, however it ends.
class BusyScope {
public:
    // This is a flag and not a count: the end of an inner scope would clear it while the outer run
    // goes on, so scopes must not be nested.
    BusyScope() { TheFrontEndState().PreviewBusy = true; }
    ~BusyScope() { TheFrontEndState().PreviewBusy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// After an inspection or import: the new result is shown as the first held result.
void ResultTail()
{
    FrontEndState& state = TheFrontEndState();
    // Reset before the new result is shown, so that CurrentRoot gives the first result again.
    state.ShowSecondRoot = false;
    state.SecondHeldRoot = nullptr;
    // PreviewListView::ShowRoot takes a null root as the request to adopt the Anchor's pending
    // result. FirstHeldRoot may therefore be read only after this call.
    ForwardToPreviewView(nullptr, 0);
    // The objects of the shown result are what a changed filter option leaves out of date.
    FileAttributesList* objects = TheAnchor->FileAttributesList.Get();
    const InspectionResult* shown = state.FirstHeldRoot.Get();
    // Without a result or a root the attribute objects stay as they were; they are cleared only
    // when there is something to replace them.
    if (objects != nullptr && shown != nullptr && shown->GetRoot() != nullptr) {
        objects->Clear();
        shown->GetRoot()->CollectAttributes(*objects);
    }
}

// Runs the dialog on the catalogue of the shown result. With another kind, no list or no catalogue
// the command ends without a message.
void ImposeImported(CPreviewWindow& window)
{
    const int32_t kind = TheAnchor->InspectionKind;
    PreviewListView* view = ThePreviewListView();
    if ((kind == 3 || kind == 4) && view != nullptr && view->GetCatalogue() != nullptr)
        ImposeDlgProc(view->GetCatalogue(), ToHandle(&window));
}

// Two switches are set here: SetShowAll lifts the post-inspection filter, and ShowAllFiles lists
// the whole tree instead of the root's children. The result is the one currently switched to.
void ShowEveryFile(CPreviewWindow& window, PreviewListView& view)
{
    QTableView* list = view.GetListWindow();
    if (list->model() != nullptr && list->model()->columnCount() > 2)
        list->setColumnWidth(2, 40 * list->fontMetrics().averageCharWidth());
    view.SetShowAll(true);
    view.ShowAllFiles(&window, TheFrontEndState().CurrentRoot());
}

void RunFilterCommand(CPreviewWindow& window)
{
    RunFilterDialog(&window);
    // Fetched after the dialog, so that conditions just entered there count.
    const ::Filter* filter = KeptPostInspectionFilter();
    // A filter without conditions is treated like no filter. SetShowAll lists the rows again at
    // once, which is how a new filter becomes visible.
    if (PreviewListView* view = ThePreviewListView())
        view->SetShowAll(filter == nullptr || !filter->HoldsConditions());
}

void CloseWindow(CPreviewWindow& window)
{
    const Anchor& a = *TheAnchor;
    ::Filter* filter = KeptPostInspectionFilter();
    // The question comes last in the chain, so it is asked only when the result is not an import,
    // a filter exists and saving on close is wanted. Any answer but OK skips the save, yet the
    // window still closes.
    if (a.InspectionKind != InspectionKinds::ExcelImport && a.InspectionKind != InspectionKinds::XmlImport
        && filter != nullptr && TheFrontEndState().SaveFilterOnClose && SaveFilterDlgProc(&window) == IDOK)
        filter->Save(ToHandle(&window), AnchorFilterFileSettings());
    window.close();
}

void ToggleOutlookPrompt(CPreviewWindow& window)
{
    QAction* item = window.Command(PreviewCommand::OutlookPrompt);
    if (item == nullptr)
        return;
    // The item's text serves as the state. If it reads "Hide", hiding is true, OutlookShowTip
    // becomes false and the text turns to "Show"; the next choice reverses this. The '&' is part
    // of the comparison.
    const bool hiding = EqualsIgnoreCase(item->text().toStdString(), "Hide Outlook &Prompt");
    TheAnchor->Mail.OutlookShowTip = !hiding;
    item->setText(hiding ? QStringLiteral("Show Outlook &Prompt") : QStringLiteral("Hide Outlook &Prompt"));
}

void ToggleSecurityInfo(CPreviewWindow& window)
{
    QAction* item = window.Command(PreviewCommand::SecurityInfo);
    if (item == nullptr)
        return;
    // While this flag is set, choosing the item only disables it; OutlookShowInfo and the text
    // stay as they are.
    if (TheAnchor->Mail.OutlookSecurityFlag) {
        item->setEnabled(false);
        return;
    }
    const bool hiding = EqualsIgnoreCase(item->text().toStdString(), "Hide Security &Info");
    TheAnchor->Mail.OutlookShowInfo = !hiding;
    item->setText(hiding ? QStringLiteral("Show Security &Info") : QStringLiteral("Hide Security &Info"));
}

void SwitchHeldRoots()
{
    FrontEndState& state = TheFrontEndState();
    state.ShowSecondRoot = !state.ShowSecondRoot;
    // A null root is not passed on, because ShowRoot would read it as the request to adopt a
    // pending result.
    if (InspectionResult* root = state.CurrentRoot())
        ForwardToPreviewView(root, 0);
}

// The commands that need the preview list; without one they do nothing.
void DispatchViewCommand(CPreviewWindow& window, int id)
{
    PreviewListView* view = ThePreviewListView();
    if (view == nullptr)
        return;
    switch (id) {
    case PreviewCommand::Attributes:
        // The columns are rebuilt from the catalogue's selected attributes, so this has to follow
        // the dialog. It happens after a cancelled dialog as well.
        view->ChooseAttributes(&window);
        view->UpdateColumns(&window);
        break;
    case PreviewCommand::AllFiles: ShowEveryFile(window, *view); break;
    case PreviewCommand::ShowResult:
        // A null current result keeps the one already listed. SetShowAll(false) then lists the
        // rows again with the kept filter applied.
        view->ShowResult(&window, TheFrontEndState().CurrentRoot());
        view->SetShowAll(false);
        break;
    case PreviewCommand::Refresh: view->Refresh(); break;
    case PreviewCommand::ExtraCommand: view->RunExtraCommand(); break;
    default: break;
    }
}

} // namespace

void DispatchPreviewCommand(CPreviewWindow& window, int id)
{
    switch (id) {
    case PreviewCommand::Impose: ImposeImported(window); break;
    case PreviewCommand::CreateFolderStructure:
        RunCreateFolderStructure(TheExportSettings(), TheAnchor->Folders.WorkFilePath(DefaultXmlFileName));
        break;
    case PreviewCommand::Help: OpenWithShell(TheAnchor->Folders.HelpPath); break;
    case PreviewCommand::Filter: RunFilterCommand(window); break;
    case PreviewCommand::InspectFolder: {
        TheAnchor->Inspection.InspectHomeFolder = false;
        // The braces are needed: without them later case labels would jump over this
        // initialisation. The mark lasts through ResultTail.
        const BusyScope busy;
        // No return value is tested here. If the run leaves no pending result, ResultTail shows
        // the first held result again.
        InspectFolderAgain();
        ResultTail();
        break;
    }
    case PreviewCommand::InspectOutlook: {
        const BusyScope busy;
        // Here 0 leads to the result being shown, whereas the imports below signal that with 1.
        if (InspectOutlookCommand() == 0)
            ResultTail();
        break;
    }
    case PreviewCommand::ImportExcel:
    case PreviewCommand::ImportXml: {
        const BusyScope busy;
        // One branch serves both imports; the id picks the function.
        if ((id == PreviewCommand::ImportExcel ? ImportExcelFile() : ImportXmlFile()) == 1)
            ResultTail();
        break;
    }
    case PreviewCommand::Close: CloseWindow(window); break;
    case PreviewCommand::Print: RunPrintDialog(&window); break;
    case PreviewCommand::OutlookPrompt: ToggleOutlookPrompt(window); break;
    case PreviewCommand::SecurityInfo: ToggleSecurityInfo(window); break;
    case PreviewCommand::ExtensionFilter: RunFilterOption(window, &FileExtDialogProc); break;
    case PreviewCommand::FileNameFilter: RunStoredFilterOption(window, &FileNameFilterDlgProc); break;
    case PreviewCommand::FolderNameFilter: RunStoredFilterOption(window, &FolderNameFilterDlgProc); break;
    case PreviewCommand::DateFilter: RunStoredFilterOption(window, &DateFilterDlgProc); break;
    case PreviewCommand::SizeFilter:
        if (SizeFilterDlgProc(&window) == IDOK && FileAttributesHeld()) {
            // Clearing also silences the notices: with no objects held, a following filter option
            // dialog shows none until the list is filled again, as ResultTail does.
            TheAnchor->FileAttributesList->Clear();
            StoredFilterOptionNotice(window);
        }
        break;
    case PreviewCommand::About: TheAnchor->ShowAboutDialog(); break;
    case PreviewCommand::SettingsSheet: TheAnchor->ShowSettingsSheet(ToHandle(&window)); break;
    case PreviewCommand::FolderSettings: FolderSettingsProc(&window); break;
    case PreviewCommand::ExportSettings: ExportSettingsCommand(&window); break;
    case PreviewCommand::ImportSettings: ImportSettingsCommand(&window); break;
    case PreviewCommand::FolderStructure: FolderStructureDlgProc(&window); break;
    case PreviewCommand::VolumeLabel: VolLabelDlgProc(&window); break;
    case PreviewCommand::RemoveAllFilters:
        // Unlike after the option dialogs, the message follows even when no attribute objects are
        // held.
        TheAnchor->ResetFilters();
        MemoBox("Filter", "\tAll filters have been removed.\r\n\tPlease do inspection again to \r\n\tget the effect.",
                ToHandle(&window));
        break;
    case PreviewCommand::SwitchResult: SwitchHeldRoots(); break;
    default: DispatchViewCommand(window, id); break;
    }
}
