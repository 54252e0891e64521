// The Data > Group command: the leaves of a result arranged in a new tree of virtual folders, one
// folder level per grouping level, each folder named by the bucket label of its files' value. The
// new tree's leaves are clones that share the source's attribute objects, so either tree can go
// first.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "model/tree/TreeNode.h"
#include "operations/grouping/Bucket.h"
#include "operations/grouping/BucketSpec.h"
#include "shared/boxes/UserInterface.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GroupLevels {
public:
    explicit GroupLevels(int capacity) : capacity_(capacity) {}

    // False when the holder is empty or every level taken; else the level moves in.
    bool AddLevel(std::unique_ptr<GroupLevel>& level);
    int GetLevelCount() const { return static_cast<int>(levels_.size()); }
    GroupLevel& GetLevel(int index) const { return *levels_[static_cast<std::size_t>(index)]; }
    // The level names joined without separator, as in Size(+)Type(-).
    std::string DefaultName() const;
    void SetName(std::string_view name) { name_ = name; }
    const std::string& GetName() const { return name_; }

private:
    int capacity_;
    std::vector<std::unique_ptr<GroupLevel>> levels_;
    std::string name_;
};

// Which trims decide whether a text value counts as missing.
struct GroupTrims {
    bool Left = true;
    bool Right = true;
    bool Middle = true;
};

// One box of the grouping dialog (226).
struct GroupBox {
    int32_t PropertyId = -1; // -1: "(none)"
    bool Descending = false;
    std::optional<BucketSpec> Spec;
};
using GroupBoxes = std::array<GroupBox, 5>;

// The attributes a box offers after "(none)": the shown ones in column order, then every other
// one by ascending id; each with its display name.
std::vector<std::pair<int32_t, std::string>> GroupAttributeChoices(AttributeTemplate& catalogue);
// Whether a box's "..." button is offered for the attribute's type.
bool HasBucketRefinement(uint32_t type);

inline constexpr std::string_view GroupsDialogTitle = "Groups Specification";
// The message of the first failed check of the boxes, or nothing.
std::optional<std::string_view> CheckGroupBoxes(const GroupBoxes& boxes);
// The levels of the leading boxes with an attribute; `name` trimmed, or the default name.
std::unique_ptr<GroupLevels> BuildGroupLevels(AttributeTemplate* catalogue, const GroupBoxes& boxes,
                                              std::string_view name);

struct GroupingChoices {
    std::unique_ptr<GroupLevels> Grouping;
    GroupTrims Trims;
};

// The dialog: answers the choices, or nothing when cancelled.
using GroupEditor = std::function<std::optional<GroupingChoices>(AttributeTemplate& catalogue, WindowHandle owner)>;

// Groups the leaves of the source tree whose flag is clear, into virtual folders whose objects read
// `folders`. The source is not changed.
OwnedTree GroupLeaves(TreeNode* source, AttributeTemplate* catalogue, const KindSettings& folders,
                      const GroupLevels& grouping, const GroupTrims& trims, WindowHandle progressOwner = nullptr);

// The whole command: the dialog, the grouping and its boxes; the grouped root, or none when there
// is no result or the user cancelled.
OwnedTree RunGrouping(TreeNode* root, AttributeTemplate* catalogue, const KindSettings& folders, WindowHandle owner,
                      const GroupEditor& edit);
