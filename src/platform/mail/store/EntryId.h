// The ids that name stores, folders and messages to late-bound callers: hex text over the
// store's path and the keys within it, so an id found once finds the same item again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::mail {

struct EntryIdParts {
    char kind = 0; // 'S' store, 'F' folder, 'M' message
    std::string storePath;
    std::string folderKey;
    std::string messageKey;
};

std::string MakeStoreId(std::string_view storePath);
std::string MakeFolderId(std::string_view storePath, std::string_view folderKey);
std::string MakeMessageId(std::string_view storePath, std::string_view folderKey, std::string_view messageKey);

// Nothing for text that no Make... gave.
std::optional<EntryIdParts> ParseEntryId(std::string_view id);

} // namespace platform::mail
