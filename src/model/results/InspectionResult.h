// What a document shows: the root of one result tree, the facts of the run that made it, the
// inspection id and the command that made it. ComputeStatistics rebuilds every folder's counts and
// sizes, every node's tree path and index tag, relinks the siblings and refreshes the parameters.
#pragma once

#include "model/results/InspectionParameters.h"
#include "model/results/ResultSettings.h"
#include "model/tree/TreeNode.h"
#include "shared/base/Base.h"
#include "shared/base/OwnedPtr.h"

#include <cstdint>
#include <span>
#include <string>

// Origin codes: which command made a result.
namespace ResultOrigin {
inline constexpr int32_t Inspection = 1;
inline constexpr int32_t Filter = 2;
inline constexpr int32_t Search = 3;
inline constexpr int32_t Grouping = 4;
inline constexpr int32_t ExcelImport = 5;
inline constexpr int32_t XmlImport = 6;
} // namespace ResultOrigin

class InspectionResult : public Base {
public:
    // Takes the tree over; the inspection id and the parameters' facts are the settings'.
    InspectionResult(TreeNode* root, int32_t origin, ResultSettings settings);
    ~InspectionResult() override;
    InspectionResult(const InspectionResult&) = delete;
    InspectionResult& operator=(const InspectionResult&) = delete;

    virtual void ComputeStatistics() = 0;
    // Builds new parameters from the root's counts (the old ones are deleted). Throws Exception
    // "Timing Statistics Failed" when the timing summary can't be read.
    virtual void UpdateParameters() = 0;
    virtual InspectionParameters* GetParameters() const { return parameters_.Get(); }
    // The status-bar texts of a node: "<n> Files" / "<n> Folders" or "<n> Mails" / "<n> Attachments"
    // (an absent count gives " Files"). The text is written into the buffer, which is returned.
    virtual char* FormatItemCount(const TreeNode& node, std::span<char> buffer) const = 0;
    virtual char* FormatContainerCount(const TreeNode& node, std::span<char> buffer) const = 0;

    // ComputeStatistics of a file-system tree whose every node went through EnterWalkedNode and
    // LeaveWalkedNode while it was built: what is left are the index tags, links and parameters
    // (also the pass's own last step).
    void CompleteWalkedStatistics();

    TreeNode* GetRoot() const { return root_; }
    int32_t GetInspectionId() const { return inspectionId_; }
    int32_t GetOrigin() const { return origin_; }
    // Whether the tree came from an import, directly or through a filter, search or grouping of
    // an imported result: such a result carries another inspection's folder, id and time.
    bool IsImported() const { return imported_; }
    void MarkImported() { imported_ = true; }

protected:
    const ResultSettings& Settings() const { return settings_; }
    // The statistics pass over the tree, with the file or the mail propagation.
    void RunStatisticsPass(bool mail);
    void ReplaceParameters(OwnedPtr<InspectionParameters> parameters) { parameters_ = std::move(parameters); }

private:
    // The root's INDEX_TAG "0" (when it has the slot), which the tags below it extend.
    void TagRoot();

    TreeNode* root_;
    OwnedPtr<InspectionParameters> parameters_;
    ResultSettings settings_;
    int32_t inspectionId_;
    int32_t origin_;
    bool imported_;
};

class FileSystemInspectionResult : public InspectionResult {
public:
    using InspectionResult::InspectionResult;
    void ComputeStatistics() override;
    void UpdateParameters() override;
    char* FormatItemCount(const TreeNode& node, std::span<char> buffer) const override;
    char* FormatContainerCount(const TreeNode& node, std::span<char> buffer) const override;
};

class OutlookInspectionResult : public InspectionResult {
public:
    using InspectionResult::InspectionResult;
    void ComputeStatistics() override;
    void UpdateParameters() override;
    char* FormatItemCount(const TreeNode& node, std::span<char> buffer) const override;
    char* FormatContainerCount(const TreeNode& node, std::span<char> buffer) const override;
};

OwnedPtr<InspectionResult> NewFileSystemInspectionResult(TreeNode* root, int32_t origin, ResultSettings settings);
OwnedPtr<InspectionResult> NewOutlookInspectionResult(TreeNode* root, int32_t origin, ResultSettings settings);

// TREE_PATH of a node: its parent's TREE_PATH, the separator and its FILE_NAME; the root's is its
// FILE_NAME alone. Stored only where the attribute object has the slot.
void BuildTreePath(TreeNode& node);
// The same, built in the caller's string, which a walk keeps from node to node.
void BuildTreePath(TreeNode& node, std::string& path);

// The file statistics pass's share of one node, done while a tree is built in pre-order and the
// node is fresh: Enter once it has joined the tree and before any child (its counts reset, its tree
// path, its extra slots released), Leave once its subtree is final (its totals added into its parent).
void EnterWalkedNode(TreeNode& node);
void LeaveWalkedNode(TreeNode& node);
