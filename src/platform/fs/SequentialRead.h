// Reading a file front to back in large blocks, the way digests consume it.
// Opening goes through one replaceable opener, so tests can fake a file that fails mid-way; an
// installed opener is called by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::fs {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The number of bytes placed at the front of `into`, 0 at the end of the data, or nothing when
    // the read failed (the last error is set then).
    virtual std::optional<std::size_t> Read(std::span<std::byte> into) = 0;
    // The file's size when it was opened, where known: a reader that has read that much may take
    // it as the end rather than read once more to find it.
    virtual std::optional<std::uint64_t> SizeAtOpen() const { return std::nullopt; }
};

using ReadOpener = std::function<std::unique_ptr<ByteSource>(const std::string& path)>;

// Opens an existing regular file for sequential reading; null (the last error is set then) when it
// can't or when the path names a folder, pipe, socket or device.
std::unique_ptr<ByteSource> OpenSequentialRead(const std::string& path);

// Opens the regular file `name` directly in the folder whose handle is given, from any thread;
// `path` names the same file for an opener installed in place of the real one. Null when the file
// can't be opened or is no regular file: a pipe or device is never opened for reading here.
std::unique_ptr<ByteSource> OpenRegularFileAt(int folderHandle, std::string_view name, const std::string& path);

// Installs another opener and returns the previous one; an empty opener restores the real one.
ReadOpener ReplaceReadOpener(ReadOpener opener);

// While one lives, the files directly in its folder are opened through a handle of the folder, so
// that each open looks up one name instead of the folder's whole path. The newest one on the
// thread counts; it gives the previous one back when it goes. A folder directly in the previous
// one's folder is opened through that one's handle, so a walk down a deep tree never looks up a
// whole path; the handles of a chain deeper than a few hundred folders are not held (their files
// are opened by path), which keeps the descriptors a walk holds bounded.
class NearFolder {
public:
    explicit NearFolder(std::string_view folder);
    ~NearFolder();
    NearFolder(const NearFolder&) = delete;
    NearFolder& operator=(const NearFolder&) = delete;

    // The name of `path` within the folder when the path names an entry directly in it.
    std::optional<std::string_view> EntryName(std::string_view path) const;
    // Opened on first use: a folder whose files are all read elsewhere costs no open. -1 when
    // it could not be opened or is not held.
    int Handle() const;

private:
    std::string folder_;
    mutable int handle_ = -1;
    mutable bool opened_ = false;
    NearFolder* previous_;
    int depth_; // of the chain of near folders, this one included
};

// Opens `path` with the flags through the thread's near folder when it names an entry directly in
// that folder, else by the path itself; the descriptor, or -1 with errno set.
int OpenNear(const std::string& path, int flags);

} // namespace platform::fs
