// The walk of the Outlook inspection: the chosen folder, its subfolders, their mails and the
// mails' attachments, into a result tree.
#include "inspection/OutlookInspection.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>

#include "inspection/DownloadNames.h"
#include "inspection/FileAttributeKind.h"
#include "inspection/InspectionFilter.h"
#include "inspection/InspectionTree.h"
#include "settings/ModelSettingsOf.h"
#include "model/attributes/AttributeTable.h"
#include "model/exportfields/ExportMaster.h"
#include "model/objects/FileAttributesFactory.h"
#include "model/kinds/FileKind.h"
#include "model/attributes/InspectionKinds.h"
#include "model/results/InspectionResult.h"
#include "model/mail/MailAutomation.h"
#include "model/access/PdfAutomationClose.h"
#include "model/access/PrivateWorkFolder.h"
#include "model/tree/TreeNode.h"
#include "platform/com/VariantDate.h"
#include "shared/log/Exception.h"
#include "shared/boxes/InfoBox.h"
#include "shared/boxes/MemoBox.h"
#include "shared/boxes/MessageBoxes.h"
#include "shared/base/TimingRun.h"

using namespace platform::com;

namespace {

// A mail inspection starts (and an aborted one ends) with no custom field and none chosen for
// export, and with the text widths measured afresh.
void ResetExportFields(ExportMaster* master)
{
    if (!master)
        return;
    master->DeleteCustomFields();
    for (auto& field : master->Fields)
        if (field->Category == AttributeCategory::Custom)
            field->Flags &= ~ExportFieldFlag::Chosen;
    master->ResetTextWidths();
}

constexpr std::string_view AbortText =
    "Current inspection has been aborted. \r\nAll data inspected so far will be lost.";
constexpr int32_t MailClass = 43;
constexpr int32_t EmbeddedItem = 5;
// Mails embedded in mails are walked this deep; deeper ones stay attachment files.
constexpr int MaxMailDepth = 8;

const char* ModeName(int32_t traversalMode)
{
    return traversalMode == 1 ? "Simple" : "Recursive";
}

OwnedPtr<FATFile> MailAttributes(AttributeTemplate* catalogue, const KindSettings& settings, int32_t kind,
                                 std::string_view name, std::string_view location, IDispatch* item = nullptr,
                                 IDispatch* session = nullptr)
{
    FileAttributesParams params;
    params.Settings = &settings;
    params.Template = catalogue;
    params.Kind = kind;
    params.ItemName = name;
    params.ItemLocation = location;
    params.MailItem = item;
    params.MailSession = session;
    return CreateFileAttributes(params);
}

TreeNode* AddUnder(TreeNode& parent, int32_t nodeKind, OwnedPtr<FATFile> attributes)
{
    OwnedPtr<TreeNode> node = CreateTreeNode(nodeKind, std::move(attributes));
    if (!node)
        return nullptr;
    TreeNode* added = node.Release();
    parent.AddChild(added);
    return added;
}

// "%04d.%02d.%02d %02d-%02d-%02d" of a sent date before the year 4501, else empty.
std::string SentTimeText(const std::optional<Variant>& sent)
{
    DateParts p;
    if (!sent || sent->vt != VT_DATE || !VariantTimeToDateParts(sent->date, p) || p.year >= 4501)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d %02d-%02d-%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return text;
}

std::string SubjectOf(IDispatch& item)
{
    std::string subject = MailText(MailGet(&item, u"Subject")).value_or("");
    if (subject.empty())
        subject = "No Subject";
    for (char& c : subject)
        if (c == '\t')
            c = ' ';
    return subject;
}

} // namespace

