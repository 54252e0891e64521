/*
 * Starts the program, carries out the menu commands and takes everything down again. InitInstance
 * installs the prompt objects as program-wide hooks, then sets up the object services, the Anchor
 * and the main frame, whose menu commands are lambdas that lead back into this object. Commands
 * that make a new result, such as an inspection or a filter run, open a document window on it only
 * after they report success. The exports instead take a view of the active window through
 * ActiveExportDocument and stop quietly when there is none. ExitInstance removes the frame before
 * the Anchor, and the box interface last, because the earlier steps may still use them.
 */
#include "app/shell/CQuiddexApp.h"

#include "app/dialogs/about/CAboutDlg.h"
#include "app/facade/QdxAPIImpl.h"
#include "app/frontend/PreviewServices.h"
#include "app/dialogs/settings/CAttributePropertySheet.h"
#include "app/shell/CChildFrame.h"
#include "app/views/CQuiddexView.h"
#include "app/shell/CMainFrame.h"
#include "app/documents/AppServices.h"
#include "app/documents/CQuiddexDoc.h"
#include "app/commands/DerivedResult.h"
#include "app/commands/GroupAndReFolder.h"
#include "app/commands/ImposeCommand.h"
#include "app/commands/InspectFolder.h"
#include "app/views/NodeIcons.h"
#include "app/shell/OpenFailureBoxes.h"
#include "app/dialogs/mail/OutlookDialogs.h"
#include "app/dialogs/inspection/QtInspectionPrompts.h"
#include "app/dialogs/mail/QtOutlookPrompts.h"
#include "app/dialogs/settings/QtSettingsDialogs.h"
#include "app/commands/SettingsCommands.h"
#include "settings/SettingsDialogs.h"
#include "app/commands/ImportCommand.h"
#include "app/commands/InspectOutlook.h"
#include "inspection/OutlookPrompts.h"
#include "app/boxes/QtUserInterface.h"
#include "app/shell/StartupReports.h"
#include "export/access/AccessDataExporter.h"
#include "export/excel/RunExcelExport.h"
#include "export/word/WordExport.h"
#include "export/xml/XmlDataExporter.h"
#include "export/frame/dialogs/QtExportOptionsAsker.h"
#include "export/folderview/dialogs/QtFolderStructurePrompts.h"
#include "export/folderview/CreateFolderStructure.h"
#include "export/folderview/PublishFolderStructure.h"
#include "export/frame/ExportCommandFrame.h"
#include "model/results/InspectionResult.h"
#include "operations/filter/FilterCommand.h"
#include "operations/filter/dialogs/CFilterDialog.h"
#include "operations/filter/dialogs/CSearchDialog.h"
#include "operations/filter/dialogs/QtFilterFileChooser.h"
#include "platform/office/excel/ExcelAutomation.h"
#include "platform/office/word/WordAutomation.h"
#include "app/shell/MemoryGiveBack.h"
#include "settings/Anchor.h"
#include "settings/ComInitialization.h"
#include "shared/log/Exception.h"
#include "shared/base/FileUtilities.h"
#include "shared/automation/InitializeCom.h"
#include "shared/boxes/UserInterface.h"

#include <QPainter>
#include <QPointer>
#include <QPixmap>
#include <QSplashScreen>

namespace {

// An export's copies and buffers are freed when it ends: they go back to the system then, not
// at the next window's close.
template <typename Command>
void RunThenGiveBack(Command command)
{
    // The exporter and the export document are locals of the handler called here, so they are
    // already destroyed when the memory is given back.
    command();
    GiveBackFreedProgramMemory();
}

// Set by the constructor and cleared by the destructor, so TheApp() returns null outside that
// time.
CQuiddexApp* theApp = nullptr;
// The hooks get plain addresses of these objects and own nothing. Static storage keeps the
// addresses valid until ExitInstance takes the hooks out.
QtInspectionPrompts inspectionPrompts;
QtOutlookPrompts outlookPrompts;
QtExportOptionsAsker exportOptionsAsker;
QtFolderStructurePrompts folderStructurePrompts;
QtFilterFileChooser filterFileChooser;
QtSettingsDialogs settingsDialogs;

constexpr const char* OleInitFailed =
    "OLE initialization failed.  Make sure that the OLE libraries are the correct version.";

// Draws the splash in code, so no image file is needed. A QPixmap requires the QApplication to
// exist already.
QPixmap SplashPicture()
{
    QPixmap picture(420, 200);
    picture.fill(QColor(32, 64, 112));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Quiddex"));
    return picture;
}

// The splash stays up while the start runs and goes once the main frame is shown (or a box comes
// first): the start does not wait for it, so the window is there as soon as it is ready.
std::unique_ptr<QSplashScreen> ShowSplash()
{
    auto splash = std::make_unique<QSplashScreen>(SplashPicture());
    splash->show();
    // The start does not return to an event loop before the frame is up. Painting at once and
    // handling the waiting events here is what gets the splash onto the screen meanwhile.
    splash->repaint();
    QApplication::processEvents();
    return splash;
}

} // namespace

