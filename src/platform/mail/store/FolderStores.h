// The stores kept as files and folders: a profile folder of Maildir folders (with Maildir++
// subfolders ".A.B"), mbox files (with subfolders in "<name>.sbd") and plain folders of them;
// and a single mbox file attached on its own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/mail/store/MailStore.h"

namespace platform::mail {

// Throws MailError when the folder cannot be read or holds no mail folder at all.
std::unique_ptr<MailStore> ReadProfileFolder(const std::filesystem::path& folder);

// Throws MailError for a file that is no mbox.
std::unique_ptr<MailStore> ReadMboxFile(const std::filesystem::path& file);

// The canonical path that names a store; throws MailError when there is nothing there.
std::string CanonicalPath(const std::filesystem::path& path);

// A Maildir: a folder with "cur" or "new" in it.
bool IsMaildir(const std::filesystem::path& folder);

} // namespace platform::mail