void OutlookInspection::Run()
{
    // The download log lies in Work, with the downloads, not in whatever folder is current.
    if (inputs_.Mail.MailDownload) {
        downloadRoot_ = inputs_.Folders.WorkFolder;
        errorLog_.reset(std::fopen((inputs_.Folders.WorkFolder + "OutlookDownloadErrorLog.txt").c_str(), "w+e"));
    }
    scratch_ = std::make_unique<PrivateWorkFolder>(inputs_.Folders.WorkFolder);
    // The run is timed and its settings reported.
    TimingRun timing(inputs_.Folders.HomeFolder);
    OwnedTree root;
    {
        FuncTimer all("ALL");
        ReportMessage("");
        ReportMessage("Outlook Inspection:\n");
        ReportMessage("Folder: " + inputs_.Mail.OutlookFolderPath.value_or(""));
        ReportMessage(std::string("Mode: ") + ModeName(inputs_.Mail.OutlookTraversalMode));
        ReportMessage(std::string("Attachment Mode: ") + (inputs_.Mail.AttachmentScan ? "Recursive" : "Simple"));
        if (inputs_.Mail.MailDownload)
            ReportMessage("Download Folder: " + inputs_.Folders.WorkFolder);
        // A fresh run: no stop pending, the export fields of the last one cleared.
        inputs_.HandOver.AbortRequested = false;
        ResetExportFields(inputs_.ExportFields);
        // The progress box with its Stop button.
        progress_ = std::make_unique<InfoBox>("Outlook Inspection in Progress", "Stop Inspection");
        progress_->Update("Inspecting PST Folder:", std::nullopt);
        // The node of the chosen folder, the root of the result.
        OwnedPtr<TreeNode> node =
            CreateTreeNode(NodeKind::Folder,
                           MailAttributes(template_, kindSettings_, FileKind::MailFolder, folderName_, displayPath_));
        if (!node)
            throw Exception("Failed to create the inspected folder's node", ExceptionSeverity::Fatal, "Outlook",
                            __LINE__);
        root = OwnedTree(node.Release());
        // Its download folder.
        if (inputs_.Mail.MailDownload) {
            SetDownloadFolder(displayPath_, false);
            downloadAllowed_ = CreateDownloadFolder();
        }
        // The walk.
        InspectMailFolder(*root.Get(), *folder_.Get(), true, displayPath_);
    }
    // The result handed over; its parameters read the timing summary.
    StopTiming(TimingSummaryPath(inputs_.Folders.HomeFolder));
    OwnedPtr<InspectionResult> result = NewOutlookInspectionResult(
        root.Release(), ResultOrigin::Inspection, ResultSettingsOf(inputs_.Folders, inputs_.Inspection, inputs_.Mail));
    result->ComputeStatistics();
    HandOverResult(std::move(result), inputs_.HandOver);
    // The run counted and its summary shown.
    ++inputs_.Inspection.InspectionId;
    const std::string summary = FormatSummary();
    progress_.reset();
    scratch_.reset();
    ShowMessageBox("Outlook Inspection", summary, OutlookMessageOwner);
    errorLog_.reset();
}

bool OutlookInspection::InspectMailFolder(TreeNode& parent, IDispatch& folder, bool chosen, const std::string& path)
{
    // Only mail folders are walked, and only those with a name.
    if (MailNumber(MailGet(&folder, u"DefaultItemType")).value_or(-1) != 0)
        return true;
    const std::string name = CleanMailName(MailText(MailGet(&folder, u"Name")).value_or(""));
    if (name.empty())
        return false;
    const bool allowedOnEntry = downloadAllowed_;
    // A subfolder gets a node and a download folder; the chosen folder is the parent itself.
    TreeNode* node = &parent;
    std::string folderPath = path;
    if (!chosen) {
        folderPath = path + "/" + name;
        node = AddUnder(parent, NodeKind::Folder,
                        MailAttributes(template_, kindSettings_, FileKind::MailFolder, name, folderPath));
        if (!node)
            return false;
        if (!KeptByPreInspectionFilter(node, true))
            return true;
        ++subfolderCount_;
        if (inputs_.Mail.MailDownload) {
            SetDownloadFolder(folderPath, false);
            if (downloadAllowed_)
                downloadAllowed_ = CreateDownloadFolder();
        }
    }
    // The folder's mails.
    const ComPtr<IDispatch> items = MailObject(MailGet(&folder, u"Items"));
    if (!items)
        ShowOutlookBox("NULL m_pMailItems DownloadMail");
    const int32_t count = MailNumber(MailGet(items.Get(), u"Count")).value_or(0);
    for (int32_t i = 1; i <= count; ++i) {
        int32_t attachments = 0;
        InspectItem(*node, *items.Get(), i, attachments, folderPath);
    }
    // Its subfolders, in a recursive walk.
    InspectSubfolders(*node, folder, folderPath);
    downloadAllowed_ = allowedOnEntry;
    return true;
}

void OutlookInspection::InspectItem(TreeNode& parent, IDispatch& items, int32_t index, int32_t& attachments,
                                    const std::string& path)
{
    // A mail that cannot be read is skipped: the store said why, the walk goes on.
    const ComPtr<IDispatch> item = MailObject(MailGet(&items, u"Item", {Variant(index)}));
    if (item && MailNumber(MailGet(item.Get(), u"Class")) == MailClass)
        ExtractMailHeaders(parent, *item.Get(), attachments, path, 0);
}

