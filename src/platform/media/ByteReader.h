// Little-endian reading of an untrusted byte range: every read is checked against its end.
#pragma once

#include <cstdint>
#include <span>

#include "platform/media/Guid.h"
#include "platform/media/MediaError.h"

namespace platform::media {

// Walks a byte range from front to back, handing out views, little-endian numbers and GUIDs. Each
// read goes through Take, which alone moves the position, so a read that fails throws MediaError
// and leaves the position as it was. The bytes are not owned: the reader and the views it returns
// are usable only while the caller's buffer lives.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Remaining() const { return bytes_.size() - pos_; }

    std::span<const uint8_t> Take(uint64_t count)
    {
        // Compared before the count is narrowed to size_t, so a huge count cannot wrap into a
        // small one.
        if (count > Remaining())
            throw MediaError("The media header is cut short");
        const auto part = bytes_.subspan(pos_, static_cast<size_t>(count));
        pos_ += static_cast<size_t>(count);
        return part;
    }
    void Skip(uint64_t count) { Take(count); }

    uint8_t U8() { return Take(1)[0]; }
    uint16_t U16() { return static_cast<uint16_t>(Number(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Number(4)); }
    uint64_t U64() { return Number(8); }
    Guid ReadGuid()
    {
        Guid g;
        const auto part = Take(16);
        for (size_t i = 0; i < 16; ++i)
            g.bytes[i] = part[i];
        return g;
    }

private:
    uint64_t Number(int size)
    {
        const auto part = Take(static_cast<uint64_t>(size));
        uint64_t value = 0;
        // From the last byte down: the bytes 34 12 give 0x12, then 0x1234.
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | part[static_cast<size_t>(i)];
        return value;
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

} // namespace platform::media
