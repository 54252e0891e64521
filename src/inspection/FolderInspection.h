// The folder inspection: walks a folder of the file system (and its subfolders in recursive mode)
// into a result tree, choosing each file's attribute kind by its extension, and hands the tree over
// as the pending result. It reads and sets the settings of its inputs alone. The whole inspection
// runs in the constructor; afterwards LastInspectionSucceeded tells the outcome. A click on Stop abandons it and drops the partial tree.
#pragma once

#include "model/kinds/KindSettings.h"
#include "platform/fs/FindRecord.h"
#include "settings/InspectionInputs.h"
#include "shared/base/Base.h"
#include "shared/base/OwnedPtr.h"
#include "shared/boxes/UserInterface.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AttributeTemplate;
class InfoBox;
class TreeNode;
class WalkReadAhead;

// 1 when the last inspection finished and its result was handed over, 0 after a failure or an abort.
extern bool LastInspectionSucceeded;
// The owner of the inspection's message boxes, set by the command while it runs and null otherwise.
extern WindowHandle InspectionMessageOwner;

class FolderInspection : public Base {
public:
    explicit FolderInspection(const FolderInspectionInputs& given);
    ~FolderInspection() override;
    FolderInspection(const FolderInspection&) = delete;
    FolderInspection& operator=(const FolderInspection&) = delete;

    // The catalogue of the result; the command passes it on to the document. The inspection holds
    // one reference until it ends; the result's attribute objects hold theirs, so a catalogue that
    // was handed over lives on with the result and a dropped one goes with its partial tree.
    AttributeTemplate* GetTemplate() const { return attributeTemplate; }

private:
    bool Run();
    void HandleAbort();
    void ReportStart() const;
    bool Prepare() const;
    std::unique_ptr<WalkReadAhead> StartReadAhead() const;
    struct Listing;
    Listing TakeListing(bool ahead) const;
    void Walk(const std::string& path, TreeNode& node, Listing& listing);
    void AddFolder(const std::string& path, const platform::fs::FindRecord& entry, TreeNode& node, bool ahead);
    void AddFile(const std::string& path, const platform::fs::FindRecord& entry, TreeNode& node, bool listedAhead,
                 OwnedPtr<TreeNode> made);
    void PollStop(const std::string& path);
    // Whether the folder was dropped for having no child (it is deleted then).
    bool DroppedIfBlank(TreeNode& node) const;
    void HandOver(TreeNode* root) const;
    void ShowSummary() const;
    bool Unattended() const;
    const char* ModeName() const;

    const FolderInspectionInputs inputs;
    std::unique_ptr<InfoBox> progress; // only while the walk runs, never in unattended mode
    int32_t traversalMode;
    std::string folder;
    AttributeTemplate* attributeTemplate;
    const KindSettings kindSettings;     // what the run's attribute objects read
    WalkReadAhead* readAhead = nullptr;  // while the walk runs, when helpers read ahead of it
    std::vector<std::uint32_t> position; // of the entry the walk is at, as the read-ahead names it
};
