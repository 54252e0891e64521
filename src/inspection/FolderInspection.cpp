#include "inspection/FolderInspection.h"
#include "model/attributes/InspectionKinds.h"

#include "settings/Anchor.h"
#include "inspection/FileAttributeKind.h"
#include "model/objects/FileAttributesList.h"
#include "model/digests/FileCRC32.h"
#include "model/results/InspectionResult.h"
#include "inspection/InspectionFilter.h"
#include "inspection/InspectionPrompts.h"
#include "inspection/InspectionTree.h"
#include "settings/ModelSettingsOf.h"
#include "inspection/WalkOrder.h"
#include "inspection/WalkReadAhead.h"
#include "model/access/PdfAutomationClose.h"
#include "shared/base/TimingRun.h"
#include "platform/error/LastError.h"
#include "platform/box/StopQuery.h"
#include "platform/fs/Path.h"
#include "platform/fs/SequentialRead.h"
#include "platform/memory/FreedMemory.h"
#include "platform/time/Clock.h"
#include "platform/time/LocalTime.h"
#include "shared/log/Exception.h"
#include "shared/log/ExceptionLog.h"
#include "shared/base/FileUtilities.h"
#include "shared/boxes/InfoBox.h"
#include "shared/boxes/MemoBox.h"
#include "shared/boxes/MessageBoxes.h"

#include <string_view>

bool LastInspectionSucceeded = false;
WindowHandle InspectionMessageOwner = nullptr;

namespace {

using platform::fs::FindRecord;

constexpr std::string_view AbortText =
    "Current inspection has been aborted. \r\nAll data inspected so far will be lost.";

std::string InspectionTimeLine()
{
    const auto local = platform::time::UtcToLocal(platform::time::Now()).value_or(platform::time::SystemTime{});
    return "Inspection Time : " + std::to_string(local.month) + "/" + std::to_string(local.day) + "/"
        + std::to_string(local.year) + ",  " + std::to_string(local.hour) + ":" + std::to_string(local.minute) + ":"
        + std::to_string(local.second) + " \n\n";
}

std::string WithoutLastCharacter(std::string_view text)
{
    return std::string(text.empty() ? text : text.substr(0, text.size() - 1));
}

} // namespace

// A folder's listing as the read-ahead gave it, with the nodes made of its entries there; none
// where the walk lists the folder itself.
struct FolderInspection::Listing {
    std::optional<std::vector<FindRecord>> records;
    EntriesAhead entries;

    OwnedPtr<TreeNode> MadeNode(std::size_t at)
    {
        return entries.nodes.size() == records->size() ? std::move(entries.nodes[at]) : OwnedPtr<TreeNode>();
    }
};

FolderInspection::FolderInspection(const FolderInspectionInputs& given)
    : inputs(given), traversalMode(given.Inspection.TraversalMode),
      folder(given.Inspection.InspectHomeFolder ? WithoutLastCharacter(given.Folders.HomeFolder)
                                                : given.Inspection.CurrentFolder),
      attributeTemplate(NewInspectionTemplate()),
      kindSettings(KindSettingsOf(given.Inspection, given.Folders, given.VerboseCom))
{
    // Decided afresh for every run: a volume root chosen once never makes a later folder a volume.
    inputs.Inspection.InspectRootIsVolume = IsVolumeRoot(folder);
    try {
        LastInspectionSucceeded = Run();
    } catch (const Exception&) {
        HandleAbort();
    }
}

FolderInspection::~FolderInspection()
{
    DropInspectionTemplate(attributeTemplate);
}

bool FolderInspection::Unattended() const
{
    return inputs.Inspection.InspectHomeFolder;
}

const char* FolderInspection::ModeName() const
{
    return traversalMode == 1 ? "Simple" : "Recursive";
}

