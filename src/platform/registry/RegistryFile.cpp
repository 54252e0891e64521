/*
 * Finds the registry file and reads single values from it. A path set for the process wins over
 * the file beside the executable, and each read loads the file again through RegistryStore.
 */
#include "platform/registry/RegistryFile.h"

#include "platform/fs/Path.h"
#include "platform/registry/RegistryStore.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace platform::registry {

namespace {

// Guards the override path. Being a local static, it exists at first use, even during start-up.
std::mutex& PathMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& OverridePath()
{
    static std::string path;
    return path;
}

} // namespace

std::string ExecutableFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the current folder stands in.
    if (error)
        return std::filesystem::current_path(error).string();
    return exe.parent_path().string();
}

std::string RegistryFilePath()
{
    {
        std::lock_guard lock(PathMutex());
        // The returned copy is made while the lock is held, so another thread cannot change the
        // text midway.
        if (!OverridePath().empty())
            return OverridePath();
    }
    return fs::JoinPath(ExecutableFolder(), RegistryFileName);
}

void SetRegistryFilePath(std::string path)
{
    std::lock_guard lock(PathMutex());
    OverridePath() = std::move(path);
}

std::optional<std::string> ReadValue(std::string_view key, std::string_view name)
{
    return RegistryStore::Load(RegistryFilePath()).GetValue(key, name);
}

std::string BrowserVersion()
{
    return ReadValue(BrowserVersionKey, BrowserVersionName).value_or(std::string(DefaultBrowserVersion));
}

} // namespace platform::registry
