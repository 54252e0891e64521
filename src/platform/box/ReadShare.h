// How far a long read in the layers has come, for a host that shows it: a reader that knows its
// input's size (a workbook's parts) reports the share it has read, and the host's function moves
// a bar. Without a function ReportReadShare() does nothing.
#pragma once

namespace platform::box {

// The share read so far, from 0 to 1.
using ReadShareFunction = void (*)(double share);

// Cheap enough for every row: one atomic load when nothing is installed.
void ReportReadShare(double share);

// Installs the function ReportReadShare() calls (null: none) and returns the one it replaces.
ReadShareFunction InstallReadShareFunction(ReadShareFunction function);

} // namespace platform::box
