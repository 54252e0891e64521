// Deflating a large part is the longest single step of saving a package: the archive beats
// (platform/box/Heartbeat.h) while zip_close writes it.
#pragma once

#include <zip.h>

namespace platform::office::package {

void BeatWhileWriting(zip_t* archive);

} // namespace platform::office::package
