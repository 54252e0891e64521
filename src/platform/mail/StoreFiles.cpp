/*
 * Chooses the reader by IsPstFile alone: whatever it turns down is read as mbox.
 */
#include "platform/mail/StoreFiles.h"

#include "platform/mail/FolderStores.h"
#include "platform/mail/PstStore.h"

namespace platform::mail {

std::unique_ptr<MailStore> ReadStoreFile(const std::filesystem::path& file)
{
    return IsPstFile(file) ? ReadPstFile(file) : ReadMboxFile(file);
}

} // namespace platform::mail
