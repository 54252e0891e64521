// The CRC-32 of a file's content, as zip and PNG compute it.
#pragma once

#include "shared/base/Base.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The byte table of the reflected CRC-32, the program's one, zero until BuildCRC32Table fills it.
extern std::array<std::uint32_t, 256> CRC32Table;

void BuildCRC32Table();
bool IsCRC32TableBuilt();

// Runs the register over the bytes (start with 0xFFFFFFFF, complement at the end). zlib's crc32
// does it, with this table among its own, at one speed in every build of ours: a byte loop over
// the table in a sanitized build took longer than the reading of a large file.
std::uint32_t UpdateCRC32(std::uint32_t value, std::span<const std::byte> bytes);

// The register's final value as the digest text: lower-case hexadecimal without leading zeros.
std::string FormatCRC32(std::uint32_t value);

class FileCRC32 : public Base {
public:
    // Computes the CRC-32 of the whole file; when the file can't be opened or a read fails, a line
    // goes to standard output and the text stays empty. Builds the tables when nobody has yet.
    explicit FileCRC32(const std::string& path);
    ~FileCRC32() override;

    FileCRC32(const FileCRC32&) = delete;
    FileCRC32& operator=(const FileCRC32&) = delete;

    // Lower-case hexadecimal without leading zeros ("0" for an empty file), or empty.
    const std::string& GetText() const { return text_; }

private:
    std::uint64_t size_ = 0;
    std::string text_;
};
