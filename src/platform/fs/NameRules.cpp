#include "platform/fs/NameRules.h"

#include <sys/vfs.h>

#include <array>
#include <string_view>

namespace platform::fs {

namespace {

// f_type values of statfs(2) for the file systems that keep Windows' name rules.
constexpr std::array<unsigned long, 6> WindowsRuleFileSystems = {
    0x4d44UL,     // MSDOS_SUPER_MAGIC: FAT, vfat
    0x2011BAB0UL, // EXFAT_SUPER_MAGIC
    0x5346544eUL, // NTFS_SB_MAGIC (ntfs, ntfs3)
    0x517BUL,     // SMB_SUPER_MAGIC
    0xFF534D42UL, // CIFS_MAGIC_NUMBER
    0xFE534D42UL, // SMB2_MAGIC_NUMBER
};

} // namespace

bool RefusesWindowsNameCharacters(const std::string& folder)
{
    struct statfs facts {};
    if (::statfs(folder.c_str(), &facts) != 0)
        return false;
    const auto type = static_cast<unsigned long>(facts.f_type) & 0xFFFFFFFFUL;
    for (const unsigned long known : WindowsRuleFileSystems)
        if (type == known)
            return true;
    return false;
}

std::string& ReplaceRefusedNameCharacters(std::string& name, char replacement, bool windowsRules)
{
    constexpr std::string_view windowsSet = "\\:*?\"<>|";
    for (char& c : name) {
        if (c == '/' || c == '\0' || (windowsRules && windowsSet.find(c) != std::string_view::npos))
            c = replacement;
    }
    return name;
}

} // namespace platform::fs