QuiddexApplication::QuiddexApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// Exceptions must not travel through Qt's event loop, so they are stopped here, around each
// delivered event. A modal dialog's own loop delivers through here too: an exception that is not
// fatal, thrown in a dialog's handler, ends that handler while the dialog and the command that
// opened it go on.
bool QuiddexApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& exception) {
        if (exception.Severity() == ExceptionSeverity::Fatal)
            TerminateHandler();
        // False tells Qt that the event was not handled; the loop then carries on with the next
        // one.
        return false;
    } catch (...) {
        TerminateHandler();
    }
}

CQuiddexApp* TheApp()
{
    return theApp;
}

CQuiddexApp::CQuiddexApp(AnchorMaker makeAnchor) : makeAnchor_(std::move(makeAnchor))
{
    theApp = this;
}

// Covers a start that failed halfway as well as an ExitInstance that was already called. In the
// second case the owned pointers are null and the flag is down, but DestroyPreviewWindow and
// DestroyAnchor are called once more and have to accept that.
CQuiddexApp::~CQuiddexApp()
{
    ExitInstance();
    // An application object made later has put itself in theApp, and its entry must stay.
    if (theApp == this)
        theApp = nullptr;
}

// On false the steps already done stay in place until ExitInstance undoes them. The splash is a
// local, so it disappears on every return path.
bool CQuiddexApp::InitInstance(bool showSplash)
{
    const std::unique_ptr<QSplashScreen> splash = showSplash ? ShowSplash() : nullptr;
    // Every box and both report hooks go through the Qt interface from here on.
    ui_ = std::make_unique<QtUserInterface>();
    ui_->SetSplash(splash.get());
    SetUserInterface(ui_.get());
    SetInspectionPrompts(&inspectionPrompts);
    // The asker gets the address of the same Word options that OnExportWord passes to the export,
    // so the dialog and the export work on one state.
    exportOptionsAsker.SetWordOptions(&ExportOptions.Word);
    SetOutlookPrompts(&outlookPrompts);
    platform::mail::ReplaceFolderPicker(&PickMailFolder);
    SetExportOptionsAsker(&exportOptionsAsker);
    SetFolderStructurePrompts(&folderStructurePrompts);
    openFailures_ = std::make_unique<OpenFailureBoxes>();
    SetFilterFileChooser(&filterFileChooser);
    SetSettingsDialogs(&settingsDialogs);
    InstallReFolderPrompts(true);
    if (!InitializeObjectServices())
        return false;
    UseInstalledIconTheme();
    PrintWelcomeBanner();
    PrintStartTime();
    // Zero means success. Everything below relies on the Anchor, beginning with the owner window
    // set on it.
    if (BootstrapAnchor(nullptr, 1, makeAnchor_) != 0)
        return false;
    filters_ = std::make_unique<InspectionFilters>();
    facade_ = std::make_unique<QdxAPIImpl>();
    FrameCommands commands;
    commands.InspectFolder = [this] { OnInspectFolder(); };
    commands.ExportWord = [this] { RunThenGiveBack([this] { OnExportWord(); }); };
    commands.ExportExcel = [this] { RunThenGiveBack([this] { OnExportExcel(); }); };
    commands.InspectOutlook = [this] { OnInspectOutlook(); };
    commands.About = [this] { OnAppAbout(); };
    commands.Search = [this] { OnSearch(); };
    commands.Filter = [this] { OnFilter(); };
    commands.Group = [this] { OnGroup(); };
    commands.ReFolder = [this] { OnReFolder(); };
    commands.Help = [this] { OnHelp(); };
    commands.ExportXml = [this] { RunThenGiveBack([this] { OnExportXml(); }); };
    commands.ExportAccess = [this] { RunThenGiveBack([this] { OnExportAccess(); }); };
    commands.Attributes = [this] { OnAttributes(); };
    commands.PublishFolderStructure = [this] { OnPublishFolderStructure(); };
    commands.CreateFolderStructure = [] { RunThenGiveBack([] { RunCreateFolderStructure(TheExportSettings()); }); };
    commands.Import = [this] {
        if (ImportCommand() == 0)
            OpenNewDocument();
    };
    commands.Impose = [this] { OnImpose(); };
    commands.InspectionPreview = [this] { OnInspectionPreview(); };
    commands.FolderOptions = [] { FolderOptionsCommand(); };
    // The frame does not exist yet when this lambda is made, so the lambda holds this and reads
    // frame_ when the command runs. Capturing the pointer itself would capture null.
    commands.ExportSettings = [this] { ExportSettingsCommand(frame_.get()); };
    commands.ImportSettings = [this] { ImportSettingsCommand(frame_.get()); };
    commands.FolderStructureOptions = [this] { FolderStructureOptionsCommand(frame_.get()); };
    commands.VolumeLabel = [this] { VolumeLabelCommand(frame_.get()); };
    frame_ = std::make_unique<CMainFrame>(std::move(commands));
    ui_->SetMainWindow(frame_.get());
    // The handle can be taken only once the frame is made, and the setup file report below needs
    // it as its owner.
    TheAnchor->OwnerWindow = ToHandle(frame_.get());
    frame_->show();
    if (splash)
        splash->finish(frame_.get());
    ShowSetupFileReport(TheAnchor->OwnerWindow);
    return true;
}

