// What both imports do with the tree they rebuilt: the checks an imported file-system tree must
// pass, and the hand-over as the Anchor's pending result.
#pragma once

#include "model/tree/TreeNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Why FILE_LOCATION cannot stand in a file-system result (below its root): it is no absolute
// path, has a "." or ".." component or a control character other than TAB. None when it can.
std::optional<std::string> RefusedLocation(std::string_view location);

// The first node below the root of a file-system tree whose FILE_LOCATION is refused, as
// "<reason>: <location>"; none when every one passes.
std::optional<std::string> FindRefusedLocation(const TreeNode& root);

// Wraps the tree as a file-system (kind 1) or Outlook (any other kind) result of the origin,
// computes its statistics and leaves it as the Anchor's pending result with its kind.
void HandOverImportedResult(OwnedTree tree, int32_t inspectionKind, int32_t origin);
