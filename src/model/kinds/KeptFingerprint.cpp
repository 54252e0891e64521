/*
 * Reduces a file's fingerprint to its inode, a 64-bit mix of size, modify time and regular flag,
 * and one word packing the device numbers with a kept bit. Matches rebuilds the identity from that
 * word and mixes the new fingerprint the same way to compare.
 */
#include "model/kinds/KeptFingerprint.h"

namespace {

constexpr std::uint64_t Mask(unsigned bits)
{
    // Needs fewer than 64 bits, as a full-width shift is undefined; 32 gives 0xFFFFFFFF.
    return (std::uint64_t{1} << bits) - 1;
}

// A step of a 64-bit mix in which every bit of the input moves about half of the output's.
constexpr std::uint64_t Mixed(std::uint64_t x)
{
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9;
    x ^= x >> 27;
    x *= 0x94D049BB133111EB;
    return x ^ (x >> 31);
}

} // namespace

std::uint64_t KeptFingerprint::StateOf(const platform::fs::FileFingerprint& fingerprint)
{
    std::uint64_t state = Mixed(fingerprint.Size);
    state = Mixed(state ^ static_cast<std::uint64_t>(fingerprint.ModifySeconds));
    return Mixed(state ^ (std::uint64_t{fingerprint.ModifyNanoseconds} << 1 | (fingerprint.Regular ? 1 : 0)));
}

bool KeptFingerprint::Keep(const platform::fs::FileFingerprint& fingerprint)
{
    const std::uint64_t major = fingerprint.Device >> 32;
    const std::uint64_t minor = fingerprint.Device & Mask(32);
    // A device number too wide for its field would be cut and could match another device, so
    // nothing is kept, not even an earlier fingerprint.
    if (major > Mask(MajorBits) || minor > Mask(MinorBits)) {
        Clear();
        return false;
    }
    inode_ = fingerprint.Inode;
    state_ = StateOf(fingerprint);
    packed_ = minor | major << MinorBits | KeptBit;
    return true;
}

std::optional<FileIdentity> KeptFingerprint::Identity() const
{
    if (!IsKept())
        return std::nullopt;
    return FileIdentity{(packed_ >> MinorBits & Mask(MajorBits)) << 32 | (packed_ & Mask(MinorBits)), inode_};
}

bool KeptFingerprint::Matches(const platform::fs::FileFingerprint& now) const
{
    const std::optional<FileIdentity> identity = Identity();
    return identity && identity->device == now.Device && identity->inode == now.Inode && state_ == StateOf(now);
}
