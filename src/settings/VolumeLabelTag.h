// The volume label an export shows in front of the root's name, "[label]name", put on for the
// export and taken off again after it.
#pragma once

#include <optional>
#include <string>

class TreeNode;

// Puts the tag on when a label is set; gives the name it replaced, or nothing when it put none on.
std::optional<std::string> AddVolumeLabelTag(TreeNode* root, const std::optional<std::string>& label);
// Gives the root back the name it had before its tag. A name of the folder's own that holds a "]"
// ("x]y") is never cut, since only the name the tag replaced comes back.
void RemoveVolumeLabelTag(TreeNode* root, const std::optional<std::string>& untagged);

// The tag on the root for as long as the run lives.
class VolumeLabelTagForRun {
public:
    VolumeLabelTagForRun(TreeNode* root, const std::optional<std::string>& label)
        : root_(root), untagged_(AddVolumeLabelTag(root, label))
    {}
    ~VolumeLabelTagForRun() { RemoveVolumeLabelTag(root_, untagged_); }
    VolumeLabelTagForRun(const VolumeLabelTagForRun&) = delete;
    VolumeLabelTagForRun& operator=(const VolumeLabelTagForRun&) = delete;

private:
    TreeNode* root_;
    std::optional<std::string> untagged_;
};
