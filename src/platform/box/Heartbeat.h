// The pulse of long work in code that knows nothing of the program's windows: a walk, a writer or
// a reader calls Beat() once per small unit (a row, a folder, a part) and the host's function
// decides whether its windows get a turn. Without a function Beat() does nothing. A server library
// loaded by the mini-COM is handed the host's Beat (QdxUseHostHeartbeat), so its work beats too.
#pragma once

namespace platform::box {

using BeatFunction = void (*)();

// Cheap enough for every row: one atomic load when nothing is installed.
void Beat();

// Installs the function Beat() calls (null: none) and returns the one it replaces.
BeatFunction InstallBeatFunction(BeatFunction function);

} // namespace platform::box
