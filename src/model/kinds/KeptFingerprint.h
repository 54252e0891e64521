// A file's fingerprint as an attribute object keeps it, in 24 bytes rather than 40: the file's
// identity (the system numbers a device in 32 bits, a major of 12 and a minor of 20) as it is, and
// its state (size, modification time, whether it is a regular file) as a 64-bit digest, which the
// fingerprint taken later is compared with. A walk keeps one in each of its objects.
#pragma once

#include "platform/fs/FileFingerprint.h"

#include <cstdint>
#include <optional>

// Which file a fingerprint was taken of.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

class KeptFingerprint {
public:
    KeptFingerprint() = default;
    // False, keeping none, for a fingerprint outside those bounds.
    bool Keep(const platform::fs::FileFingerprint& fingerprint);
    void Clear() { *this = KeptFingerprint(); }
    bool IsKept() const { return (packed_ & KeptBit) != 0; }
    // Whether `now` is a fingerprint of the same file in the same state; false when none is kept.
    bool Matches(const platform::fs::FileFingerprint& now) const;
    std::optional<FileIdentity> Identity() const;

private:
    static constexpr unsigned MajorBits = 12;
    static constexpr unsigned MinorBits = 20;
    static constexpr std::uint64_t KeptBit = std::uint64_t{1} << (MajorBits + MinorBits);

    static std::uint64_t StateOf(const platform::fs::FileFingerprint& fingerprint);

    std::uint64_t inode_ = 0;
    std::uint64_t state_ = 0;
    std::uint64_t packed_ = 0; // minor, major, kept: from the lowest bit up
};
