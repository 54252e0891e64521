#include "model/digests/FileCRC32.h"

#include "model/digests/FileStreaming.h"

#include <cstdio>

CRC32Tables CRC32Table{};

namespace {

std::uint32_t ReverseBits(std::uint32_t value, int width)
{
    std::uint32_t out = 0;
    for (int i = 0; i < width; ++i, value >>= 1)
        out = (out << 1) | (value & 1);
    return out;
}

std::uint32_t LoadLittleEndian(const std::byte* p)
{
    return std::to_integer<std::uint32_t>(p[0]) | std::to_integer<std::uint32_t>(p[1]) << 8
        | std::to_integer<std::uint32_t>(p[2]) << 16 | std::to_integer<std::uint32_t>(p[3]) << 24;
}

} // namespace

void BuildCRC32Table()
{
    std::array<std::uint32_t, 256>& bytes = CRC32Table[0];
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t word = ReverseBits(i, 8) << 24;
        for (int bit = 0; bit < 8; ++bit)
            word = (word & 0x80000000u) ? (word << 1) ^ 0x04C11DB7u : word << 1;
        bytes[i] = ReverseBits(word, 32);
    }
    for (std::size_t k = 1; k < CRC32Table.size(); ++k)
        for (std::size_t i = 0; i < 256; ++i)
            CRC32Table[k][i] = (CRC32Table[k - 1][i] >> 8) ^ bytes[CRC32Table[k - 1][i] & 0xFF];
}

bool IsCRC32TableBuilt()
{
    // Entry 1 of the byte table is never zero once built.
    return CRC32Table[0][1] != 0;
}

std::uint32_t UpdateCRC32(std::uint32_t value, std::span<const std::byte> bytes)
{
    const CRC32Tables& t = CRC32Table;
    const std::byte* p = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 8; left -= 8, p += 8) {
        const std::uint32_t low = LoadLittleEndian(p) ^ value;
        const std::uint32_t high = LoadLittleEndian(p + 4);
        value = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24]
            ^ t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
    }
    for (; left > 0; --left, ++p)
        value = t[0][(value ^ std::to_integer<std::uint32_t>(*p)) & 0xFF] ^ (value >> 8);
    return value;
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
    std::uint32_t value = 0xFFFFFFFFu;
    const StreamEnd end = StreamWholeSource(*file, [&](std::span<const std::byte> block) {
        value = UpdateCRC32(value, block);
        size_ += block.size();
    });
    if (end != StreamEnd::Whole) {
        if (end == StreamEnd::Failed)
            std::printf("Failed to read the file.\n\t%s\n\tError - CRC File Demo\n", path.c_str());
        return;
    }
    text_ = FormatCRC32(value);
}

std::string FormatCRC32(std::uint32_t value)
{
    char digits[9];
    std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned>(~value));
    return digits;
}

FileCRC32::~FileCRC32() = default;
