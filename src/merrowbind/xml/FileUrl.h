// Links to exported files: a "file://" URL of a path, or the part of a path below the inspected
// folder, percent-encoded so that blanks, "#", "%" and non-ASCII bytes survive in a link.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace merrowbind::xml {

// Every byte but letters, digits, "-", ".", "_", "~" and "/" as %XX.
std::string PercentEncodePath(std::string_view path);
std::string FileUrl(std::string_view path);
// The path relative to `folder` (with its trailing "/"): the prefix removed once, encoded.
std::string RelativeLink(std::string_view path, std::string_view folder);
// The path a link names, as bytes: a file URL, or a relative link below `folder` (a path with
// its trailing "/"; none when empty), "../" steps resolved.
std::optional<std::string> LinkedPath(std::string_view link, std::string_view folder);

} // namespace merrowbind::xml
