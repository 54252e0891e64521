/*
 * Opens and ends the one front-end window and does the work asked for from it: the two filter
 * prompts, a folder inspection, two imports and the display of a copied result. A guarded pointer
 * in this file tracks the window. The rest travels through shared state: folders, window handles
 * and inspection kind in TheAnchor, the filters in TheInspectionFilters() and the held results in
 * TheFrontEndState(). CreatePreviewWindow has to prompt for the filters before it builds the
 * window, because building it replaces the owner handle that the prompts use.
 */
#include "app/frontend/PreviewServices.h"
#include "model/attributes/InspectionKinds.h"

#include "app/boxes/QtUserInterface.h"
#include "app/commands/ImportCommand.h"
#include "app/frontend/CPreviewWindow.h"
#include "app/frontend/FrontEndState.h"
#include "app/frontend/PreviewListView.h"
#include "inspection/FolderInspection.h"
#include "inspection/InspectionFilter.h"
#include "model/results/InspectionResult.h"
#include "model/tree/TreeVisitors.h"
#include "operations/filter/dialogs/AnchorFilterSettings.h"
#include "operations/filter/Filter.h"
#include "operations/filter/InspectionFilters.h"
#include "operations/import/ImportExcel.h"
#include "operations/import/ImportXML.h"
#include "platform/office/excel/ExcelAutomation.h"
#include "settings/Anchor.h"
#include "settings/ModelSettingsOf.h"
#include "settings/InspectionInputs.h"
#include "shared/base/OwnedPtr.h"

#include <QEvent>
#include <QPointer>

namespace {

// QPointer turns null by itself when the window is deleted, whichever route that takes. A later
// CreatePreviewWindow can then make a new window, and DestroyPreviewWindow does not delete twice.
QPointer<CPreviewWindow> theWindow;

// While a run started here is under way its boxes belong to the front-end window.
class MessageOwnerScope {
public:
    // The destructor writes null and not the earlier owner, so two of these scopes must not be
    // nested: the end of the inner one would take the owner from the outer one.
    explicit MessageOwnerScope(WindowHandle owner) { InspectionMessageOwner = owner; }
    ~MessageOwnerScope() { InspectionMessageOwner = nullptr; }
    MessageOwnerScope(const MessageOwnerScope&) = delete;
    MessageOwnerScope& operator=(const MessageOwnerScope&) = delete;
};

// Closes the front-end window when the window it was opened over closes: exiting the program
// ends the front end first.
class ClosesWithOwner : public QObject {
public:
    // The filter is a child of the front-end window and is deleted with it, so parent() in
    // eventFilter is that window.
    explicit ClosesWithOwner(CPreviewWindow* window) : QObject(window) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            static_cast<QWidget*>(parent())->close();
        // False passes the event on, so the owner still handles its own closing.
        return false;
    }
};

void PromptFilter(HeldObject<Filter>& filter, std::optional<std::string>& path)
{
    // A filter already in memory wins over its file, which is then not read. Both arguments are
    // references, so the prompt can change the caller's filter and path.
    if (!filter && path) {
        filter.Reset(new Filter);
        filter->Load(nullptr, AnchorFilterFileSettings());
    }
    PromptHeldFilter(filter, path, TheAnchor->OwnerWindow);
}

} // namespace

CPreviewWindow* ThePreviewWindow()
{
    return theWindow.data();
}

void DestroyPreviewWindow()
{
    delete theWindow.data();
}

int32_t CreatePreviewWindow()
{
    // One front-end window at a time: a second would leave the first without its handles.
    if (theWindow)
        return 0;
    // At this point OwnerWindow still names the window the front end is opened over, and that is
    // the owner the prompts get.
    PromptPreInspectionFilter();
    PromptPostInspectionFilter();
    theWindow = new CPreviewWindow();
    // This must come before OwnerWindow is overwritten below, or the new window would be told to
    // watch itself. Without an owner no filter is installed.
    if (QWidget* owner = ToWidget(TheAnchor->OwnerWindow))
        owner->installEventFilter(new ClosesWithOwner(theWindow.data()));
    TheAnchor->OwnerWindow = ToHandle(theWindow.data());
    TheAnchor->PreviewWindow = ToHandle(theWindow.data());
    return 1;
}

