// The inspection's few dealings with the result tree and the catalogue, kept in one place: new
// attribute objects and nodes, a tree owned until it is handed over, blank folders dropped, and
// the hand-over of a finished tree.
#pragma once

#include "model/tree/TreeNode.h"
#include "model/values/SharedText.h"
#include "platform/fs/FindRecord.h"
#include "shared/base/OwnedPtr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class AttributeTemplate;
struct FileReadAhead;
class InspectionResult;
struct InspectionHandOver;
struct KindSettings;
struct ResultSettings;

// A new catalogue "Default Template" with one reference held by the caller, and the drop of that
// reference (the attribute objects hold references of their own).
AttributeTemplate* NewInspectionTemplate();
void DropInspectionTemplate(AttributeTemplate* catalogue);

// The folder node of the inspected folder, as the root of a new tree; `record` is null for a volume root.
OwnedTree NewInspectedFolder(AttributeTemplate* catalogue, const KindSettings& settings, const std::string& path,
                             const platform::fs::FindRecord* record);

// A folder node (plain file attributes) added to the parent; null when the attributes could not be made.
TreeNode* AddFolderNode(TreeNode& parent, AttributeTemplate* catalogue, const KindSettings& settings,
                        const std::string& path, const platform::fs::FindRecord& entry);

// A leaf of the given attribute kind added to the parent; PDF and media files also read the document path.
TreeNode* AddFileNode(TreeNode& parent, AttributeTemplate* catalogue, const KindSettings& settings, int32_t kind,
                      const std::string& path, const platform::fs::FindRecord& entry);

// The nodes of a folder's entries made ahead of the walk, on a helper thread once it is listed: one
// slot per record, null where the walk makes the node itself. Made there are the plain files and
// links, whose record and a look at the target hold all they store (no document to read, no
// digest), and documents too short to be looked into; the walk links them in its order.
// `location` is the folder's path: the files' locations begin with it, and the folder's node,
// made with it, shares it with them.
struct EntriesAhead {
    SharedText location;
    std::vector<OwnedPtr<TreeNode>> nodes;
};

// What the nodes made ahead are made of; the plain files of a walk that computes no digest.
struct EntriesAheadPlan {
    AttributeTemplate* catalogue = nullptr;
    const KindSettings* settings = nullptr; // read only, by every helper: it outlives the walk
    int32_t executionMode = 0;
    bool refusalsReported = false; // of the storage layer (VerboseCom): short documents are opened then
};

// Makes the nodes of the entries of the folder that need no reading of their content (see
// EntriesAhead); `into.location`, where it is set, is the folder's path.
void MakeEntriesAhead(const EntriesAheadPlan& plan, const std::string& folder,
                      std::span<const platform::fs::FindRecord> records, EntriesAhead& into);

// A document's or link's node made ahead of the walk by the helper that read the file, from what
// it read, with the step the walk runs as it links the node (see MadeAhead).
struct FileMadeAhead {
    OwnedPtr<TreeNode> node;
    std::function<void()> finish;

    // Runs the finishing step, once, and hands the node over.
    OwnedPtr<TreeNode> Finished();
};

// The node of the file at `path` (of `kind`, listed as `entry`, in the folder whose location is
// given), made while `file` stands for its reads; null where the walk must make it itself.
std::unique_ptr<FileMadeAhead> MakeFileAhead(const EntriesAheadPlan& plan, int32_t kind, const std::string& path,
                                             const platform::fs::FindRecord& entry, const SharedText& location,
                                             const FileReadAhead& file);

// A folder node as AddFolderNode makes it, whose location is `location` when that is its path.
TreeNode* AddFolderNodeAt(TreeNode& parent, AttributeTemplate* catalogue, const KindSettings& settings,
                          const std::string& path, const platform::fs::FindRecord& entry, const SharedText& location);

// Adds a node made ahead to the parent's children; null for a null node.
TreeNode* AddMadeNode(TreeNode& parent, OwnedPtr<TreeNode> node);

// Unlinks and deletes a folder node that has a parent and no child; whether it did.
bool DropBlankFolder(TreeNode& node);

// Wraps the root into a file-system result (origin 1), completes its statistics (the walk entered
// and left every node, see EnterWalkedNode) and makes it the pending result.
void HandOverFileSystemResult(TreeNode* root, const ResultSettings& settings, const InspectionHandOver& handOver);

// Makes result the pending result and its parameters the current inspection's, so the facade's
// counts, date and time tell the last inspection.
void HandOverResult(OwnedPtr<InspectionResult> result, const InspectionHandOver& handOver);

struct PendingCounts {
    int32_t folders = 0;
    int32_t files = 0;
};

// The folder and file totals of the pending result's parameters.
PendingCounts PendingResultCounts(const InspectionHandOver& handOver);