bool FolderInspection::Run()
{
    ReportStart();
    AskDigestWhenOn(inputs.Inspection, inputs.Owner);
    const ExceptionLogHold logHold;
    TimingRun timing(inputs.Folders.HomeFolder);
    OwnedTree root;
    {
        FuncTimer all("ALL");
        const std::optional<FindRecord> self = platform::fs::FindEntry(folder);
        if (!self && !inputs.Inspection.InspectRootIsVolume) {
            ShowMessageBox("Inspection", "\r\n\t Invalid path or folder name", InspectionMessageOwner);
            return false;
        }
        if (!Prepare())
            return false;
        if (!Unattended()) {
            progress = std::make_unique<InfoBox>("File System Inspection in Progress", "Stop Inspection");
            progress->Update("Inspecting Folder:", std::nullopt);
        }
        const std::unique_ptr<WalkReadAhead> ahead = StartReadAhead();
        readAhead = ahead.get();
        const ExceptionLogBatch logBatch;
        const FindRecord* record = inputs.Inspection.InspectRootIsVolume || !self ? nullptr : &*self;
        root = NewInspectedFolder(attributeTemplate, kindSettings, folder, record);
        EnterWalkedNode(*root.Get()); // it has no parent to leave its totals in
        Listing listing = TakeListing(readAhead != nullptr);
        Walk(folder, *root.Get(), listing);
        readAhead = nullptr;
        progress.reset();
    }
    // What the readers and the helpers freed while the tree grew would stay resident beside it.
    platform::memory::GiveBackFreedMemory();
    StopTiming(TimingSummaryPath(inputs.Folders.HomeFolder));
    HandOver(root.Release());
    ShowSummary();
    inputs.PreFilter.PreInspectionMode = false;
    PromptHeldFilter(InspectionFilterRole::Post, inputs.Folders.FilterFilePath, inputs.Owner);
    return true;
}

// Helpers read the tree ahead of the walk; the walk builds the same tree with or without them.
std::unique_ptr<WalkReadAhead> FolderInspection::StartReadAhead() const
{
    const bool digests = inputs.Inspection.ComputeMd5 && inputs.Inspection.ComputeCrc;
    const unsigned threads = WalkReadAheadThreadsFor(digests);
    if (threads == 0)
        return nullptr;
    WalkReadAheadPlan plan;
    plan.folder = folder;
    plan.recursive = traversalMode == 2;
    plan.digests = digests;
    plan.executionMode = inputs.Inspection.ExecutionMode;
    plan.storageReported = inputs.VerboseCom;
    // A digest is read with the file, in the walk's order: only walks without one make nodes ahead.
    if (!inputs.Inspection.ComputeMd5 && !inputs.Inspection.ComputeCrc) {
        const EntriesAheadPlan made{attributeTemplate, &kindSettings, plan.executionMode, plan.storageReported};
        plan.makeEntries = [made](const std::string& path, std::span<const FindRecord> records, EntriesAhead& into) {
            MakeEntriesAhead(made, path, records, into);
        };
        plan.makeFiles = [made](const std::string& path, const FindRecord& entry, int32_t kind,
                                const SharedText& location, const FileReadAhead& file) {
            return MakeFileAhead(made, kind, path, entry, location, file);
        };
    }
    return std::make_unique<WalkReadAhead>(std::move(plan), threads);
}

// A stop or any other failure: the partial tree is gone already (it unwound with the run).
void FolderInspection::HandleAbort()
{
    progress.reset();
    inputs.HandOver.AbortRequested = false;
    inputs.HandOver.InspectionKind = InspectionKinds::FileSystem;
    ClosePdfAutomationQuietly();
    ReportMessage("");
    ReportMessage(AbortText);
    MemoBox("Folder Inspection", AbortText, inputs.Owner);
    LastInspectionSucceeded = false;
}

void FolderInspection::ReportStart() const
{
    ReportMessage("");
    ReportMessage("Folder Inspection:\n");
    ReportMessage("Folder: " + folder);
    ReportMessage(std::string("Mode: ") + ModeName());
}

