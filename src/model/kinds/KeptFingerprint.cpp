#include "model/kinds/KeptFingerprint.h"

namespace {

constexpr std::uint64_t Mask(unsigned bits)
{
    return (std::uint64_t{1} << bits) - 1;
}

} // namespace

bool KeptFingerprint::Keep(const platform::fs::FileFingerprint& fingerprint)
{
    const std::uint64_t major = fingerprint.Device >> 32;
    const std::uint64_t minor = fingerprint.Device & Mask(32);
    if (major > Mask(MajorBits) || minor > Mask(MinorBits) || fingerprint.ModifyNanoseconds > Mask(NanosecondBits)) {
        Clear();
        return false;
    }
    inode_ = fingerprint.Inode;
    size_ = fingerprint.Size;
    seconds_ = fingerprint.ModifySeconds;
    packed_ = minor | major << MinorBits | std::uint64_t{fingerprint.ModifyNanoseconds} << NanosecondShift
        | (fingerprint.Regular ? RegularBit : 0) | KeptBit;
    return true;
}

std::optional<platform::fs::FileFingerprint> KeptFingerprint::Get() const
{
    if ((packed_ & KeptBit) == 0)
        return std::nullopt;
    platform::fs::FileFingerprint fingerprint;
    fingerprint.Device = (packed_ >> MinorBits & Mask(MajorBits)) << 32 | (packed_ & Mask(MinorBits));
    fingerprint.Inode = inode_;
    fingerprint.Size = size_;
    fingerprint.ModifySeconds = seconds_;
    fingerprint.ModifyNanoseconds = static_cast<std::uint32_t>(packed_ >> NanosecondShift & Mask(NanosecondBits));
    fingerprint.Regular = (packed_ & RegularBit) != 0;
    return fingerprint;
}
