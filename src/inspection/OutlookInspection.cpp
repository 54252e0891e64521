/*
 * Runs an inspection of Outlook mail by driving Outlook through COM automation, calling its
 * members by name. InspectOutlook sets the order: check the folders, start Outlook, choose a
 * folder, log on, ask the user, run, and hand over the catalogue. Whichever way a folder is
 * chosen, AdoptFolder makes it current and derives its names and paths. The destructor undoes
 * everything on each way out, so the steps can simply return early.
 */
#include "inspection/OutlookInspection.h"

#include "settings/ModelSettingsOf.h"
#include "model/attributes/InspectionKinds.h"

#include "inspection/DownloadNames.h"
#include "inspection/InspectionFilter.h"
#include "inspection/InspectionPrompts.h"
#include "inspection/InspectionTree.h"
#include "inspection/OutlookPrompts.h"
#include "model/mail/MailAutomation.h"
#include "model/access/PdfAutomationClose.h"
#include "model/access/PrivateWorkFolder.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassRegistry.h"
#include "platform/mail/store/MailProfile.h"
#include "settings/Anchor.h"
#include "settings/ComInitialization.h"
#include "shared/log/Exception.h"
#include "shared/base/FileUtilities.h"
#include "shared/boxes/InfoBox.h"
#include "shared/boxes/MemoBox.h"
#include "shared/boxes/MessageBoxes.h"
#include "shared/boxes/MsgInfo.h"

using namespace platform::com;

WindowHandle OutlookMessageOwner = nullptr;

