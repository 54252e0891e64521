// The mail object model for callers that reach it by late binding: "Outlook.Application" with
// its namespace, folders, items, attachments and recipients, and the CDO session "MAPI.Session",
// over the mail profile (MailProfile.h). Every store is read only: nothing here writes into a
// mailbox; saving writes new files only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/ClassRegistry.h"
#include "platform/com/Guid.h"
#include "platform/mail/store/MailStore.h"

namespace platform::mail {

inline constexpr std::string_view OutlookProgId = "Outlook.Application";
inline constexpr platform::com::CLSID OutlookClassId =
    platform::com::MakeGuid("{3B9E2A41-7C55-4E0B-9E7A-5D1C2F83A604}");
inline constexpr std::string_view CdoProgId = "MAPI.Session";
inline constexpr platform::com::CLSID CdoClassId = platform::com::MakeGuid("{8D4F1C07-2B6A-4F93-A1E5-0C7B9D3E5F12}");

// What `Version` answers: this layer's own version, no product's.
inline constexpr std::string_view MailLayerVersion = "1.0";

// Object classes and item types as callers test them.
inline constexpr int32_t ClassNamespace = 1;
inline constexpr int32_t ClassFolder = 2;
inline constexpr int32_t ClassMail = 43;
inline constexpr int32_t ItemTypeMail = 0;
inline constexpr int32_t ItemTypeOther = 6;
inline constexpr int32_t DefaultFolderInbox = 6;

struct MailRegistrations {
    platform::com::BuiltInClassRegistration outlook;
    platform::com::BuiltInClassRegistration cdo;
};

// Makes both classes creatable in this process for as long as the handles live.
[[nodiscard]] MailRegistrations RegisterMailClasses();

// The folder a user picked: the store's path and the folder's key in it.
struct PickedFolder {
    std::string storePath;
    std::string folderKey;
};
// Shows the stores' folders and gives the one chosen, nothing when the user cancelled.
using FolderPicker = std::function<std::optional<PickedFolder>(const std::vector<std::shared_ptr<MailStore>>& stores)>;

// Installs the picker `PickFolder` runs and gives the previous one. Without one, `PickFolder`
// picks nothing.
FolderPicker ReplaceFolderPicker(FolderPicker picker);

} // namespace platform::mail
