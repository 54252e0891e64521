// A small tmpfs of its own, for writes that meet a full disk. Mounting needs root (as in CI);
// where it cannot be mounted, Mounted() is false and the test skips with the reason.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

class SmallFileSystem {
public:
    explicit SmallFileSystem(std::size_t bytes)
    {
        char pattern[] = "/tmp/qdx-small-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            return;
        folder_ = pattern;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!mounted_)
            reason_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
    ~SmallFileSystem()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
        if (!folder_.empty())
            ::rmdir(folder_.c_str());
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Reason() const { return reason_; }
    std::string File(const std::string& name) const { return folder_ + "/" + name; }

    // Mounts it again read-only, as a read-only medium or bind mount is; false where refused.
    bool MakeReadOnly() const
    {
        return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Fills the file system with a filler file until it takes no more, then frees `room` bytes
    // of it (whole pages: tmpfs counts in pages).
    void LeaveRoom(std::size_t room) const
    {
        const std::string filler = File(".filler");
        {
            std::ofstream out(filler, std::ios::binary);
            const std::vector<char> block(4096, 'f');
            while (out.write(block.data(), static_cast<std::streamsize>(block.size())))
                out.flush();
        }
        const std::size_t size =
            static_cast<std::size_t>(std::ifstream(filler, std::ios::binary | std::ios::ate).tellg());
        if (::truncate(filler.c_str(), static_cast<off_t>(size > room ? size - room : 0)) != 0)
            std::abort();
    }

private:
    std::string folder_;
    std::string reason_;
    bool mounted_ = false;
};

} // namespace testsupport

#define QDX_SMALL_FILE_SYSTEM(name, bytes)    \
    testsupport::SmallFileSystem name(bytes); \
    if (!name.Mounted())                      \
    GTEST_SKIP() << name.Reason()
