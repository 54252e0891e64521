#include "model/access/PrivateWorkFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "model/attributes/ModelSettings.h"

PrivateWorkFolder::PrivateWorkFolder()
{
    const auto& owner = TheModelSettings().Owner;
    std::error_code ec;
    const std::filesystem::path base = owner && !owner->WorkFolder.empty() ? std::filesystem::path(owner->WorkFolder)
                                                                           : std::filesystem::temp_directory_path(ec);
    std::string pattern = (base / "qdx-mail-XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        path_ = pattern + "/";
}

PrivateWorkFolder::~PrivateWorkFolder()
{
    std::error_code ec;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ec);
}
