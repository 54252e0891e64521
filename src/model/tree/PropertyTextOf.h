// A node's property as a whole text, however long: locations and titles run past any fixed buffer.
#pragma once

#include <cstdint>
#include <string>

class TreeNode;

// The property's text with TABs (and, on request, CR and LF) made blanks; empty when the node does
// not hold the property.
std::string PropertyTextOf(const TreeNode& node, int32_t id, bool cleanLineBreaks);
