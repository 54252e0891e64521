#include "platform/mail/store/StoreFiles.h"

#include "platform/mail/store/FolderStores.h"
#include "platform/mail/store/PstStore.h"

namespace platform::mail {

std::unique_ptr<MailStore> ReadStoreFile(const std::filesystem::path& file)
{
    return IsPstFile(file) ? ReadPstFile(file) : ReadMboxFile(file);
}

} // namespace platform::mail