void PromptPreInspectionFilter()
{
    // The mode is raised for this one prompt and lowered again, so the post-inspection prompt that
    // follows in CreatePreviewWindow runs with it off.
    TheAnchor->PreFilter.PreInspectionMode = true;
    PromptFilter(TheInspectionFilters()->Pre, TheAnchor->Folders.PreFilterFilePath);
    TheAnchor->PreFilter.PreInspectionMode = false;
}

void PromptPostInspectionFilter()
{
    PromptFilter(TheInspectionFilters()->Post, TheAnchor->Folders.FilterFilePath);
}

void InspectFolderAgain()
{
    TheAnchor->InspectionKind = InspectionKinds::FileSystem;
    {
        // Declared before the inspection and so destroyed after it: the owner stays set while the
        // inspection is taken down. The inner block ends both before the setup file is saved.
        const MessageOwnerScope owner(TheAnchor->PreviewWindow);
        const OwnedPtr<FolderInspection> inspection(new FolderInspection(FolderInspectionInputsOf(*TheAnchor)));
    }
    TheAnchor->SaveSetupFile();
}

int32_t ImportExcelFile()
{
    // The workbook layer answers "Excel.Application" for as long as the import runs.
    const platform::com::BuiltInClassRegistration excel = platform::excel::RegisterExcelApplicationClass();
    CountedRef<AttributeTemplate> catalogue;
    // The import answers 0 for success, the reverse of this function's own result. The kind is
    // written after that test, so a failed import leaves the earlier kind in place.
    if (RunExcelImport(TheAnchor->Folders.WorkFilePath(DefaultExcelFileName), catalogue, AnchorImportContext()) != 0)
        return 0;
    TheAnchor->InspectionKind = InspectionKinds::ExcelImport;
    return 1;
}

int32_t ImportXmlFile()
{
    CountedRef<AttributeTemplate> catalogue;
    if (RunXmlImport(TheAnchor->Folders.WorkFilePath(DefaultXmlFileName), catalogue, AnchorImportContext()) != 0)
        return 0;
    TheAnchor->InspectionKind = InspectionKinds::XmlImport;
    return 1;
}

int32_t ForwardToPreviewView(InspectionResult* root, int32_t flag)
{
    PreviewListView* view = ThePreviewListView();
    return view != nullptr ? view->ShowRoot(root, flag) : 0;
}

void ShowResultCopy(const InspectionResult& result, int32_t inspectionKind)
{
    // Both conditions are tested before the copy, so no tree is duplicated when no list could show
    // it.
    if (result.GetRoot() == nullptr || ThePreviewListView() == nullptr)
        return;
    TreeCopyIterator copier(result.GetRoot());
    copier.Run();
    OwnedTree root = copier.TakeCopy();
    if (!root)
        return;
    // Release hands the copied tree over to the new result. Kind 1 makes a file-system result; any
    // other value, 3 for example, takes the Outlook branch.
    OwnedPtr<InspectionResult> copy = inspectionKind == 1
        ? NewFileSystemInspectionResult(root.Release(), result.GetOrigin(), ResultSettingsOf(*TheAnchor))
        : NewOutlookInspectionResult(root.Release(), result.GetOrigin(), ResultSettingsOf(*TheAnchor));
    copy->ComputeStatistics();
    TheAnchor->InspectionKind = inspectionKind;
    FrontEndState& state = TheFrontEndState();
    // After the move the state keeps the result alive, which is why the list gets its pointer from
    // FirstHeldRoot and not from `copy`.
    state.FirstHeldRoot = std::move(copy);
    state.SecondHeldRoot = nullptr;
    state.ShowSecondRoot = false;
    ForwardToPreviewView(state.FirstHeldRoot.Get(), 0);
}
