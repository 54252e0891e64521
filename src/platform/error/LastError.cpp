#include "platform/error/LastError.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform::error {

namespace {

thread_local int lastError = 0;

// strerror_r comes in two shapes; both overloads make the call portable.
[[maybe_unused]] const char* TextOf(int result, const char* buffer)
{
    return result == 0 ? buffer : nullptr;
}

[[maybe_unused]] const char* TextOf(const char* result, const char*)
{
    return result;
}

} // namespace

int LastError()
{
    return lastError;
}

void SetLastError(int code)
{
    lastError = code;
}

void ClearLastError()
{
    lastError = 0;
}

void SetLastErrorFromErrno()
{
    lastError = errno;
}

std::optional<std::string> ErrorText(int code)
{
    // Codes the system does not know have no name; their "Unknown error" text is not a message.
    if (code == 0 || strerrorname_np(code) == nullptr)
        return std::nullopt;
    std::vector<char> buffer(256);
    const char* text = TextOf(strerror_r(code, buffer.data(), buffer.size()), buffer.data());
    if (text == nullptr)
        return std::nullopt;
    return std::string(text);
}

} // namespace platform::error