bool FolderInspection::Prepare() const
{
    if (!PathExists(inputs.Folders.WorkFolder)) {
        const std::string question =
            " Folder : " + inputs.Folders.WorkFolder + " \r\n does not exist. \r\n Do you want to create now?";
        if (ShowConfirmDialog("Folder", question, inputs.Owner, "Yes", "No") == 0)
            return false;
        CreateFolder(inputs.Folders.WorkFolder);
    }
    inputs.Inspection.SetVolumeLabel(std::nullopt);
    inputs.HandOver.AbortRequested = false;
    inputs.PreFilter.PreInspectionMode = true;
    PromptHeldFilter(InspectionFilterRole::Pre, inputs.Folders.PreFilterFilePath, inputs.Owner);
    BuildCRC32Table();
    AppendToExceptionLog(InspectionTimeLine());
    return true;
}

// `ahead`: the folder at the walk's position was planned by the read-ahead, so its listing may wait there.
FolderInspection::Listing FolderInspection::TakeListing(bool ahead) const
{
    Listing listing;
    if (ahead)
        listing.records = readAhead->TakeListing(position, &listing.entries);
    return listing;
}

// Each folder is read once; every entry comes with its own metadata. A link is listed as the link
// itself and never followed, so a link back up the tree cannot make the walk go round.
void FolderInspection::Walk(const std::string& path, TreeNode& node, Listing& taken)
{
    std::optional<std::vector<FindRecord>>& listing = taken.records;
    const bool listedAhead = listing.has_value();
    if (!listedAhead)
        listing = platform::fs::ListFolder(path, platform::fs::LinkRecords::OwnEntry);
    if (!listing) {
        const int code = platform::error::LastError();
        LogError("Inspection: the folder " + path + " cannot be read and stays without content [" + std::to_string(code)
                 + "] " + platform::error::ErrorText(code).value_or(""));
        return;
    }
    PollStop(path);
    if (!listedAhead)
        OrderForInsertion(*listing);
    const platform::fs::NearFolder near(path);
    position.push_back(0);
    // One buffer for the paths of all entries: the folder's part is copied in place, not allocated anew.
    std::string entryPath;
    for (std::size_t at = 0; at < listing->size(); ++at) {
        const FindRecord& entry = (*listing)[at];
        platform::fs::JoinPathInto(entryPath, path, entry.name);
        if (IsWalkedFolder(entry)) {
            if (!IsSkippedFolderName(entry.name))
                AddFolder(entryPath, entry, node, listedAhead && readAhead->ListsAhead(entry));
        } else {
            AddFile(entryPath, entry, node, listedAhead, taken.MadeNode(at));
        }
        ++position.back();
    }
    position.pop_back();
    if (listedAhead)
        readAhead->GiveBack(std::move(*listing));
}

void FolderInspection::PollStop(const std::string& path)
{
    WriteOutExceptionLogWhenDue();
    if (!progress || progress->Update(std::nullopt, path) != InfoBox::StopPressed)
        return;
    inputs.HandOver.AbortRequested = true;
    StopTiming(TimingSummaryPath(inputs.Folders.HomeFolder));
    progress.reset();
    throw Exception("Inspection terminated at user request", ExceptionSeverity::Note, "Inspect", __LINE__);
}

// The folder's listing is taken before its node is made, so that the node's location is the one
// its entries made ahead begin with.
void FolderInspection::AddFolder(const std::string& path, const FindRecord& entry, TreeNode& node, bool ahead)
{
    Listing listing = TakeListing(ahead && traversalMode == 2);
    TreeNode* made = listing.entries.location.IsNull()
        ? AddFolderNode(node, attributeTemplate, kindSettings, path, entry)
        : AddFolderNodeAt(node, attributeTemplate, kindSettings, path, entry, listing.entries.location);
    TreeNode* child = KeptByPreInspectionFilter(made, true);
    if (child == nullptr) {
        if (listing.records)
            readAhead->GiveBack(std::move(*listing.records));
        return;
    }
    EnterWalkedNode(*child);
    if (traversalMode == 2) {
        Walk(path, *child, listing);
        if (DroppedIfBlank(*child))
            return;
    }
    LeaveWalkedNode(*child);
}

