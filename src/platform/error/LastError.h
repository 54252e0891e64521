// The thread's last-error code. Only our own wrappers of failing system calls set it (to the errno
// of the failure); code that reports a failure reads it, and the exception log clears it.
#pragma once

#include <optional>
#include <string>

namespace platform::error {

// 0 means "no error".
int LastError();
void SetLastError(int code);
void ClearLastError();

// Records the current errno as the last error; wrappers call it right after a failed call.
void SetLastErrorFromErrno();

// The system's text for an error code, or nothing when the system has no text for it.
std::optional<std::string> ErrorText(int code);

} // namespace platform::error
