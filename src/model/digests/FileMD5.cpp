#include "model/digests/FileMD5.h"

#include "model/digests/FileStreaming.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::array<std::uint32_t, 4> InitialState = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

// Shift amounts per round and the sine-derived constants of RFC 1321, in step order.
constexpr std::array<int, 16> Shifts = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};
constexpr std::array<std::uint32_t, 64> SineTable = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

std::uint32_t LoadLittleEndian(const std::byte* p)
{
    return std::to_integer<std::uint32_t>(p[0]) | std::to_integer<std::uint32_t>(p[1]) << 8
        | std::to_integer<std::uint32_t>(p[2]) << 16 | std::to_integer<std::uint32_t>(p[3]) << 24;
}

// One step of a round: the round function's value, the message word and the constant of step i.
template <std::size_t Round>
inline void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t word, std::size_t i)
{
    std::uint32_t f;
    if constexpr (Round == 0)
        f = d ^ (b & (c ^ d));
    else if constexpr (Round == 1)
        f = c ^ (d & (b ^ c));
    else if constexpr (Round == 2)
        f = b ^ c ^ d;
    else
        f = c ^ (b | ~d);
    a = b + std::rotl(a + f + word + SineTable[i], Shifts[Round * 4 + i % 4]);
}

} // namespace

FileMD5::FileMD5(const std::string& path, std::span<std::uint8_t, 16> digest)
    : state_(InitialState), count_{0, 0}, block_{}
{
    const std::unique_ptr<platform::fs::ByteSource> file = platform::fs::OpenSequentialRead(path);
    if (!file) {
        std::printf("%s can't be opened\n", path.c_str());
        return;
    }
    const StreamEnd end = StreamWholeSource(*file, [this](std::span<const std::byte> block) { Update(block); });
    if (end != StreamEnd::Whole) {
        // A digest of what came before the failure would describe another file; a Stop is no failure.
        if (end == StreamEnd::Failed)
            std::printf("%s can't be read\n", path.c_str());
        Clear();
        return;
    }
    Finish(digest);
    produced_ = true;
}

FileMD5::FileMD5() : state_(InitialState), count_{0, 0}, block_{} {}

FileMD5::~FileMD5() = default;

void FileMD5::Update(std::span<const std::byte> input)
{
    std::size_t used = (count_[0] >> 3) & 0x3F;
    const std::uint64_t bits = (std::uint64_t{count_[1]} << 32 | count_[0]) + std::uint64_t{input.size()} * 8;
    count_[0] = static_cast<std::uint32_t>(bits);
    count_[1] = static_cast<std::uint32_t>(bits >> 32);

    if (used != 0) {
        const std::size_t take = std::min(input.size(), 64 - used);
        std::memcpy(block_.data() + used, input.data(), take);
        input = input.subspan(take);
        used += take;
        if (used < 64)
            return;
        Transform(block_.data());
    }
    // Whole blocks straight from the input, without copying them.
    while (input.size() >= 64) {
        Transform(input.data());
        input = input.subspan(64);
    }
    if (!input.empty())
        std::memcpy(block_.data(), input.data(), input.size());
}

void FileMD5::Transform(const std::byte* block)
{
    std::array<std::uint32_t, 16> x;
    for (std::size_t i = 0; i < 16; ++i)
        x[i] = LoadLittleEndian(block + 4 * i);
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (std::size_t i = 0; i < 16; i += 4) {
        Step<0>(a, b, c, d, x[i], i);
        Step<0>(d, a, b, c, x[i + 1], i + 1);
        Step<0>(c, d, a, b, x[i + 2], i + 2);
        Step<0>(b, c, d, a, x[i + 3], i + 3);
    }
    for (std::size_t i = 16; i < 32; i += 4) {
        Step<1>(a, b, c, d, x[(5 * i + 1) % 16], i);
        Step<1>(d, a, b, c, x[(5 * (i + 1) + 1) % 16], i + 1);
        Step<1>(c, d, a, b, x[(5 * (i + 2) + 1) % 16], i + 2);
        Step<1>(b, c, d, a, x[(5 * (i + 3) + 1) % 16], i + 3);
    }
    for (std::size_t i = 32; i < 48; i += 4) {
        Step<2>(a, b, c, d, x[(3 * i + 5) % 16], i);
        Step<2>(d, a, b, c, x[(3 * (i + 1) + 5) % 16], i + 1);
        Step<2>(c, d, a, b, x[(3 * (i + 2) + 5) % 16], i + 2);
        Step<2>(b, c, d, a, x[(3 * (i + 3) + 5) % 16], i + 3);
    }
    for (std::size_t i = 48; i < 64; i += 4) {
        Step<3>(a, b, c, d, x[(7 * i) % 16], i);
        Step<3>(d, a, b, c, x[(7 * (i + 1)) % 16], i + 1);
        Step<3>(c, d, a, b, x[(7 * (i + 2)) % 16], i + 2);
        Step<3>(b, c, d, a, x[(7 * (i + 3)) % 16], i + 3);
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void FileMD5::Finish(std::span<std::uint8_t, 16> digest)
{
    std::array<std::byte, 8> length;
    for (std::size_t i = 0; i < 4; ++i) {
        length[i] = static_cast<std::byte>(count_[0] >> (8 * i));
        length[4 + i] = static_cast<std::byte>(count_[1] >> (8 * i));
    }
    // 0x80, then zeros up to 56 bytes modulo 64, then the bit count.
    const std::size_t used = (count_[0] >> 3) & 0x3F;
    std::array<std::byte, 64> padding{};
    padding[0] = std::byte{0x80};
    Update(std::span(padding).first(used < 56 ? 56 - used : 120 - used));
    Update(length);
    for (std::size_t i = 0; i < 16; ++i)
        digest[i] = static_cast<std::uint8_t>(state_[i / 4] >> (8 * (i % 4)));
    Clear();
}

void FileMD5::Clear()
{
    state_.fill(0);
    count_.fill(0);
    block_.fill(std::byte{0});
}

std::string FormatMD5Digest(std::span<const std::uint8_t, 16> digest)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (const std::uint8_t byte : digest) {
        text += Hex[byte >> 4];
        text += Hex[byte & 0x0F];
    }
    return text;
}
