// An open folder through which folders are looked up and made by name, never by path: a name
// is one component, and a symbolic link met on the way is not followed, so nothing made through
// a handle lands outside the folder it was opened on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::fso {

class FolderHandle {
public:
    // Opens a folder given by path (links in the path itself are followed: it is the caller's).
    static std::optional<FolderHandle> Open(std::string_view path);

    FolderHandle(FolderHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle();

    // Whether an entry of that name is there (a link counts as an entry, not as its target).
    bool HasEntry(std::string_view name) const;
    // The child folder of that name; nothing for a link, a file or a missing entry.
    std::optional<FolderHandle> OpenChild(std::string_view name) const;
    // Makes the child folder; false with the last error set when it can't.
    bool MakeChild(std::string_view name) const;
    // Makes the child folder unless an entry of that name is there: one call where the folder is
    // new. Failed (with the last error set) for a name that is no single component, or when
    // neither a folder is made nor a folder (rather than a link or a file) is found.
    enum class Made { New, Found, Failed };
    Made MakeChildIfMissing(std::string_view name) const;

    // A name that is one component: not empty, not "." or "..", no "/" and no NUL.
    static bool IsSingleComponent(std::string_view name);

private:
    explicit FolderHandle(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace platform::fso