// Must run after the box interface is installed, because a failure is told through it. The first
// pair of parentheses fetches the initialiser, the second runs it. Only negative codes fail:
// S_FALSE, which is 1 and means that the thread was initialised before, counts as success.
bool CQuiddexApp::InitializeObjectServices()
{
    // The same initialisation as the Anchor's for later automation use, so that this thread's
    // apartment is set up once for the whole run.
    if (CurrentComInitializer()() < 0) {
        TheUserInterface().ShowBox("Quiddex", OleInitFailed, nullptr, BoxButtons::Ok, BoxIcon::Warning);
        return false;
    }
    // Raised only after success, so that ExitInstance makes exactly one matching uninitialise
    // call, and none after a failed start.
    comInitialized_ = true;
    wordRegistration_ = platform::office::word::RegisterWordApplicationClass();
    excelRegistration_ = platform::excel::RegisterExcelApplicationClass();
    return true;
}

void CQuiddexApp::ExitInstance()
{
    // The front-end window goes first: its destruction still needs the Anchor.
    DestroyPreviewWindow();
    frame_.reset();
    facade_.reset();
    filters_.reset();
    // The box interface is still installed here, so a box raised while the setup file is written
    // can still be shown.
    DestroyAnchor();
    if (comInitialized_) {
        UninitializeComForThread();
        comInitialized_ = false;
    }
    // InitInstance makes ui_ before it sets the first hook, so a null ui_ means there are no hooks
    // to take out.
    if (ui_) {
        openFailures_.reset();
        SetInspectionPrompts(nullptr);
        SetOutlookPrompts(nullptr);
        platform::mail::ReplaceFolderPicker({});
        SetExportOptionsAsker(nullptr);
        SetFolderStructurePrompts(nullptr);
        SetFilterFileChooser(nullptr);
        SetSettingsDialogs(nullptr);
        InstallReFolderPrompts(false);
        // The hook is cleared before the object behind it is destroyed; the other order would
        // leave a dangling pointer for a moment.
        SetUserInterface(nullptr);
        ui_.reset();
    }
}

// The document is made without arguments and works on the pending result, so callers must have
// prepared one first. Without a main frame nothing happens.
void CQuiddexApp::OpenNewDocument()
{
    if (frame_)
        frame_->OpenDocumentWindow(std::make_unique<CQuiddexDoc>());
}

void CQuiddexApp::OnExportWord()
{
    const std::optional<ExportDocument> document = ActiveExportDocument();
    if (!document)
        return; // the command is on the document menu only
    WordExport exporter;
    RunWordExport(*document, ExportOptions.Word, exporter);
}

void CQuiddexApp::OnExportExcel()
{
    const std::optional<ExportDocument> document = ActiveExportDocument();
    if (!document)
        return;
    RunExcelExport(*document, ExportOptions.Excel, TheExportSettings(), KeptPostInspectionFilter());
}

void CQuiddexApp::OnInspectFolder()
{
    if (InspectFolder() == 0)
        OpenNewDocument();
}

void CQuiddexApp::OnSearch()
{
    CQuiddexDoc* document = GetActiveDocument();
    if (document == nullptr)
        return;
    // A document without a result gives a null root, and the search is still run with it.
    TreeNode* root = document->GetResult() != nullptr ? document->GetResult()->GetRoot() : nullptr;
    const KindSettings folders{.InspectionId = TheAnchor->Inspection.InspectionId};
    OwnedTree found = RunSearch(root, document->Template.Get(), folders, GetActiveView(), EditSearch);
    // True means that the found tree has become the pending result. Otherwise no window opens and
    // the active document stays in front.
    if (PrepareDerivedResult(*document, std::move(found), ResultOrigin::Search))
        OpenNewDocument();
}

