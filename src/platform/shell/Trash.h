// The desktop trash, after the freedesktop.org rules.
#pragma once

#include <string_view>

namespace platform::shell {

// Moves the file or folder, with its content, into the trash; true when done.
bool MoveToTrash(std::string_view path);

} // namespace platform::shell
