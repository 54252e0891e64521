/*
 * Keeps one mail profile shared across the process, with its list of stores. Open returns the live
 * profile if it was read from the folder chosen now; otherwise it reads that folder and remembers
 * the result by a weak pointer, so a profile ends with its last holder. One mutex guards the
 * chosen folder and that pointer, but not a profile's store list.
 */
#include "platform/mail/store/MailProfile.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "platform/mail/store/FolderStores.h"
#include "platform/mail/objects/MailError.h"
#include "platform/mail/store/StoreFiles.h"

namespace platform::mail {

namespace fs = std::filesystem;

namespace {

std::mutex& ProfileMutex()
{
    static std::mutex mutex;
    return mutex;
}

fs::path& ChosenFolder()
{
    static fs::path folder;
    return folder;
}

std::weak_ptr<MailProfile>& OpenProfile()
{
    static std::weak_ptr<MailProfile> profile;
    return profile;
}

void CreateDefaultProfile(const fs::path& folder)
{
    std::error_code ec;
    for (const char* sub : {"cur", "new", "tmp"})
        fs::create_directories(folder / "Inbox" / sub, ec);
    if (ec)
        throw MailError("cannot create the mail profile " + folder.string() + ": " + ec.message());
}

} // namespace

fs::path DefaultProfileFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    fs::path base;
    // Only an absolute path is taken; an empty or relative value falls back to HOME, as the XDG
    // rules ask.
    if (data && *data == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = fs::path(home ? home : "/") / ".local" / "share";
    }
    return base / "quiddex" / "Mail";
}

// Leaves an open profile as it is; the next Open notices that the folder differs.
void SetProfileFolder(fs::path folder)
{
    const std::lock_guard lock(ProfileMutex());
    ChosenFolder() = std::move(folder);
}

fs::path ProfileFolder()
{
    const std::lock_guard lock(ProfileMutex());
    return ChosenFolder().empty() ? DefaultProfileFolder() : ChosenFolder();
}

// Runs the full scan and throws the result away, so it costs as much as opening the folder.
bool HoldsMail(const fs::path& folder)
{
    try {
        ReadProfileFolder(folder);
        return true;
    } catch (const MailError&) {
        return false;
    }
}

MailProfile::MailProfile(std::unique_ptr<MailStore> profileStore)
{
    stores_.push_back(std::move(profileStore));
}

std::shared_ptr<MailProfile> MailProfile::Open()
{
    // Must come before the lock: ProfileFolder takes the same mutex, which cannot be locked twice
    // by one thread.
    const fs::path folder = ProfileFolder();
    const std::lock_guard lock(ProfileMutex());
    // a profile still in use elsewhere stays open, but callers after a change of folder get the new one
    if (auto open = OpenProfile().lock(); open && open->folder_ == folder)
        return open;
    std::error_code ec;
    // Only the default folder is made on demand. A chosen folder that does not exist ends in a
    // MailError from ReadProfileFolder.
    if (folder == DefaultProfileFolder() && !fs::exists(folder, ec))
        CreateDefaultProfile(folder);
    auto profile = std::make_shared<MailProfile>(ReadProfileFolder(folder));
    // Keeps the folder as it was chosen, not its canonical form, since Open compares it with
    // ProfileFolder's result.
    profile->folder_ = folder;
    OpenProfile() = profile;
    return profile;
}

void MailProfile::AddStore(const fs::path& file)
{
    std::unique_ptr<MailStore> store = ReadStoreFile(file);
    // The path to compare comes from the store, so the file is read first and the new store is
    // dropped if it is a duplicate.
    if (FindStore(store->Path()))
        return;
    stores_.push_back(std::move(store));
}

bool MailProfile::RemoveStore(std::string_view storePath)
{
    // Starts at the second store because the constructor puts the profile's own store first.
    // Whoever still shares the erased store keeps it alive.
    for (auto it = stores_.begin() + 1; it < stores_.end(); ++it)
        if ((*it)->Path() == storePath) {
            stores_.erase(it);
            return true;
        }
    return false;
}

std::shared_ptr<MailStore> MailProfile::FindStore(std::string_view storePath) const
{
    for (const auto& store : stores_)
        if (store->Path() == storePath)
            return store;
    return nullptr;
}

} // namespace platform::mail