void OutlookInspection::InspectSubfolders(TreeNode& parent, IDispatch& folder, const std::string& path)
{
    const ComPtr<IDispatch> folders = MailObject(MailGet(&folder, u"Folders"));
    if (!folders || inputs_.Mail.OutlookTraversalMode != 2)
        return;
    const int32_t count = MailNumber(MailGet(folders.Get(), u"Count")).value_or(0);
    for (int32_t i = 1; i <= count && !inputs_.HandOver.AbortRequested; ++i) {
        const ComPtr<IDispatch> sub = MailObject(MailGet(folders.Get(), u"Item", {Variant(i)}));
        if (sub && MailNumber(MailGet(sub.Get(), u"DefaultItemType")) == 0)
            InspectMailFolder(parent, *sub.Get(), false, path);
    }
}

void OutlookInspection::ExtractMailHeaders(TreeNode& parent, IDispatch& item, int32_t& attachments,
                                           const std::string& path, int depth)
{
    // The mail's name in the tree: its subject and when it was sent.
    const std::string subject = SubjectOf(item);
    const std::string sent = SentTimeText(MailGet(&item, u"SentOn"));
    const std::string mailName = subject + "#" + sent;
    UpdateProgress(path, subject);
    // Its attachments.
    const ComPtr<IDispatch> list = MailObject(MailGet(&item, u"Attachments"));
    if (!list)
        ShowOutlookBox("NULL pMailAttachments ExtractMailHeaders");
    const int32_t count = MailNumber(MailGet(list.Get(), u"Count")).value_or(0);
    const std::string mailPath = path + "/" + mailName;
    // Its download folder, named after the subject's first characters.
    const std::string downloadName =
        FirstCharactersOf(subject, static_cast<size_t>(std::max(0, inputs_.Mail.MailDisplayLength)));
    // One name: its "/" is replaced as the other characters a name may not hold are.
    const std::string folderName = CleanMailName(downloadName);
    const bool allowedOnEntry = downloadAllowed_;
    if (inputs_.Mail.MailDownload) {
        SetDownloadFolder(path + "/" + folderName + "#" + sent, false);
        if (downloadAllowed_)
            downloadAllowed_ = CreateDownloadFolder();
    }
    const std::string mailFolder = downloadFolder_;
    // The mail's node, which the pre-inspection filter may refuse, with its attributes beneath.
    OwnedPtr<FATFile> attributes =
        MailAttributes(template_, kindSettings_, FileKind::Mail, subject, mailPath, &item, session_.Get());
    if (!attributes || !PassesPreInspectionFilter(*attributes, false))
        return;
    attachments += count;
    OwnedPtr<FATFile> shown = attributes->Clone();
    if (shown->Has(FILE_TYPE))
        shown->SetPropertyFromText(FILE_TYPE, "MFL");
    TreeNode* mailNode = AddUnder(parent, NodeKind::Mail, std::move(shown));
    if (!mailNode)
        return;
    ++mailCount_;
    AddUnder(*mailNode, NodeKind::Leaf, std::move(attributes));
    // The mail itself downloaded.
    if (inputs_.Mail.MailDownload && downloadAllowed_)
        SaveMail(item, SafeFileName(folderName));
    // Each attachment, inspected from its own download folder.
    for (int32_t i = 1; i <= count; ++i) {
        InspectAttachment(*mailNode, *list.Get(), i, mailPath, depth);
        SetDownloadFolder(mailFolder, true);
    }
    downloadAllowed_ = allowedOnEntry;
}

