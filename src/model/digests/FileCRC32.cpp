/*
 * Computes a file's CRC-32 while streaming it block by block, and keeps the digest as hexadecimal
 * text with the byte count. The constructor does all the work, passing a running register through
 * UpdateCRC32, which relies on zlib, and formatting it only after the whole file was read.
 */
#include "model/digests/FileCRC32.h"

#include "model/digests/FileStreaming.h"

#include <zlib.h>

#include <cstdio>

std::array<std::uint32_t, 256> CRC32Table{};

namespace {

std::uint32_t ReverseBits(std::uint32_t value, int width)
{
    std::uint32_t out = 0;
    for (int i = 0; i < width; ++i, value >>= 1)
        out = (out << 1) | (value & 1);
    return out;
}

} // namespace

void BuildCRC32Table()
{
    for (std::uint32_t i = 0; i < 256; ++i) {
        // The index is bit-reversed, divided from the top bit down, and the result reversed back,
        // which yields the table for least-significant-bit-first CRC-32. Index 1 starts as
        // 0x80000000.
        std::uint32_t word = ReverseBits(i, 8) << 24;
        for (int bit = 0; bit < 8; ++bit)
            word = (word & 0x80000000u) ? (word << 1) ^ 0x04C11DB7u : word << 1;
        CRC32Table[i] = ReverseBits(word, 32);
    }
}

bool IsCRC32TableBuilt()
{
    // Entry 1 of the byte table is never zero once built.
    return CRC32Table[1] != 0;
}

std::uint32_t UpdateCRC32(std::uint32_t value, std::span<const std::byte> bytes)
{
    // zlib keeps the register complemented between calls.
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    return ~static_cast<std::uint32_t>(crc32_z(~value, data, bytes.size()));
}

FileCRC32::FileCRC32(const std::string& path)
{
    // A mail inspection may save and check attachments before any folder inspection built the table.
    if (!IsCRC32TableBuilt())
        BuildCRC32Table();
    const std::unique_ptr<platform::fs::ByteSource> file = platform::fs::OpenSequentialRead(path);
    if (!file) {
        std::printf("Failed to open the file.\n\t%s\n\tError - CRC File Demo\n", path.c_str());
        return;
    }
    // All ones is the complement of zlib's starting value 0, so the first block begins a fresh
    // checksum.
    std::uint32_t value = 0xFFFFFFFFu;
    const StreamEnd end = StreamWholeSource(*file, [&](std::span<const std::byte> block) {
        value = UpdateCRC32(value, block);
        size_ += block.size();
    });
    // An incomplete read leaves text_ empty, although size_ already counts the blocks that
    // arrived.
    if (end != StreamEnd::Whole) {
        if (end == StreamEnd::Failed)
            std::printf("Failed to read the file.\n\t%s\n\tError - CRC File Demo\n", path.c_str());
        return;
    }
    text_ = FormatCRC32(value);
}

std::string FormatCRC32(std::uint32_t value)
{
    // Room for eight digits and the terminator. The final complement happens here, and leading
    // zeros are not written: an empty file's register 0xFFFFFFFF gives "0".
    char digits[9];
    std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned>(~value));
    return digits;
}

FileCRC32::~FileCRC32() = default;