// `listedAhead`: the file's folder was listed by the read-ahead, so the file may wait there.
void FolderInspection::AddFile(const std::string& path, const FindRecord& entry, TreeNode& node, bool listedAhead,
                               OwnedPtr<TreeNode> made)
{
    if (made) {
        if (TreeNode* child = KeptByPreInspectionFilter(AddMadeNode(node, std::move(made)), false)) {
            EnterWalkedNode(*child);
            LeaveWalkedNode(*child);
        }
        if (platform::box::StopPending())
            PollStop(path);
        return;
    }
    const int32_t kind =
        CreatableFileAttributeKind(ChooseFileAttributeKind(entry.name, inputs.Inspection.ExecutionMode));
    const bool ahead = listedAhead && readAhead->ReadsAhead(entry, kind);
    FileTakenAhead read = ahead ? readAhead->TakeFile(position) : FileTakenAhead();
    {
        const FileReadAheadUse use(read.file.get());
        TreeNode* added = read.made ? AddMadeNode(node, read.made->Finished())
                                    : AddFileNode(node, attributeTemplate, kindSettings, kind, path, entry);
        if (TreeNode* child = KeptByPreInspectionFilter(added, false)) {
            EnterWalkedNode(*child);
            LeaveWalkedNode(*child);
        }
    }
    if (read.file)
        readAhead->GiveBack(std::move(read.file));
    // A Stop clicked while the file was read (a reader may have given up on it for that) ends the
    // walk here rather than at the next folder.
    if (platform::box::StopPending())
        PollStop(path);
}

bool FolderInspection::DroppedIfBlank(TreeNode& node) const
{
    return !inputs.Inspection.IncludeBlankFolders && DropBlankFolder(node);
}

void FolderInspection::HandOver(TreeNode* root) const
{
    HandOverFileSystemResult(root, ResultSettingsOf(inputs.Folders, inputs.Inspection), inputs.HandOver);
    FolderSettings& folders = inputs.Folders;
    inputs.Inspection.CurrentFolder = ResolveFolderPath(folders.ApplicationFolder, folder);
    ++inputs.Inspection.InspectionId;
    ClosePdfAutomationQuietly();
    AppendToExceptionLog("\n\t\t==============================\n\n");
    if (!Unattended())
        folders.RootFolder = ResolveFolderPath(folders.ApplicationFolder, inputs.Inspection.CurrentFolder);
    // The item-field file holds the objects of this run: they are collected for it first.
    if (folders.ItemFieldFilePath && inputs.ItemFieldObjects) {
        inputs.ItemFieldObjects->Clear();
        root->CollectAttributes(*inputs.ItemFieldObjects);
        WriteItemFieldFile(*folders.ItemFieldFilePath, inputs.ItemFieldObjects, inputs.ExportFields);
    }
}

void FolderInspection::ShowSummary() const
{
    const PendingCounts counts = PendingResultCounts(inputs.HandOver);
    std::string text = "Inspection Summary:\r\n\r\n";
    text += "Folder: " + folder + "\r\n";
    text += std::string("Mode: ") + ModeName() + "\r\n";
    text += "Folder(s): " + std::to_string(counts.folders) + "\r\n";
    text += "File(s): " + std::to_string(counts.files) + "\r\n";
    ReportMessage("");
    ReportMessage(text);
    text += "\r\n";
    text += "To Export the result of this Inspection Go To File --> Export    \r\n";
    if (!Unattended())
        ShowMessageBox("Folder Inspection", text, InspectionMessageOwner);
}
