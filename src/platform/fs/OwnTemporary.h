// The temporary files the program writes beside a user's file before it replaces it. They carry
// one recognisable name with the writing process's id, so that those a crash left behind are
// found and removed the next time the program writes into that folder.
#pragma once

#include <string>
#include <string_view>

namespace platform::fs {

// Creates an empty temporary file in `folder` (opened for reading and writing, closed on exec)
// and gives its descriptor; `path` receives its name (".qdx-tmp-<pid>-XXXXXX"). Throws
// std::system_error.
int CreateOwnTemporary(std::string_view folder, std::string& path);

// Whether a name is one the program gives its temporaries (also the forms of earlier versions,
// and the files the libraries writing through one add beside it: libzip's "<name>.xxxxxx",
// SQLite's "<name>-journal").
bool IsOwnTemporaryName(std::string_view name);

// Removes the program's temporaries in `folder` that are regular files of this user and were
// left by a process that no longer runs (by an earlier run, for the forms that name no process).
// Looks at each folder once a run. Best effort: a folder that cannot be read is left alone.
void RemoveStaleOwnTemporaries(std::string_view folder);

// The folder holding `path` ("." for a bare name).
std::string FolderOfPath(std::string_view path);

} // namespace platform::fs
