/*
 * Owns a result tree, fills in its derived values and sums them up in a fresh
 * InspectionParameters. ComputeStatistics in either subclass leads to RunStatisticsPass, which
 * walks the tree to propagate counts and sizes, has the index tags assigned, flushes the trace and
 * ends in the subclass's UpdateParameters. A file tree built with EnterWalkedNode and
 * LeaveWalkedNode around each node has its statistics already and needs just
 * CompleteWalkedStatistics. The parameters are read from the root, so they are right only after
 * propagation.
 */
#include "model/results/InspectionResult.h"

#include "shared/log/TraceOutput.h"
#include "shared/base/Timing.h"
#include "model/attributes/PropertyIds.h"
#include "model/results/StatisticsIterator.h"
#include "platform/fs/Path.h"

#include <array>
#include <utility>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

std::string TextOf(const TreeNode& node, int32_t id)
{
    const FATFile* attributes = node.GetAttributes();
    if (!attributes)
        return {};
    const PropertyValue* value = attributes->GetValue(id);
    return value ? value->GetText() : std::string();
}

// TextOf without the copy, for a Text value or none; nothing for a value of another type.
std::optional<std::string_view> TextViewOf(const TreeNode& node, int32_t id)
{
    // An empty view means no value, while nullopt tells the caller to fall back to TextOf. The
    // view points into the stored value, so it must be used before that value changes.
    const FATFile* attributes = node.GetAttributes();
    const PropertyValue* value = attributes ? attributes->GetValue(id) : nullptr;
    if (!value)
        return std::string_view();
    if (value->GetType() != PropertyType::Text)
        return std::nullopt;
    const auto* text = static_cast<const char*>(value->GetRawValue());
    return text ? std::string_view(text) : std::string_view(" ");
}

// The slot must hold an int32_t, as the raw pointer is read without a type check; a missing value
// counts as 0.
int32_t Count(const TreeNode& root, int32_t id)
{
    const void* raw = root.GetProperty(id);
    return raw ? *static_cast<const int32_t*>(raw) : 0;
}

// Reads 64 bits, so FILE_SIZE can't go through Count.
int64_t Size(const TreeNode& root)
{
    const void* raw = root.GetProperty(FILE_SIZE);
    return raw ? *static_cast<const int64_t*>(raw) : 0;
}

// FILE_LOCATION, else TREE_PATH, else "No Location Found".
std::string LocationOf(const TreeNode& root)
{
    // Presence decides, not content: an empty FILE_LOCATION still wins over a TREE_PATH.
    for (const int32_t id : {static_cast<int32_t>(FILE_LOCATION), static_cast<int32_t>(TREE_PATH)})
        if (root.GetAttributes() && root.GetAttributes()->GetValue(id))
            return TextOf(root, id);
    return "No Location Found";
}

// The node's property text (TABs and line breaks made blanks) put into "<text><suffix>".
char* FormatCount(const TreeNode& node, int32_t id, std::string_view suffix, std::span<char> buffer)
{
    std::array<char, 1024> text{};
    node.GetPropertyText(id, text, true);
    const std::string out = std::string(text.data()) + std::string(suffix);
    // Must come before the subtraction below, which would wrap round for an empty buffer.
    if (buffer.empty())
        return buffer.data();
    // Text that doesn't fit is cut: "12 Files" in a buffer of 6 becomes "12 Fi" and the
    // terminator.
    const std::size_t n = std::min(out.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), out.data(), n);
    buffer[n] = '\0';
    return buffer.data();
}

OwnedPtr<InspectionParameters> NewParameters(const ResultSettings& settings, int32_t folders, int32_t files,
                                             const std::string& location)
{
    const uint8_t allFiles = settings.AllFilesChecked ? 1 : 0;
    return OwnedPtr<InspectionParameters>(new InspectionParameters(TimingSummaryPath(settings.HomeFolder),
                                                                   settings.InspectionId, folders, files, folders,
                                                                   files, location, settings.TraversalMode, allFiles));
}

} // namespace

void BuildTreePath(TreeNode& node)
{
    std::string path;
    BuildTreePath(node, path);
}

// Reads only the parent's stored path, so parents must be done before children: below "Data", a
// node "Reports" gets "Data", the separator and "Reports". Without the slot it returns early and
// leaves the string as the previous node left it.
void BuildTreePath(TreeNode& node, std::string& path)
{
    FATFile* attributes = node.GetAttributes();
    if (!attributes || !attributes->Has(TREE_PATH))
        return;
    const std::string_view name = node.GetName();
    path.clear();
    if (const TreeNode* parent = node.GetParent()) {
        const std::optional<std::string_view> view = TextViewOf(*parent, TREE_PATH);
        // Holds the copied text when there is no view, and must outlive the view made from it on
        // the next line.
        const std::string other = view ? std::string() : TextOf(*parent, TREE_PATH);
        const std::string_view above = view ? *view : std::string_view(other);
        path.reserve(above.size() + 1 + name.size());
        path.append(above);
        path += platform::fs::PathSeparator;
    }
    path.append(name);
    // In a folder inspection the tree path is the tail of the location: one block serves both.
    attributes->StoreTextLike(TREE_PATH, path, FILE_LOCATION);
}

// The reset has to come before the children: run later, it would wipe totals they had already
// passed up.
void EnterWalkedNode(TreeNode& node)
{
    node.ResetStatistics();
    std::string path;
    VisitStatisticsNode(node, path);
}

// A child must leave before its parent does, or the parent would pass up totals that lack the
// child's.
void LeaveWalkedNode(TreeNode& node)
{
    node.PropagateFileStatistics();
}

