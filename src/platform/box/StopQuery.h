// Whether the user asked the running work to stop: a click on Stop that the work has not taken
// yet. A reader deep in a library's loop (a PDF recovery scan) asks between its reads and gives
// up early, so that the work sees the click at once; the work itself still takes the click.
#pragma once

namespace platform::box {

using StopQueryFunction = bool (*)();

// The installed query's answer; false when none is installed. One atomic load then.
bool StopPending();

// Installs the query StopPending() asks (null: none) and returns the one it replaces.
StopQueryFunction InstallStopQuery(StopQueryFunction query);

} // namespace platform::box
