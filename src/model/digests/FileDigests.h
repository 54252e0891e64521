// Both digests of a file from one reading: every block goes to MD5 and CRC-32 alike, so a file
// costs one open and one pass whatever is asked.
#pragma once

#include "model/digests/FileMD5.h"

#include <array>
#include <cstddef>
#include <span>
#include <cstdint>
#include <optional>
#include <string>

struct FileDigestTexts {
    std::optional<std::string> md5; // 32 hexadecimal digits
    std::optional<std::string> crc; // as FileCRC32 gives it
};

// Both digests fed block by block.
class DigestPair {
public:
    void Update(std::span<const std::byte> block);
    FileDigestTexts Finish();

private:
    FileMD5 md5_;
    std::uint32_t crc_ = 0xFFFFFFFFu;
};

// A file that cannot be opened or read gives neither, with the lines FileMD5 and FileCRC32 print.
FileDigestTexts ReadMD5AndCRC32(const std::string& path);
