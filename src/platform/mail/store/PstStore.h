// A personal-folders file (.pst) attached as a store: its folders below the top of the personal
// folders, each mail read through libpff when asked for and given its own RFC 5322 bytes.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/mail/store/MailStore.h"

namespace platform::mail {

// The file begins as a personal-folders file does.
bool IsPstFile(const std::filesystem::path& file);

// Throws MailError for a file libpff cannot open, one with its store password set, or one
// whose folders cannot be read.
std::unique_ptr<MailStore> ReadPstFile(const std::filesystem::path& file);

} // namespace platform::mail
