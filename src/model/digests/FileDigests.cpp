/*
 * Computes a file's MD5 and CRC-32 in one pass: the streaming loop hands each block to a
 * DigestPair, whose Finish turns both running states into texts. Digests already read ahead on
 * this thread are returned without opening the file.
 */
#include "model/digests/FileDigests.h"

#include "model/digests/FileCRC32.h"
#include "model/digests/FileMD5.h"
#include "model/digests/FileReadAhead.h"
#include "model/digests/FileStreaming.h"

#include <cstdio>
#include <memory>

void DigestPair::Update(std::span<const std::byte> block)
{
    md5_.Update(block);
    crc_ = UpdateCRC32(crc_, block);
}

FileDigestTexts DigestPair::Finish()
{
    std::array<std::uint8_t, 16> digest{};
    md5_.Finish(digest);
    return FileDigestTexts{FormatMD5Digest(digest), FormatCRC32(crc_)};
}

FileDigestTexts ReadMD5AndCRC32(const std::string& path)
{
    // A read-ahead taken without digests falls through to a full reading, since its leading bytes
    // may be only a prefix.
    if (const FileReadAhead* ahead = FileReadAheadOf(path); ahead && ahead->digests)
        return *ahead->digests;
    if (!IsCRC32TableBuilt())
        BuildCRC32Table();
    const std::unique_ptr<platform::fs::ByteSource> file = platform::fs::OpenSequentialRead(path);
    if (!file) {
        std::printf("%s can't be opened\n", path.c_str());
        std::printf("Failed to open the file.\n\t%s ... Skipping\n", path.c_str());
        return {};
    }
    DigestPair digests;
    const StreamEnd end = StreamWholeSource(*file, [&](std::span<const std::byte> block) { digests.Update(block); });
    // A Stop prints nothing, unlike a failed read, and both texts stay unset because the digests
    // cover only a prefix.
    if (end == StreamEnd::Stopped)
        return {};
    if (end == StreamEnd::Failed) {
        std::printf("%s can't be read\n", path.c_str());
        std::printf("Failed to read the file.\n\t%s\n\tError - CRC File Demo\n", path.c_str());
        return {};
    }
    return digests.Finish();
}
