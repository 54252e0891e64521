// Opening a working file for writing as a new file. An old file of the name is removed rather than
// truncated: ext4 takes a file truncated to nothing and written again for a replacement and sends
// all of it to the disk when it is closed, so a large temporary written over its last copy made
// its writer, and the next flush of any file on that disk, wait for the disk.
#pragma once

#include <cstdio>
#include <string>

namespace platform::fs {

// Removes the file at `path` (a missing one is fine) and opens a new one there for writing; null
// with errno set when it cannot be made.
std::FILE* OpenFresh(const std::string& path);

// Opens the file at `path`, which must exist, for writing from its start without truncating it.
std::FILE* OpenForWritingInPlace(const std::string& path);

} // namespace platform::fs
