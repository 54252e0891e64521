// Paths are the host's: every path the system builds or splits uses this one separator.
#pragma once

#include <string>
#include <string_view>

namespace platform::fs {

inline constexpr char PathSeparator = '/';

// Joins a folder and a name with exactly one separator between them.
std::string JoinPath(std::string_view folder, std::string_view name);
// The same into `out`, whose memory is kept for the next path; neither part may lie in `out`.
void JoinPathInto(std::string& out, std::string_view folder, std::string_view name);

// The folder with a trailing separator (Home and Work are kept that way).
std::string WithTrailingSeparator(std::string_view folder);

} // namespace platform::fs
