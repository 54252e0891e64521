// A file's fingerprint as an attribute object keeps it, in 32 bytes rather than 40: the system
// numbers a device in 32 bits (a major of 12, a minor of 20) and nanoseconds fit in 30, so both,
// the regular-file flag and whether there is a fingerprint at all share one word.
#pragma once

#include "platform/fs/FileFingerprint.h"

#include <cstdint>
#include <optional>

class KeptFingerprint {
public:
    KeptFingerprint() = default;
    // False, keeping none, for a fingerprint outside those bounds.
    bool Keep(const platform::fs::FileFingerprint& fingerprint);
    void Clear() { *this = KeptFingerprint(); }
    std::optional<platform::fs::FileFingerprint> Get() const;

private:
    static constexpr unsigned MajorBits = 12;
    static constexpr unsigned MinorBits = 20;
    static constexpr unsigned NanosecondBits = 30;
    static constexpr unsigned NanosecondShift = MajorBits + MinorBits;
    static constexpr std::uint64_t RegularBit = std::uint64_t{1} << (NanosecondShift + NanosecondBits);
    static constexpr std::uint64_t KeptBit = RegularBit << 1;

    std::uint64_t inode_ = 0;
    std::uint64_t size_ = 0;
    std::int64_t seconds_ = 0;
    std::uint64_t packed_ = 0; // minor, major, nanoseconds, regular, kept: from the lowest bit up
};
