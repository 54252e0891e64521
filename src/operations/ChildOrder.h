// Links many new children under a container at once, in the order TreeNode::AddChild gives them
// (higher kind first, then name without case, equal names in the order given). AddChild walks the
// child list for each node, which is quadratic for the large flat results of searches.
#pragma once

#include "model/TreeNode.h"

#include <vector>

// The children must be unlinked; the container takes them over and the vector is emptied.
void LinkChildrenInOrder(TreeNode& container, std::vector<OwnedTree>& children);
