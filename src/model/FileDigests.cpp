/*
 * Feeds each block of a file to an MD5 state and a running CRC-32, then formats both results as
 * text.
 */
#include "model/FileDigests.h"

#include "model/FileCRC32.h"
#include "model/FileMD5.h"
#include "model/FileStreaming.h"

#include <cstdio>
#include <memory>

FileDigestTexts ReadMD5AndCRC32(const std::string& path)
{
    if (!IsCRC32TableBuilt())
        BuildCRC32Table();
    const std::unique_ptr<platform::fs::ByteSource> file = platform::fs::OpenSequentialRead(path);
    if (!file) {
        std::printf("%s can't be opened\n", path.c_str());
        std::printf("Failed to open the file.\n\t%s ... Skipping\n", path.c_str());
        return {};
    }
    FileMD5 md5;
    // The running value starts with all bits set, and each block continues from what the previous
    // one left.
    std::uint32_t crc = 0xFFFFFFFFu;
    const bool whole = StreamWholeSource(*file, [&](std::span<const std::byte> block) {
        md5.Update(block);
        crc = UpdateCRC32(crc, block);
    });
    // Leaves before Finish, so the digests of a partly read file are never given out.
    if (!whole) {
        std::printf("%s can't be read\n", path.c_str());
        std::printf("Failed to read the file.\n\t%s\n\tError - CRC File Demo\n", path.c_str());
        return {};
    }
    std::array<std::uint8_t, 16> digest{};
    md5.Finish(digest);
    return FileDigestTexts{FormatMD5Digest(digest), FormatCRC32(crc)};
}