namespace {

// These are Outlook's own values: the Inbox in GetDefaultFolder, and the namespace object in the
// Class property.
constexpr int32_t InboxFolder = 6;
constexpr int32_t NamespaceClass = 1;
constexpr std::string_view ScanReportCaption = "Quiddex Outlook Scan Exception Report";

std::string WithoutTrailingSeparator(std::string path)
{
    // Takes off one separator at most: "C:\Home\" becomes "C:\Home".
    if (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

// The wait window of a step that may take long; one that refuses its text stays blank.
std::unique_ptr<MsgInfo> WaitWindow(std::string_view text)
{
    auto wait = std::make_unique<MsgInfo>();
    try {
        wait->SetText(text);
    } catch (const Exception&) {
    }
    return wait;
}

} // namespace

OutlookInspection::OutlookInspection(const OutlookInspectionInputs& inputs)
    : inputs_(inputs), template_(NewInspectionTemplate()),
      kindSettings_(KindSettingsOf(inputs.Inspection, inputs.Folders, inputs.VerboseCom))
{
    // Paired with DeleteMailAutomation, which the destructor calls last, after its final mail
    // calls.
    CreateMailAutomation();
}

OutlookInspection::~OutlookInspection()
{
    const auto wait = WaitWindow("Quitting Outlook .... Please Wait");
    // Detaching needs the namespace and logging off needs the session, so both come before those
    // pointers are reset.
    DetachPstFile();
    MailCall(session_.Get(), u"Logoff");
    DropInspectionTemplate(template_); // a handed-over catalogue lives on in the result's objects
    progress_.reset();
    ClosePdfAutomationQuietly();
    // Reset by hand because members are destroyed only after this body, and COM interfaces must be
    // released before CoUninitialize.
    session_.Reset();
    namespace_.Reset();
    folder_.Reset();
    app_.Reset();
    if (comStarted_)
        CoUninitialize();
    DeleteMailAutomation();
}

void OutlookInspection::ShowOutlookBox(std::string_view text) const
{
    ShowMessageBox("Outlook", text, OutlookMessageOwner);
}

bool OutlookInspection::StartOutlook()
{
    InitializeComOrThrow(inputs_.VerboseCom);
    // A failure is noted but doesn't stop the start: a thread already in another apartment mode
    // gets one and can still use COM. Only a successful call, which includes S_FALSE, may be
    // balanced by CoUninitialize.
    comStarted_ = Succeeded(CoInitialize(nullptr));
    return ConnectOutlook();
}

bool OutlookInspection::ReopenProfile()
{
    // The same teardown as in the destructor, but COM and the catalogue stay. The added store must
    // go while the old namespace is still there, as its index means nothing in a new one.
    DetachPstFile();
    MailCall(session_.Get(), u"Logoff");
    session_.Reset();
    folder_.Reset();
    namespace_.Reset();
    app_.Reset();
    parentChain_.clear();
    if (!ConnectOutlook() || !SelectDefaultFolder())
        return false;
    LogonCdo();
    return true;
}

bool OutlookInspection::ConnectOutlook()
{
    CLSID clsid;
    if (Failed(CLSIDFromProgID("Outlook.Application", &clsid))) {
        MemoBox("Outlook Scanning", "Failed to locate Outlook Application", OutlookMessageOwner);
        return false;
    }
    // Outlook runs in a process of its own, hence the local server context.
    if (Failed(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, app_.PutVoid()))) {
        MemoBox("Outlook Scanning", "Failed to start Outlook Application", OutlookMessageOwner);
        return false;
    }
    if (AutomationWrapper* wrapper = GetMailAutomation())
        wrapper->SetReportTitle(OutlookAutomationTitle);
    namespace_ = MailObject(MailCall(app_.Get(), u"GetNamespace", {Variant("MAPI")}));
    return static_cast<bool>(namespace_);
}

void OutlookInspection::LogonCdo()
{
    if (!app_) {
        ShowOutlookBox("NULL m_pOutlookApp");
        return;
    }
    session_ = MailObject(MailCall(app_.Get(), u"CreateObject", {Variant("MAPI.Session")}));
    // The two false values are CDO's ShowDialog and NewSession: no logon dialog appears, and an
    // existing MAPI session is shared.
    MailCall(session_.Get(), u"Logon", {Variant(""), Variant(""), Variant(false), Variant(false)});
}

bool OutlookInspection::HasSecurityUpdate()
{
    const std::string version = MailText(MailCall(app_.Get(), u"Version")).value_or("");
    // atoi stops at the dot, so "9.0.0.4201" gives "9." and thus 9, while "10.0.0.2627" gives 10
    // and is accepted at once.
    const int major = version.size() >= 2 ? std::atoi(version.substr(0, 2).c_str()) : std::atoi(version.c_str());
    if (major >= 10)
        return true;
    // The last four characters are taken as the build: "9.0.0.4201" gives 4201 and passes,
    // "9.0.0.3821" gives 3821 and does not. A version text shorter than four characters counts as
    // build 0.
    const int build = version.size() >= 4 ? std::atoi(version.substr(version.size() - 4).c_str()) : 0;
    if (version.starts_with('8'))
        return build >= 7806;
    if (version.starts_with('9'))
        return build >= 4201;
    return false;
}

void OutlookInspection::AdoptFolder(ComPtr<IDispatch> folder)
{
    // The folder must not be null, since it is dereferenced below. The order matters too: the
    // display path joins the folder name and the parent chain, so both must be renewed first.
    folder_ = std::move(folder);
    defaultItemType_ = MailNumber(MailGet(folder_.Get(), u"DefaultItemType")).value_or(-1);
    folderName_ = CleanMailName(MailText(MailGet(folder_.Get(), u"Name")).value_or(""));
    // BuildParentPath puts names in front of what the chain holds, so the previous folder's chain
    // has to go first.
    parentChain_.clear();
    BuildParentPath(*folder_.Get());
    ComposeDisplayPath();
    if (inputs_.Mail.MailDownload)
        downloadRoot_ = inputs_.Folders.WorkFolder;
}

bool OutlookInspection::SelectDefaultFolder()
{
    ComPtr<IDispatch> inbox = MailObject(MailCall(namespace_.Get(), u"GetDefaultFolder", {Variant(InboxFolder)}));
    // Without an Inbox the current folder stays as it was.
    if (!inbox)
        return false;
    AdoptFolder(std::move(inbox));
    return true;
}

void OutlookInspection::ResetToDefaultFolder()
{
    folder_.Reset();
    ComPtr<IDispatch> folder;
    if (inputs_.Mail.OutlookFolderId)
        folder = MailObject(MailCall(namespace_.Get(), u"GetFolderFromID", {Variant(*inputs_.Mail.OutlookFolderId)}));
    // The Inbox steps in when no folder id is stored or the stored one no longer leads to a
    // folder.
    if (!folder)
        folder = MailObject(MailCall(namespace_.Get(), u"GetDefaultFolder", {Variant(InboxFolder)}));
    if (folder)
        AdoptFolder(std::move(folder));
}

void OutlookInspection::BuildParentPath(IDispatch& folder)
{
    // Climbs from the folder to the namespace, putting each parent's name in front. For "Offers"
    // in "Inbox" in "Mailbox" the chain grows from "Inbox" to "Mailbox.Inbox", and
    // ComposeDisplayPath makes "Mailbox.Inbox.Offers" of it. The folder's own name is not part of
    // the chain.
    ComPtr<IDispatch> at(&folder);
    for (int depth = 0; depth < 64; ++depth) { // a chain never runs deeper than its store
        ComPtr<IDispatch> parent = MailObject(MailGet(at.Get(), u"Parent"));
        if (!parent) {
            ShowOutlookBox("NULL pPstTempMapiFolder");
            return;
        }
        // The namespace is the parent of the top folders, not a folder itself, so the climb ends
        // before its name is added.
        if (MailNumber(MailGet(parent.Get(), u"Class")) == NamespaceClass)
            return;
        const std::string name = CleanMailName(MailText(MailGet(parent.Get(), u"Name")).value_or(""));
        if (!name.empty())
            parentChain_ = parentChain_.empty() ? name : name + "." + parentChain_;
        at = parent;
    }
}

void OutlookInspection::ComposeDisplayPath()
{
    displayPath_ = parentChain_.empty() ? folderName_ : parentChain_ + "." + folderName_;
}

bool OutlookInspection::PickFolder()
{
    while (true) {
        ComPtr<IDispatch> picked = MailObject(MailCall(namespace_.Get(), u"PickFolder"));
        // No folder means the user cancelled, which is the only way out without a choice.
        if (!picked)
            return false;
        // Type 0 is a mail folder. A type that can't be read becomes -1 and is refused like a
        // calendar or contacts folder, and the picker opens again.
        if (MailNumber(MailGet(picked.Get(), u"DefaultItemType")).value_or(-1) != 0) {
            MemoBox("Outlook Extraction", "Selected Folder is not a Mail Folder.. \r\nPlease Try Again",
                    OutlookMessageOwner);
            continue;
        }
        entryId_ = MailText(MailGet(picked.Get(), u"EntryID")).value_or("");
        AdoptFolder(std::move(picked));
        return true;
    }
}

int32_t OutlookInspection::GetStoreCount()
{
    ComPtr<IDispatch> folders = MailObject(MailGet(namespace_.Get(), u"Folders"));
    return MailNumber(MailGet(folders.Get(), u"Count")).value_or(0);
}

ComPtr<IDispatch> OutlookInspection::StoreFolder(int32_t index)
{
    ComPtr<IDispatch> folders = MailObject(MailGet(namespace_.Get(), u"Folders"));
    return MailObject(MailGet(folders.Get(), u"Item", {Variant(index)}));
}

bool OutlookInspection::AttachPstFile(const std::string& path)
{
    addedStoreIndex_ = 0;
    openAlready_ = false;
    // The number of stores before and after tells whether AddStore added one, as it can also
    // succeed for a file that is already open. With 2 before and 3 after, the new store is taken
    // to be number 3; with 2 both times nothing was added.
    const int32_t before = GetStoreCount();
    std::string failure;
    if (!MailCall(namespace_.Get(), u"AddStore", {Variant(path)})) {
        failure = "\r\n The file " + path
            + " \r\n is neither a personal folders (.pst) file nor an mbox file that can be read, \r\n or it is "
              "password protected. A password protected file\r\n cannot be inspected.";
    } else if (const int32_t after = GetStoreCount(); after == before) {
        failure = "\r\n The file " + path + " \r\n is already open in the mail profile";
        openAlready_ = true;
    } else {
        // Remembered so that DetachPstFile removes this store and leaves the profile's own alone.
        // A store that was open already keeps index 0 and is not removed.
        addedStoreIndex_ = after;
        AdoptFolder(StoreFolder(after));
        return true;
    }
    MemoBox(ScanReportCaption, failure);
    return false;
}

void OutlookInspection::DetachPstFile()
{
    // Outlook counts its stores from 1, so 0 can stand for none added.
    if (addedStoreIndex_ == 0)
        return;
    if (ComPtr<IDispatch> store = StoreFolder(addedStoreIndex_))
        MailCall(namespace_.Get(), u"RemoveStore", {Variant(store.Get())});
    // Cleared even when the store wasn't found, which makes a second call, such as the
    // destructor's after ReopenProfile, do nothing.
    addedStoreIndex_ = 0;
}

void OutlookInspection::Prepare()
{
    // Clears a stop request left from an earlier run, which would otherwise still stand when this
    // one starts.
    inputs_.HandOver.AbortRequested = false;
    inputs_.Inspection.SetVolumeLabel(std::nullopt);
    inputs_.HandOver.InspectionKind = InspectionKinds::Outlook;
    AskDigestWhenOn(inputs_.Inspection, OutlookMessageOwner);
}

AttributeTemplate* OutlookInspection::HandOverTemplate()
{
    // The pointer carries no reference of its own. Once the inspection is destroyed, the catalogue
    // lives only through the attribute objects of the result.
    handedOver_ = true;
    return template_;
}

bool CheckOutlookFolders(const FolderSettings& folders)
{
    // A missing home folder ends the inspection at once, while a missing work folder may be
    // created below.
    if (!PathExists(WithoutTrailingSeparator(folders.HomeFolder))) {
        ShowMessageBox("Outlook", "Home Folder Not Found.\nUnable to Continue Outlook Inspection", OutlookMessageOwner);
        return false;
    }
    if (PathExists(folders.WorkFolder))
        return true;
    const std::string question = "Work Folder '" + folders.WorkFolder
        + "' does not exist. Do you \nwant to create a new?. You may also set a new Work Folder\n from Settings a "
          "Folders.";
    // Any answer but 0 is a yes, and then the outcome of creating the folder decides.
    if (ShowConfirmDialog("Folder", question, OutlookMessageOwner, "Yes", "No") != 0)
        return CreateFolder(folders.WorkFolder);
    ShowMessageBox("Outlook", "Work Folder not found.\nUnable to Continue Outlook Inspection.", OutlookMessageOwner);
    return false;
}

AttributeTemplate* InspectOutlook(const OutlookInspectionInputs& inputs, WindowHandle owner)
{
    if (!CheckOutlookFolders(inputs.Folders))
        return nullptr;
    OutlookMessageOwner = owner;
    OutlookPrompts* prompts = TheOutlookPrompts();
    MailSettings& mail = inputs.Mail;
    if (mail.OutlookShowTip && prompts && !prompts->ShowStartupInformation(OutlookMessageOwner))
        return nullptr;
    // Must be set before StartOutlook connects to the profile.
    if (mail.MailProfileFolder)
        platform::mail::SetProfileFolder(*mail.MailProfileFolder);
    auto wait = WaitWindow("Loading Outlook .... Please Wait");
    // From here each return destroys the inspection and so detaches an added store, logs off and
    // releases Outlook.
    auto inspection = std::make_unique<OutlookInspection>(inputs);
    const bool started = inspection->StartOutlook();
    wait.reset();
    if (!started || !inspection->SelectDefaultFolder())
        return nullptr;
    inspection->LogonCdo();
    // The folder chosen while browsing replaces the Inbox selected above; without prompts the
    // Inbox is inspected.
    if (prompts && !prompts->Browse(*inspection, OutlookMessageOwner))
        return nullptr;
    if (inspection->HasSecurityUpdate()) {
        mail.OutlookSecurityFlag = false;
        if (mail.OutlookShowInfo && prompts && !prompts->ShowSecurityInformation(OutlookMessageOwner))
            return nullptr;
    } else {
        mail.OutlookSecurityFlag = true;
    }
    inspection->Prepare();
    // The filter question reads this flag to name the right filter, so it is on before the
    // question and stays on through the run.
    inputs.PreFilter.PreInspectionMode = true;
    try {
        PromptHeldFilter(InspectionFilterRole::Pre, inputs.Folders.PreFilterFilePath, OutlookMessageOwner);
        inspection->Run();
        inputs.PreFilter.PreInspectionMode = false;
    } catch (const Exception&) {
        inspection->HandleAbort();
        return nullptr;
    }
    // Asked once the mode is off, so the question names the post-inspection filter.
    PromptHeldFilter(InspectionFilterRole::Post, inputs.Folders.FilterFilePath, OutlookMessageOwner);
    // The pointer is taken before the inspection is destroyed on return, which then drops its own
    // reference.
    return inspection->HandOverTemplate();
}
