#include <algorithm>
#include <optional>
#include <vector>

#include "platform/fs/SequentialRead.h"
#include "platform/media/AsfHeader.h"
#include "platform/media/Container.h"

namespace platform::media::detail {

namespace {

constexpr size_t HeadBytes = 16; // what the containers' own marks need
constexpr size_t FirstReadBytes = DecidingStartBytes;
enum class Verdict { Asf, Mp3, None, Open };

// An ID3v2 tag, or an MPEG audio frame header (sync bits, a layer, a bit rate that is not "bad").
bool LooksLikeMpegAudio(std::span<const uint8_t> head)
{
    if (head.size() >= 3 && head[0] == 'I' && head[1] == 'D' && head[2] == '3')
        return true;
    return head.size() >= 3 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x06) != 0
        && (head[2] & 0xF0) != 0xF0;
}

// What the file's first bytes say; `complete` when they are all of the file or all that is searched
// of it, so that nothing further could change the answer.
Verdict Judge(std::span<const uint8_t> start, bool complete)
{
    if (start.size() < HeadBytes && !complete)
        return Verdict::Open;
    const auto head = start.first(std::min(start.size(), HeadBytes));
    if (LooksLikeAsf(head))
        return Verdict::Asf;
    // Other files may still be MPEG audio behind garbage or a damaged first frame, as players read them.
    if (LooksLikeMpegAudio(head))
        return Verdict::Mp3;
    if (!complete)
        return Verdict::Open;
    return HoldsMpegAudio(start.first(std::min(start.size(), MpegSearchedBytes))) ? Verdict::Mp3 : Verdict::None;
}

// Reads the file's start through one open until it decides; nothing when the file can't be opened
// as a regular file (a pipe would block, a device give bytes for ever) or a read fails.
std::optional<Verdict> JudgeFile(const std::string& path)
{
    const std::unique_ptr<platform::fs::ByteSource> source = platform::fs::OpenSequentialRead(path);
    if (!source)
        return std::nullopt;
    // Grown as it fills: most files that reach here are small, and zeroing a whole search buffer
    // for each would cost more than the search.
    std::vector<uint8_t> bytes(FirstReadBytes);
    size_t filled = 0;
    for (;;) {
        const std::optional<size_t> got = source->Read(std::as_writable_bytes(std::span(bytes).subspan(filled)));
        if (!got)
            return std::nullopt;
        filled += *got;
        const bool complete = *got == 0 || filled == MpegSearchedBytes;
        if (const Verdict verdict = Judge(std::span(bytes).first(filled), complete); verdict != Verdict::Open)
            return verdict;
        if (filled == bytes.size())
            bytes.resize(std::min(MpegSearchedBytes, bytes.size() * 2));
    }
}

} // namespace

std::unique_ptr<Container> ContainerFor(const std::string& path, KnownStart start, Refusal& refusal)
{
    Verdict verdict = Judge(start.bytes, start.wholeFile || start.bytes.size() >= MpegSearchedBytes);
    if (verdict == Verdict::Open) {
        const std::optional<Verdict> read = JudgeFile(path);
        if (!read) {
            refusal = Refusal::Unreadable;
            return nullptr;
        }
        verdict = *read;
    }
    switch (verdict) {
    case Verdict::Asf: return MakeAsfContainer();
    case Verdict::Mp3: return MakeMp3Container();
    default: refusal = Refusal::NotMedia; return nullptr;
    }
}

} // namespace platform::media::detail
