#include "model/kinds/KeptFingerprint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

platform::fs::FileFingerprint Fingerprint(std::uint64_t major, std::uint64_t minor, std::uint32_t nanoseconds,
                                          bool regular)
{
    platform::fs::FileFingerprint fingerprint;
    fingerprint.Device = major << 32 | minor;
    fingerprint.Inode = std::numeric_limits<std::uint64_t>::max() - 3;
    fingerprint.Size = (std::uint64_t{1} << 40) + 7;
    fingerprint.ModifySeconds = -12'345'678'901;
    fingerprint.ModifyNanoseconds = nanoseconds;
    fingerprint.Regular = regular;
    return fingerprint;
}

} // namespace

// Every fingerprint the system can give is matched by itself alone, and its file's identity comes
// back whole; one beyond the bounds is not kept at all, so a file it stood for counts as never
// fingerprinted rather than as another state.
TEST(KeptFingerprint, MatchesEveryFingerprintTheSystemMakesByItselfAloneAndKeepsNoneBeyondIt)
{
    KeptFingerprint kept;
    EXPECT_FALSE(kept.IsKept());
    EXPECT_FALSE(kept.Matches(Fingerprint(0, 0, 0, false)));
    for (const platform::fs::FileFingerprint& given :
         {Fingerprint(0, 0, 0, false), Fingerprint(8, 1, 999'999'999, true), Fingerprint(4095, 0xFFFFF, 1, false),
          Fingerprint(259, 3, 500, true), Fingerprint(1, 1, 1u << 30, true)}) {
        ASSERT_TRUE(kept.Keep(given));
        EXPECT_TRUE(kept.Matches(given));
        ASSERT_TRUE(kept.Identity());
        EXPECT_EQ(kept.Identity()->device, given.Device);
        EXPECT_EQ(kept.Identity()->inode, given.Inode);
        // Any part of the file's state or identity told apart.
        for (int part = 0; part < 6; ++part) {
            platform::fs::FileFingerprint other = given;
            switch (part) {
            case 0: other.Size += 1; break;
            case 1: other.ModifySeconds += 1; break;
            case 2: other.ModifyNanoseconds ^= 1; break;
            case 3: other.Regular = !other.Regular; break;
            case 4: other.Inode -= 1; break;
            default: other.Device ^= 1; break;
            }
            EXPECT_FALSE(kept.Matches(other)) << part;
        }
    }
    for (const platform::fs::FileFingerprint& beyond :
         {Fingerprint(4096, 0, 0, true), Fingerprint(0, 0x100000, 0, true)}) {
        EXPECT_FALSE(kept.Keep(beyond));
        EXPECT_FALSE(kept.IsKept());
        EXPECT_FALSE(kept.Matches(beyond));
    }
}
