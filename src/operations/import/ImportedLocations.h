// The checks an imported file-system tree must pass below its root, for both imports.
#pragma once

#include "model/tree/TreeNode.h"

#include <optional>
#include <string>
#include <string_view>

// Why FILE_LOCATION cannot stand in a file-system result (below its root): it is no absolute
// path, has a "." or ".." component or a control character other than TAB. None when it can.
std::optional<std::string> RefusedLocation(std::string_view location);

// The first node below the root of a file-system tree whose FILE_LOCATION is refused, as
// "<reason>: <location>"; none when every one passes.
std::optional<std::string> FindRefusedLocation(const TreeNode& root);
