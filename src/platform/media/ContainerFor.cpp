#include <array>
#include <fstream>

#include <sys/stat.h>

#include "platform/media/AsfHeader.h"
#include "platform/media/Container.h"
#include "platform/media/MediaError.h"

namespace platform::media::detail {

namespace {

// An ID3v2 tag, or an MPEG audio frame header (sync bits, a layer, a bit rate that is not "bad").
bool LooksLikeMpegAudio(std::span<const uint8_t> head)
{
    if (head.size() >= 3 && head[0] == 'I' && head[1] == 'D' && head[2] == '3')
        return true;
    return head.size() >= 3 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x06) != 0
        && (head[2] & 0xF0) != 0xF0;
}

} // namespace

std::unique_ptr<Container> ContainerFor(const std::string& path)
{
    // A pipe would block the open for good, a device read for ever: only regular files are read.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        throw MediaError("Not a regular file: " + path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw MediaError("Cannot open " + path);
    std::array<uint8_t, 16> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    const std::span<const uint8_t> bytes(head.data(), static_cast<size_t>(in.gcount()));
    if (LooksLikeAsf(bytes))
        return MakeAsfContainer();
    // Other files may still be MPEG audio behind garbage or a damaged first frame, as players read them.
    if (LooksLikeMpegAudio(bytes) || HoldsMpegAudio(path))
        return MakeMp3Container();
    throw MediaError("Not a media file the editor reads: " + path);
}

} // namespace platform::media::detail
