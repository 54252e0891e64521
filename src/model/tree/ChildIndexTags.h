// One container's share of the index tags and sibling links, so a walk can do it as it reaches the
// container instead of walking the tree again.
#pragma once

class TreeNode;

// Numbers the children "<tag>.<n>" down to 0 (n = count - 1 first), tracing each child's name, and
// with `relink` also sets their back links and the parent's last child; false, doing nothing,
// when the parent has no tag or no children.
bool TagChildren(TreeNode& parent, bool relink);

// Sets the children's back links and the parent's last child, for this child list alone.
void RelinkChildren(TreeNode& parent);
