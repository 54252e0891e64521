// The path of Search, Filter and Group: a new tree made from the active document becomes a result
// of the given origin that shares the source document's catalogue and inspection kind, and opens
// in a new document window.
#pragma once

#include "model/tree/TreeNode.h"

#include <cstdint>

class CQuiddexDoc;

// Wraps the root (none: nothing happens) as a file-system result when the source's inspection
// kind is 1, an Outlook result for any other, computes its statistics and leaves it pending;
// answers whether a result is pending for a new document.
bool PrepareDerivedResult(const CQuiddexDoc& source, OwnedTree root, int32_t origin);