// settings_ is declared before inspectionId_ and so is initialised first; the id is read from the
// member because the parameter has been moved from by then.
InspectionResult::InspectionResult(TreeNode* root, int32_t origin, ResultSettings settings)
    : root_(root), settings_(std::move(settings)), inspectionId_(settings_.InspectionId), origin_(origin),
      imported_(origin == ResultOrigin::ExcelImport || origin == ResultOrigin::XmlImport)
{}

InspectionResult::~InspectionResult()
{
    if (root_)
        DeleteTree(std::exchange(root_, nullptr));
}

// A mail tree traces its nodes' names as it propagates, so its index tags, which trace them too,
// keep a walk of their own after the statistics.
void InspectionResult::RunStatisticsPass(bool mail)
{
    if (mail) {
        StatisticsIterator(root_, StatisticsIterator::Propagation::Mails, StatisticsIterator::IndexTags::Later).Run();
        CompleteWalkedStatistics();
        return;
    }
    // The root needs its tag before the walk, since the tags assigned during it extend the root's.
    TagRoot();
    StatisticsIterator(root_, StatisticsIterator::Propagation::Files, StatisticsIterator::IndexTags::InTheWalk).Run();
    // Flushed before UpdateParameters, which throws when the timing summary can't be opened.
    FlushTrace();
    UpdateParameters();
}

void InspectionResult::TagRoot()
{
    if (FATFile* attributes = root_ ? root_->GetAttributes() : nullptr; attributes && attributes->Has(INDEX_TAG))
        attributes->SetAttribute(INDEX_TAG, "0", false);
}

void InspectionResult::CompleteWalkedStatistics()
{
    if (root_) {
        TagRoot();
        root_->AssignIndexTagsAndRelinkSiblings();
    }
    FlushTrace();
    UpdateParameters();
}

void FileSystemInspectionResult::ComputeStatistics()
{
    RunStatisticsPass(false);
}

void FileSystemInspectionResult::UpdateParameters()
{
    const TreeNode* root = GetRoot();
    const int32_t folders = root ? Count(*root, FOLDER_COUNT) : 0;
    const int32_t files = root ? Count(*root, FILE_COUNT) : 0;
    OwnedPtr<InspectionParameters> parameters =
        NewParameters(Settings(), folders, files, root ? LocationOf(*root) : "No Location Found");
    // Three folders and 20 files give 23; this reaches just the timing entries named ALL, if the
    // summary has one.
    parameters->SetEntryItemCount("ALL", folders + files);
    parameters->SetEntrySize("ALL", root ? Size(*root) : 0);
    // Replaced last, so the old parameters stay in place if building the new ones throws.
    ReplaceParameters(std::move(parameters));
}

char* FileSystemInspectionResult::FormatItemCount(const TreeNode& node, std::span<char> buffer) const
{
    return FormatCount(node, FILE_COUNT, " Files", buffer);
}

char* FileSystemInspectionResult::FormatContainerCount(const TreeNode& node, std::span<char> buffer) const
{
    return FormatCount(node, FOLDER_COUNT, " Folders", buffer);
}

void OutlookInspectionResult::ComputeStatistics()
{
    RunStatisticsPass(true);
}

void OutlookInspectionResult::UpdateParameters()
{
    const TreeNode* root = GetRoot();
    const int32_t mailFolders = root ? Count(*root, MAIL_FOLDER_COUNT) : 0;
    const int32_t attachments = root ? Count(*root, MAIL_NO_ATTACHMENTS) : 0;
    const int32_t mails = root ? Count(*root, MAIL_COUNT) : 0;
    // Attachments go in as the file count here, and mails are kept apart through SetMailCount; the
    // ALL entry counts folders and mails but not attachments.
    OwnedPtr<InspectionParameters> parameters =
        NewParameters(Settings(), mailFolders, attachments, root ? LocationOf(*root) : "No Location Found");
    parameters->SetEntryItemCount("ALL", mailFolders + mails);
    parameters->SetEntrySize("ALL", root ? Size(*root) : 0);
    parameters->SetMailFolderCount(mailFolders);
    parameters->SetAttachmentScanMode(Settings().AttachmentScan ? 1 : 0);
    parameters->SetMailDownloadFlag(Settings().MailDownload ? 1 : 0);
    parameters->SetAttachmentCount(attachments);
    parameters->SetMailCount(mails);
    parameters->SetInspectionKind(2);
    ReplaceParameters(std::move(parameters));
}

char* OutlookInspectionResult::FormatItemCount(const TreeNode& node, std::span<char> buffer) const
{
    return FormatCount(node, MAIL_COUNT, " Mails", buffer);
}

char* OutlookInspectionResult::FormatContainerCount(const TreeNode& node, std::span<char> buffer) const
{
    return FormatCount(node, MAIL_NO_ATTACHMENTS, " Attachments", buffer);
}

OwnedPtr<InspectionResult> NewFileSystemInspectionResult(TreeNode* root, int32_t origin, ResultSettings settings)
{
    return OwnedPtr<InspectionResult>(new FileSystemInspectionResult(root, origin, std::move(settings)));
}

// A mail tree needs this class: its counts sit in the mail properties, which the file-system class
// doesn't read.
OwnedPtr<InspectionResult> NewOutlookInspectionResult(TreeNode* root, int32_t origin, ResultSettings settings)
{
    return OwnedPtr<InspectionResult>(new OutlookInspectionResult(root, origin, std::move(settings)));
}
