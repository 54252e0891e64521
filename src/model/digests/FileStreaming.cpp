#include "model/digests/FileStreaming.h"

#include <memory>

namespace {

// One block per thread, reused for every file: an inspection digests thousands of small files.
std::span<std::byte> StreamBuffer()
{
    thread_local const std::unique_ptr<std::byte[]> buffer =
        std::make_unique_for_overwrite<std::byte[]>(StreamBlockSize);
    return {buffer.get(), StreamBlockSize};
}

} // namespace

bool StreamWholeSource(platform::fs::ByteSource& source, const std::function<void(std::span<const std::byte>)>& consume)
{
    const std::span<std::byte> buffer = StreamBuffer();
    for (;;) {
        const std::optional<std::size_t> got = source.Read(buffer);
        if (!got)
            return false;
        if (*got == 0)
            return true;
        consume(buffer.first(*got));
    }
}
