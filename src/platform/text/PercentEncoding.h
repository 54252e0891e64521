// Paths as the bytes of a link: percent-encoding keeps every byte of a file name (a blank, "#",
// "%", a TAB or a byte that is no UTF-8) in ASCII, so a link passes any text unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// Letters, digits, "-", ".", "_", "~" and "/": the bytes a link keeps as they are.
bool IsUnreserved(unsigned char c);
// Every byte but letters, digits, "-", ".", "_", "~" and "/" as %XX.
std::string PercentEncoded(std::string_view path);
// Each %XX (either case) as its byte; a "%" not followed by two hex digits stays as it is.
std::string PercentDecoded(std::string_view text);
// The path a "file://" URI (with an empty or "localhost" host) names, as bytes; none for anything
// else.
std::optional<std::string> FileUriPath(std::string_view uri);

} // namespace platform::text
