// Opening a store kept in one file, whatever its kind: an mbox or a personal-folders file.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/mail/store/MailStore.h"

namespace platform::mail {

// Throws MailError for a file that no store reader takes.
std::unique_ptr<MailStore> ReadStoreFile(const std::filesystem::path& file);

} // namespace platform::mail
