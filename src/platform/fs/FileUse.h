// Whether another program holds a file open.
#pragma once

#include <string_view>

namespace platform::fs {

// True when the file exists but cannot be had for reading and writing alone: it cannot be opened
// for reading and writing, another holder has locked it, or another descriptor has it open.
// False when it does not exist or is free.
bool IsFileHeldElsewhere(std::string_view path);

} // namespace platform::fs
