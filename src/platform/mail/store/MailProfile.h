// The mail profile of this process: the profile folder's store and the files attached to it.
// Outlook's namespace and a logged-on CDO session share one profile, as they share one MAPI
// profile: it is opened by the first of them and closed when the last lets it go.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mail/store/MailStore.h"

namespace platform::mail {

// "$XDG_DATA_HOME/quiddex/Mail" (XDG_DATA_HOME defaulting to ~/.local/share).
std::filesystem::path DefaultProfileFolder();
// The folder the profile is read from; empty restores the default.
void SetProfileFolder(std::filesystem::path folder);
std::filesystem::path ProfileFolder();

// True for a folder that holds a mail folder at some depth, as a profile must.
bool HoldsMail(const std::filesystem::path& folder);

class MailProfile {
public:
    // The open profile, or a newly opened one. The default folder is created with an empty
    // "Inbox" Maildir when it does not exist yet. Throws MailError when the folder holds no mail.
    static std::shared_ptr<MailProfile> Open();

    const std::vector<std::shared_ptr<MailStore>>& Stores() const { return stores_; }

    // Attaches a personal-folders file or an mbox file; a file already attached stays as it is
    // (the store count is then unchanged). Throws MailError for a file no store can read.
    void AddStore(const std::filesystem::path& file);
    // Detaches the store; the profile's own store stays. False when no such store is attached.
    bool RemoveStore(std::string_view storePath);

    std::shared_ptr<MailStore> FindStore(std::string_view storePath) const;

    explicit MailProfile(std::unique_ptr<MailStore> profileStore);

private:
    std::filesystem::path folder_;
    std::vector<std::shared_ptr<MailStore>> stores_;
};

} // namespace platform::mail
