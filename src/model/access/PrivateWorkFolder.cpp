/*
 * Makes a uniquely named folder on construction and removes it with its contents on destruction.
 */
#include "model/access/PrivateWorkFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

PrivateWorkFolder::PrivateWorkFolder(std::string_view workFolder)
{
    std::error_code ec;
    const std::filesystem::path base =
        !workFolder.empty() ? std::filesystem::path(workFolder) : std::filesystem::temp_directory_path(ec);
    std::string pattern = (base / "qdx-mail-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so pattern holds the real name afterwards.
    if (::mkdtemp(pattern.data()))
        path_ = pattern + "/";
}

PrivateWorkFolder::~PrivateWorkFolder()
{
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of the destructor.
    if (!path_.empty())
        std::filesystem::remove_all(path_, ec);
}
