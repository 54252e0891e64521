// Both digests of a file from one reading: every block goes to MD5 and CRC-32 alike, so a file
// costs one open and one pass whatever is asked.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct FileDigestTexts {
    std::optional<std::string> md5; // 32 hexadecimal digits
    std::optional<std::string> crc; // as FileCRC32 gives it
};

// A file that cannot be opened or read gives neither, with the lines FileMD5 and FileCRC32 print.
FileDigestTexts ReadMD5AndCRC32(const std::string& path);
