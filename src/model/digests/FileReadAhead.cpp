#include "model/digests/FileReadAhead.h"

#include "model/digests/FileStreaming.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <utility>

namespace {

const FileReadAhead*& CurrentReadAhead()
{
    thread_local const FileReadAhead* current = nullptr;
    return current;
}

std::span<std::byte> ReadBuffer()
{
    thread_local const std::unique_ptr<std::byte[]> buffer =
        std::make_unique_for_overwrite<std::byte[]>(StreamBlockSize);
    return {buffer.get(), StreamBlockSize};
}

void KeepLeading(std::span<const std::byte> block, std::size_t leadingBytes, std::vector<std::uint8_t>& leading)
{
    const std::size_t room = leadingBytes - leading.size();
    const auto kept = block.first(std::min(room, block.size()));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(kept.data());
    leading.insert(leading.end(), bytes, bytes + kept.size());
}

// Reads the file through `buffer`: with `digests` all of it into both digests, else until the
// buffer, as large as the first bytes asked for, is full.
bool ReadThrough(platform::fs::ByteSource& source, bool digests, const std::function<bool()>& stopped,
                 FileReadAhead& into, std::size_t leadingBytes, std::span<std::byte> buffer)
{
    std::optional<DigestPair> pair;
    if (digests)
        pair.emplace();
    const std::optional<std::uint64_t> size = source.SizeAtOpen();
    std::uint64_t total = 0;
    for (;;) {
        if (stopped())
            return false;
        const std::span<std::byte> free = digests ? buffer : buffer.subspan(into.leading.size());
        if (free.empty())
            break;
        const std::optional<std::size_t> got = source.Read(free);
        if (!got)
            return false;
        if (*got == 0) {
            into.wholeFile = true;
            break;
        }
        const auto block = free.first(*got);
        KeepLeading(block, leadingBytes, into.leading);
        if (pair)
            pair->Update(block);
        // All the file held when it was opened: the read that would find its end is saved.
        total += *got;
        if (size == total) {
            into.wholeFile = true;
            break;
        }
    }
    if (pair)
        into.digests = pair->Finish();
    return true;
}

// The most a signature look reads; read on the stack, a walk without digests keeps no read buffer
// on each of its helpers.
constexpr std::size_t ShortRead = MediaReadAheadLeadingBytes;

} // namespace

bool ReadFileAhead(platform::fs::ByteSource& source, bool digests, const std::function<bool()>& stopped,
                   FileReadAhead& into, std::size_t leadingBytes)
{
    leadingBytes = std::min(leadingBytes, StreamBlockSize);
    if (digests)
        return ReadThrough(source, true, stopped, into, leadingBytes, ReadBuffer());
    // Without digests one short read answers every signature look.
    if (leadingBytes <= ShortRead) {
        std::array<std::byte, ShortRead> buffer;
        return ReadThrough(source, false, stopped, into, leadingBytes, std::span(buffer).first(leadingBytes));
    }
    return ReadThrough(source, false, stopped, into, leadingBytes, ReadBuffer().first(leadingBytes));
}

FileReadAheadUse::FileReadAheadUse(const FileReadAhead* ahead) : previous_(std::exchange(CurrentReadAhead(), ahead)) {}

FileReadAheadUse::~FileReadAheadUse()
{
    CurrentReadAhead() = previous_;
}

const FileReadAhead* FileReadAheadOf(std::string_view path)
{
    const FileReadAhead* ahead = CurrentReadAhead();
    return ahead != nullptr && ahead->path == path ? ahead : nullptr;
}
