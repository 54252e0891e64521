#include "StoreFiles.h"

#include "FolderStores.h"
#include "PstStore.h"

namespace platform::mail {

std::unique_ptr<MailStore> ReadStoreFile(const std::filesystem::path& file)
{
    return IsPstFile(file) ? ReadPstFile(file) : ReadMboxFile(file);
}

} // namespace platform::mail
