/*
 * Reads spans of the file through one source whose size is measured once, on construction. Every
 * span counts towards one 16 MiB total, so bytes that ParseAt reads again as its span grows count
 * again.
 */
#include "platform/pdf/FileBytes.h"

#include <algorithm>
#include <cstdio>

namespace platform::pdf {

namespace {

// Far more than the structure of a sound document takes.
constexpr std::uint64_t MostRead = std::uint64_t{16} << 20;

} // namespace

FileBytes::FileBytes(InputSource& source) : source_(source)
{
    source_.seek(0, SEEK_END);
    size_ = source_.tell();
}

std::string FileBytes::Read(std::int64_t offset, std::size_t length)
{
    // An offset equal to the size passes and gives an empty string.
    if (offset < 0 || offset > size_)
        throw NotSound{};
    length = std::min<std::size_t>(length, static_cast<std::size_t>(size_ - offset));
    read_ += length;
    if (read_ > MostRead)
        throw NotSound{};
    std::string bytes(length, '\0');
    source_.seek(offset, SEEK_SET);
    std::size_t done = 0;
    while (done < length) {
        const std::size_t got = source_.read(bytes.data() + done, length - done);
        if (got == 0)
            throw NotSound{};
        done += got;
    }
    return bytes;
}

} // namespace platform::pdf
