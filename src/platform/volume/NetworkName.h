// The network names of a path: where a network mount comes from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::volume {

// Result codes, numbered as the program's reports number them.
inline constexpr std::uint32_t NameFound = 0;
inline constexpr std::uint32_t NameBadDevice = 1200;      // the path does not exist
inline constexpr std::uint32_t NameNoNetOrBadPath = 1203; // the mount table can't be read
inline constexpr std::uint32_t NameNotRedirected = 2250;  // a local file system

struct NetworkName {
    std::uint32_t code = NameNotRedirected;
    std::string name;
};

// The universal name of a path on a network mount: the mount's source with the rest of the path
// below the mount point, e.g. "//server/share/sub/" for "/mnt/share/sub/" (a trailing separator is kept).
NetworkName GetUniversalName(std::string_view path);

// The remote name of the connection that holds the path: the mount's source, e.g. "//server/share".
NetworkName GetRemoteName(std::string_view path);

} // namespace platform::volume
