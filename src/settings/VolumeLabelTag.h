// The volume label an export shows in front of the root's name, "[label]name", put on for the
// export and taken off again after it.
#pragma once

#include <optional>
#include <string>

class TreeNode;

void AddVolumeLabelTag(TreeNode* root, const std::optional<std::string>& label);
void RemoveVolumeLabelTag(TreeNode* root);
