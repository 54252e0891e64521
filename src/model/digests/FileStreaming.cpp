/*
 * Pulls a source through one per-thread buffer and hands each filled part to the caller's function
 * until the end, a failed read or a pending Stop.
 */
#include "model/digests/FileStreaming.h"

#include "platform/box/Heartbeat.h"
#include "platform/box/StopQuery.h"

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

StreamEnd StreamWholeSource(platform::fs::ByteSource& source,
                            const std::function<void(std::span<const std::byte>)>& consume)
{
    const std::span<std::byte> buffer = StreamBuffer();
    for (;;) {
        if (platform::box::StopPending())
            return StreamEnd::Stopped;
        const std::optional<std::size_t> got = source.Read(buffer);
        if (!got)
            return StreamEnd::Failed;
        if (*got == 0)
            return StreamEnd::Whole;
        // The span points into the shared buffer, which the next Read overwrites, so `consume`
        // must use the bytes before it returns and must not start another streaming on this
        // thread.
        consume(buffer.first(*got));
        platform::box::Beat();
    }
}
