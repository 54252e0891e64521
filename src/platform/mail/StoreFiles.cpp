#include "platform/mail/StoreFiles.h"

#include "platform/mail/FolderStores.h"

namespace platform::mail {

std::unique_ptr<MailStore> ReadStoreFile(const std::filesystem::path& file)
{
    return ReadMboxFile(file);
}

} // namespace platform::mail
