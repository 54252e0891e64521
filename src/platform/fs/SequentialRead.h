// Reading a file front to back in large blocks, the way digests consume it.
// Opening goes through one replaceable opener, so tests can fake a file that fails mid-way.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace platform::fs {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The number of bytes placed at the front of `into`, 0 at the end of the data, or nothing when
    // the read failed (the last error is set then).
    virtual std::optional<std::size_t> Read(std::span<std::byte> into) = 0;
};

using ReadOpener = std::function<std::unique_ptr<ByteSource>(const std::string& path)>;

// Opens an existing file for sequential reading; null (the last error is set then) when it can't.
std::unique_ptr<ByteSource> OpenSequentialRead(const std::string& path);

// Installs another opener and returns the previous one; an empty opener restores the real one.
ReadOpener ReplaceReadOpener(ReadOpener opener);

} // namespace platform::fs