void OutlookInspection::InspectAttachment(TreeNode& mailNode, IDispatch& attachments, int32_t index,
                                          const std::string& mailPath, int depth)
{
    // Each temporary copy gets a folder of its own, so that it keeps its name.
    const ComPtr<IDispatch> attachment = MailObject(MailGet(&attachments, u"Item", {Variant(index)}));
    const int32_t type = MailNumber(MailCall(attachment.Get(), u"Type")).value_or(0);
    const std::string name = SafeFileName(MailText(MailGet(attachment.Get(), u"FileName")).value_or(""));
    if (!attachment || !scratch_ || scratch_->Path().empty())
        return;
    const std::string copyFolder = scratch_->Path() + std::to_string(++copyCount_);
    std::error_code ec;
    std::filesystem::create_directory(copyFolder, ec);
    const std::string saved = copyFolder + "/" + name;
    struct Cleanup {
        std::string folder;
        ~Cleanup()
        {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } cleanup{copyFolder};
    if (ec || !MailCall(attachment.Get(), u"SaveAsFile", {Variant(saved)}))
        return; // an attachment that cannot be saved is skipped
    const std::optional<platform::fs::FindRecord> record = platform::fs::FindEntry(saved);
    if (!record)
        return;
    // An embedded mail is walked as a mail when attachments are scanned recursively.
    if (type == EmbeddedItem && inputs_.Mail.AttachmentScan && depth < MaxMailDepth
        && InspectEmbeddedMail(mailNode, saved, mailPath, depth))
        return;
    // Any other attachment, an embedded item of another class too, is a file node.
    ++otherAttachmentCount_;
    const int32_t kind = CreatableFileAttributeKind(ChooseFileAttributeKind(saved, inputs_.Inspection.ExecutionMode));
    if (TreeNode* leaf =
            KeptByPreInspectionFilter(AddFileNode(mailNode, template_, kindSettings_, kind, saved, *record), false))
        leaf->GetAttributes()->SetPropertyFromText(FILE_LOCATION, mailPath);
    else
        --otherAttachmentCount_;
    // The copy becomes the download.
    if (inputs_.Mail.MailDownload && downloadAllowed_)
        MoveWithoutReplacing(saved, downloadFolder_, name);
}

bool OutlookInspection::InspectEmbeddedMail(TreeNode& mailNode, const std::string& saved, const std::string& mailPath,
                                            int depth)
{
    const ComPtr<IDispatch> item = MailObject(MailCall(app_.Get(), u"CreateItemFromTemplate", {Variant(saved)}));
    if (!item)
        return false;
    MailCall(item.Get(), u"Save");
    const bool mail = MailNumber(MailGet(item.Get(), u"Class")) == MailClass;
    if (mail) {
        ++mailAttachmentCount_;
        int32_t nested = 0;
        ExtractMailHeaders(mailNode, *item.Get(), nested, mailPath, depth + 1);
    }
    // The temporary item goes again, in the store as well should it have landed in one.
    const std::optional<std::string> id = MailText(MailGet(item.Get(), u"EntryID"));
    MailCall(item.Get(), u"Delete");
    if (id && !id->empty())
        MailCall(MailObject(MailCall(namespace_.Get(), u"GetItemFromID", {Variant(*id)})).Get(), u"Delete");
    return mail;
}

void OutlookInspection::UpdateProgress(const std::string& path, const std::string& subject)
{
    if (!progress_ || progress_->Update("Inspecting PST Folder: " + path, "Mail: " + subject) != InfoBox::StopPressed)
        return;
    ReportMessage("");
    ReportMessage(AbortText);
    inputs_.HandOver.AbortRequested = false;
    inputs_.HandOver.InspectionKind = InspectionKinds::None;
    throw Exception("Terminated at user request", ExceptionSeverity::Cancel, "Outlook", __LINE__);
}

std::string OutlookInspection::FormatSummary() const
{
    std::string text = "\tInspection Summary\r\nFolder Inspected - [ " + displayPath_ + " ] \r\nInspection Mode -\t[ "
        + ModeName(inputs_.Mail.OutlookTraversalMode) + " ] \r\n";
    text += "Number of Sub Folder(s) inspected - [ " + std::to_string(subfolderCount_) + " ]\r\n";
    text += "Number of Mail(s) inspected - [ " + std::to_string(mailCount_ - mailAttachmentCount_) + " ]\r\n";
    text += "Number of Mail Attachment(s) inspected - [ " + std::to_string(mailAttachmentCount_) + " ]\r\n";
    text += "Number of Other Attachment(s) inspected - [ " + std::to_string(otherAttachmentCount_) + " ]\r\n";
    text += std::string("Attachments inspected in  [ ") + (inputs_.Mail.AttachmentScan ? "Recursive" : "Simple")
        + " ] Mode\r\n";
    if (inputs_.Mail.MailDownload)
        text += "Mails and Attachments have been Downloaded to [Work Folder]\r\n";
    text += "To Export the result of this Inspection Go To File --> Export    \r\n";
    text += "\t      Click <OK> to continue";
    return text;
}

void OutlookInspection::HandleAbort()
{
    progress_.reset();
    scratch_.reset();
    DetachPstFile();
    MailCall(session_.Get(), u"Logoff");
    ResetExportFields(inputs_.ExportFields);
    inputs_.HandOver.AbortRequested = false;
    inputs_.HandOver.InspectionKind = InspectionKinds::None;
    inputs_.PreFilter.PreInspectionMode = false;
    ClosePdfAutomationQuietly();
    ReportMessage("");
    ReportMessage(AbortText);
    MemoBox("Outlook", AbortText, OutlookMessageOwner);
    errorLog_.reset();
}
