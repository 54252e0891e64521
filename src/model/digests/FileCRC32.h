// The CRC-32 of a file's content, as zip and PNG compute it.
#pragma once

#include "shared/base/Base.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Slicing tables of the reflected CRC-32: table 0 is the classic byte table, table k gives the
// effect of a byte followed by k zero bytes, so eight bytes cost eight look-ups in one step.
using CRC32Tables = std::array<std::array<std::uint32_t, 256>, 8>;

// The program's one set of tables, zero until BuildCRC32Table fills them.
extern CRC32Tables CRC32Table;

void BuildCRC32Table();
bool IsCRC32TableBuilt();

// Runs the register over the bytes (start with 0xFFFFFFFF, complement at the end). The tables must
// be built.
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
