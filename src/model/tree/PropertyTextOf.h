// A node's property as a whole text, however long: locations and titles run past any fixed buffer.
#pragma once

#include <cstdint>
#include <span>
#include <string>

class TreeNode;

// Makes the TABs (and, on request, CR and LF) of a cell's text blanks: the one rule of the lists,
// the status bar and the titles.
void BlankTabsAndLineBreaks(std::span<char> text, bool cleanLineBreaks);

// The property's text with TABs (and, on request, CR and LF) made blanks; empty when the node does
// not hold the property.
std::string PropertyTextOf(const TreeNode& node, int32_t id, bool cleanLineBreaks);