void CQuiddexApp::OnFilter()
{
    CQuiddexDoc* document = GetActiveDocument();
    if (document == nullptr)
        return;
    TreeNode* root = document->GetResult() != nullptr ? document->GetResult()->GetRoot() : nullptr;
    // The filter is passed by address from the document, so whatever the run changes in it stays
    // with that document for the next call.
    OwnedTree filtered = RunDocumentFilter(root, document->Template.Get(), &document->DocumentFilter, GetActiveView(),
                                           EditDocumentFilter);
    if (PrepareDerivedResult(*document, std::move(filtered), ResultOrigin::Filter))
        OpenNewDocument();
}

void CQuiddexApp::OnGroup()
{
    if (GroupDocument(GetActiveDocument(), GetActiveView()))
        OpenNewDocument();
}

void CQuiddexApp::OnReFolder()
{
    // Unlike grouping, this opens no further window.
    ReFolderDocument(GetActiveDocument(), GetActiveView());
}

void CQuiddexApp::OnInspectOutlook()
{
    if (InspectOutlookCommand() == 0)
        OpenNewDocument();
}

void CQuiddexApp::OnAppAbout()
{
    CAboutDlg dialog(frame_.get());
    dialog.DoModal();
}

void CQuiddexApp::OnExportXml()
{
    const std::optional<ExportDocument> document = ActiveExportDocument();
    if (!document)
        return;
    XmlDataExporter exporter;
    RunXmlExport(*document, ExportOptions.Xml, exporter);
}

void CQuiddexApp::OnPublishFolderStructure()
{
    const std::optional<ExportDocument> document = ActiveExportDocument();
    if (!document)
        return; // the command is on the document menu only
    PublishFolderStructure(&*document, TheExportSettings());
}

void CQuiddexApp::OnExportAccess()
{
    const std::optional<ExportDocument> document = ActiveExportDocument();
    if (!document)
        return;
    AccessDataExporter exporter;
    RunAccessExport(*document, ExportOptions.Access, exporter);
}

void CQuiddexApp::OnInspectionPreview()
{
    // The front end starts with what the window it was asked from shows.
    const std::optional<ExportDocument> document = ActiveExportDocument();
    // Taken before the front end's window is created, since that window may change which one is
    // active. The pointer is borrowed from the document and is last used before the message loop
    // starts, so closing the document during the loop does not matter.
    const InspectionResult* shown = document ? document->Result : nullptr;
    const int32_t shownKind = document ? document->InspectionKind : 0;
    if (facade_->CreateMainWindow() != 0)
        return;
    if (shown != nullptr)
        ShowResultCopy(*shown, shownKind);
    facade_->ShowMainWindow();
    facade_->RunMessageLoop();
}

void CQuiddexApp::OnImpose()
{
    RunDocumentImpose(GetActiveDocument());
}

// Empty means only that no document window is active. A window whose document has no result still
// gives a value, with a null Result, which users of it must check. The template and result
// pointers are borrowed and hold only while the document does.
std::optional<ExportDocument> CQuiddexApp::ActiveExportDocument() const
{
    CChildFrame* child = frame_ ? frame_->ActiveChild() : nullptr;
    if (child == nullptr)
        return std::nullopt;
    CQuiddexDoc& doc = child->GetDocument();
    return ExportDocument{doc.InspectionKind, doc.Template.Get(), doc.GetResult(), ToHandle(child)};
}

void CQuiddexApp::OnHelp()
{
    if (TheAnchor != nullptr)
        OpenWithShell(TheAnchor->Folders.HelpPath);
}

void CQuiddexApp::OnAttributes()
{
    CChildFrame* child = frame_ ? frame_->ActiveChild() : nullptr;
    // The sheet works on what was found here; nothing looks for the active window again while it runs.
    const QPointer<CQuiddexView> list = child != nullptr ? child->GetListView() : nullptr;
    if (list == nullptr)
        return;
    // This counted reference keeps the catalogue alive while the sheet edits it, even if the
    // document goes away meanwhile.
    const CountedRef<AttributeTemplate> catalogue = list->GetDocument().Template;
    if (!catalogue)
        return;
    CAttributePropertySheet sheet(QStringLiteral("Attribute Selection"), nullptr, 0, *catalogue);
    sheet.DoModal();
    // The view may have been destroyed while the sheet ran; the QPointer has then turned null and
    // there are no columns to rebuild.
    if (list != nullptr)
        list->BuildColumns();
}
