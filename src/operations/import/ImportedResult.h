// What both imports do with the tree they rebuilt: the hand-over as the Anchor's pending result.
#pragma once

#include "model/tree/TreeNode.h"

#include <cstdint>

// Wraps the tree as a file-system (kind 1) or Outlook (any other kind) result of the origin,
// computes its statistics and leaves it as the Anchor's pending result with its kind.
void HandOverImportedResult(OwnedTree tree, int32_t inspectionKind, int32_t origin);
