/*
 * Checks the MD5 and CRC-32 of files against outside tools and known values, and then the reading
 * that feeds them. Files are read in blocks through a replaceable opener, so fake sources can
 * stand in for a failing disk, a file that grew or one too large to finish. A digest is either
 * complete or absent: a read error prints a line and gives none, while a Stop gives none silently.
 * The opener, the CRC table and the beat and Stop hooks are shared by the process, and the helper
 * classes put back the opener and the hooks when a test ends.
 */
#include "model/digests/FileCRC32.h"
#include "model/digests/FileDigests.h"
#include "model/digests/FileMD5.h"
#include "model/digests/FileReadAhead.h"
#include "model/digests/FileStreaming.h"
#include "support/ScratchFolder.h"
#include "support/WholeFileSource.h"
#include "platform/box/Heartbeat.h"
#include "platform/box/StopQuery.h"
#include "platform/fs/SequentialRead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

std::string RandomBytes(std::size_t size)
{
    // A fixed seed makes each call repeat the same sequence, so failures can be reproduced and a
    // longer string begins with the bytes of a shorter one.
    std::mt19937 generator(20261215);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

std::string Md5sumOf(const std::string& path)
{
    // md5sum prints 32 hex digits before the file name, and only those are kept.
    return CommandOutput("md5sum " + ShellQuoted(path)).substr(0, 32);
}

std::string ZlibCrcOf(const std::string& path)
{
    // Python's %x writes no leading zeros, which matches the form GetText uses. The newline that
    // print adds is removed below.
    std::string out = CommandOutput("/usr/bin/python3 -c \"import sys, zlib; "
                                    "print('%x' % zlib.crc32(open(sys.argv[1], 'rb').read()))\" "
                                    + ShellQuoted(path));
    out.erase(std::remove(out.begin(), out.end(), '\n'), out.end());
    return out;
}

// A source that yields some bytes and then fails, as a disk with a bad sector would.
class FailingSource final : public platform::fs::ByteSource {
public:
    explicit FailingSource(std::size_t good) : good_(good) {}
    std::optional<std::size_t> Read(std::span<std::byte> into) override
    {
        // The failure comes on the read after the good bytes have run out. Up to then reads
        // succeed, the last one possibly short, so a reader has already taken in data when the
        // error arrives.
        if (good_ == 0)
            return std::nullopt;
        const std::size_t n = std::min(good_, into.size());
        std::fill_n(into.begin(), n, std::byte{'x'});
        good_ -= n;
        return n;
    }

private:
    std::size_t good_;
};

// A file's bytes with the size it had when opened; a read past the bytes fails, when asked to, as
// a read that needs to find the end must not happen.
class SizedSource final : public platform::fs::ByteSource {
public:
    SizedSource(std::string bytes, std::uint64_t sizeAtOpen, bool failAtEnd)
        : bytes_(std::move(bytes)), sizeAtOpen_(sizeAtOpen), failAtEnd_(failAtEnd)
    {}
    std::optional<std::size_t> Read(std::span<std::byte> into) override
    {
        // With failAtEnd_ set, one read too many is an error. Otherwise n becomes 0 below, which
        // is how a source reports its end.
        if (position_ == bytes_.size() && failAtEnd_)
            return std::nullopt;
        const std::size_t n = std::min(into.size(), bytes_.size() - position_);
        std::memcpy(into.data(), bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    std::optional<std::uint64_t> SizeAtOpen() const override { return sizeAtOpen_; }

private:
    std::string bytes_;
    std::uint64_t sizeAtOpen_;
    bool failAtEnd_;
    std::size_t position_ = 0;
};

// Replaces the file opener for one test.
class FakeOpener {
public:
    explicit FakeOpener(platform::fs::ReadOpener opener) : previous_(platform::fs::ReplaceReadOpener(std::move(opener)))
    {}
    ~FakeOpener() { platform::fs::ReplaceReadOpener(std::move(previous_)); }

private:
    platform::fs::ReadOpener previous_;
};

} // namespace

TEST(Digests, EqualMd5sumAndZlib)
{
    ScratchFolder folder;
    struct Case {
        const char* name;
        std::size_t size;
    };
    // The sizes cover no data, less than a block, exactly one block, and a long file with 7 bytes
    // over.
    const Case cases[] = {
        {"empty", 0},
        {"one byte", 1},
        {"one block", StreamBlockSize},
        {"1 MiB + 7", (1u << 20) + 7},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Write(c.name, RandomBytes(c.size));
        std::array<std::uint8_t, 16> digest{};
        FileMD5 md5(path, digest);
        ASSERT_TRUE(md5.IsDigestProduced()) << c.name;
        EXPECT_EQ(FormatMD5Digest(digest), Md5sumOf(path)) << c.name;
        EXPECT_EQ(FileCRC32(path).GetText(), ZlibCrcOf(path)) << c.name;
    }
}

TEST(Digests, KnownValuesOfShortTexts)
{
    ScratchFolder folder;
    std::array<std::uint8_t, 16> digest{};
    EXPECT_TRUE(FileMD5(folder.Write("empty", ""), digest).IsDigestProduced());
    EXPECT_EQ(FormatMD5Digest(digest), "d41d8cd98f00b204e9800998ecf8427e");
    // The register starts with all bits set and is inverted at the end, so with no bytes in
    // between the result is 0, written as a single digit.
    EXPECT_EQ(FileCRC32(folder / "empty").GetText(), "0");
    EXPECT_EQ(FileCRC32(folder.Write("check", "123456789")).GetText(), "cbf43926");
    // A value whose top digit is zero is written without it.
    EXPECT_EQ(FileCRC32(folder.Write("quote", "\"")).GetText(), "762ae69");
}

TEST(Digests, ByteTableIsTheReflectedCrc32Table)
{
    BuildCRC32Table();
    EXPECT_EQ(CRC32Table[0], 0u);
    EXPECT_EQ(CRC32Table[1], 0x77073096u);
    // Entry 128 is the reflected polynomial itself: seven shifts bring 0x80 down to 1, and the
    // eighth shifts that bit out and applies the polynomial.
    EXPECT_EQ(CRC32Table[128], 0xEDB88320u);
    EXPECT_EQ(CRC32Table[255], 0x2D02EF8Du);
}

// The register runs through zlib: fed in pieces of any length and alignment it gives what one
// table look-up per byte gives.
TEST(Digests, TheRegisterIsTheTablesOverAnyPieces)
{
    BuildCRC32Table();
    const std::string bytes = RandomBytes(3000);
    const auto* data = reinterpret_cast<const std::byte*>(bytes.data());
    std::uint32_t byByte = 0xFFFFFFFFu;
    // The cast stops a negative char from being sign-extended. Neither side inverts the register
    // at the end, so the two can be compared directly.
    for (const char c : bytes)
        byByte = CRC32Table[(byByte ^ static_cast<unsigned char>(c)) & 0xFF] ^ (byByte >> 8);
    std::mt19937 generator(7);
    for (int round = 0; round < 20; ++round) {
        std::uint32_t value = 0xFFFFFFFFu;
        for (std::size_t at = 0; at < bytes.size();) {
            // Pieces are 0 to 69 bytes long, the last one cut to what is left. Empty pieces must
            // leave the register unchanged, and the odd lengths shift the alignment of the next
            // piece.
            const std::size_t piece = std::min<std::size_t>(generator() % 70, bytes.size() - at);
            value = UpdateCRC32(value, {data + at, piece});
            at += piece;
        }
        ASSERT_EQ(value, byByte) << round;
    }
}

TEST(Digests, CrcBuildsItsTableWhenNobodyHas)
{
    ScratchFolder folder;
    const std::string path = folder.Write("data", RandomBytes(1000));
    BuildCRC32Table();
    const std::string before = FileCRC32(path).GetText();
    // Wipes the shared table, so the second digest comes out equal only if FileCRC32 notices and
    // builds it again.
    CRC32Table = {};
    ASSERT_FALSE(IsCRC32TableBuilt());
    EXPECT_EQ(FileCRC32(path).GetText(), before);
    EXPECT_TRUE(IsCRC32TableBuilt());
}

TEST(Digests, ReadErrorMidwayGivesNoDigest)
{
    FakeOpener fake([](const std::string&) {
        // One full block and 100 more bytes succeed before the error, so both digests are already
        // under way when it comes.
        return std::unique_ptr<platform::fs::ByteSource>(std::make_unique<FailingSource>(StreamBlockSize + 100));
    });
    std::array<std::uint8_t, 16> digest;
    // The fill pattern shows whether a failed reading touches the caller's array; every byte must
    // still be 0xAA.
    digest.fill(0xAA);
    testing::internal::CaptureStdout();
    FileMD5 md5("/data/bad.bin", digest);
    FileCRC32 crc("/data/bad.bin");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(md5.IsDigestProduced());
    EXPECT_TRUE(std::all_of(digest.begin(), digest.end(), [](std::uint8_t b) { return b == 0xAA; }));
    EXPECT_EQ(crc.GetText(), "");
    EXPECT_EQ(out,
              "/data/bad.bin can't be read\n"
              "Failed to read the file.\n\t/data/bad.bin\n\tError - CRC File Demo\n");
}

TEST(Digests, UnopenableFileGivesNoDigest)
{
    ScratchFolder folder;
    const std::string missing = folder / "missing";
    std::array<std::uint8_t, 16> digest{};
    testing::internal::CaptureStdout();
    FileMD5 md5(missing, digest);
    FileCRC32 crc(missing);
    // A folder exists but can't be opened as a file, and it gives the same message as a missing
    // path. The expected output lists the messages in the order the three objects are made.
    FileCRC32 onFolder(folder.Path().string());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(md5.IsDigestProduced());
    EXPECT_EQ(crc.GetText(), "");
    EXPECT_EQ(onFolder.GetText(), "");
    EXPECT_EQ(out,
              missing
                  + " can't be opened\n"
                    "Failed to open the file.\n\t"
                  + missing
                  + "\n\tError - CRC File Demo\n"
                    "Failed to open the file.\n\t"
                  + folder.Path().string() + "\n\tError - CRC File Demo\n");
}

// Both digests come from one reading of the file, equal to what each digest gives alone.
TEST(Digests, BothFromOneReading)
{
    ScratchFolder folder;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, StreamBlockSize + 13}) {
        const std::string path = folder.Write("data" + std::to_string(size), RandomBytes(size));
        int opens = 0;
        // Declared after the counter it refers to, so it is destroyed first and the opener never
        // outlives the counter. Each size starts again from 0 opens.
        FakeOpener counting([&](const std::string& opened) {
            ++opens;
            return std::unique_ptr<platform::fs::ByteSource>(std::make_unique<testsupport::WholeFileSource>(opened));
        });
        const FileDigestTexts both = ReadMD5AndCRC32(path);
        EXPECT_EQ(opens, 1) << size;
        ASSERT_TRUE(both.md5 && both.crc) << size;
        EXPECT_EQ(*both.md5, Md5sumOf(path)) << size;
        EXPECT_EQ(*both.crc, ZlibCrcOf(path)) << size;
    }
}

TEST(Digests, BothFromOneReadingFailTogether)
{
    FakeOpener fake([](const std::string&) {
        return std::unique_ptr<platform::fs::ByteSource>(std::make_unique<FailingSource>(100));
    });
    testing::internal::CaptureStdout();
    // One failed reading prints the lines of both digests, MD5 first, and leaves both texts empty.
    const FileDigestTexts both = ReadMD5AndCRC32("/data/bad.bin");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "/data/bad.bin can't be read\nFailed to read the file.\n\t/data/bad.bin\n\tError - CRC File Demo\n");
    EXPECT_FALSE(both.md5);
    EXPECT_FALSE(both.crc);
}

// A read ahead ends at the size the file had when it was opened, without the read that finds the
// end; a file that grew since is read to its real end, into both digests.
TEST(Digests, AReadAheadEndsAtTheSizeTheFileHadWhenOpened)
{
    BuildCRC32Table();
    ScratchFolder folder;
    const std::function<bool()> stop = [] { return false; };
    for (const bool digests : {false, true}) {
        SCOPED_TRACE(digests);
        const std::string bytes = RandomBytes(700);
        // The source claims exactly its 700 bytes and fails on any read beyond them, so success
        // proves that the reading stopped at the known size.
        SizedSource exact(bytes, bytes.size(), true);
        FileReadAhead read;
        ASSERT_TRUE(ReadFileAhead(exact, digests, stop, read));
        EXPECT_TRUE(read.wholeFile);
        EXPECT_EQ(std::string(read.leading.begin(), read.leading.end()), bytes);

        const std::string grown = RandomBytes(StreamBlockSize + 300);
        // The source claims 100 bytes at opening but holds a block and 300 more. Without digests
        // the reading keeps the leading bytes and doesn't count as the whole file. With digests it
        // must run to the real end, or the MD5 would differ from that of the full content.
        SizedSource longer(grown, 100, false);
        FileReadAhead all;
        ASSERT_TRUE(ReadFileAhead(longer, digests, stop, all));
        EXPECT_EQ(all.leading.size(), ReadAheadLeadingBytes);
        EXPECT_EQ(all.wholeFile, digests);
        if (digests) {
            ASSERT_TRUE(all.digests && all.digests->md5);
            EXPECT_EQ(*all.digests->md5, Md5sumOf(folder.Write("grown", grown)));
        }
    }
}

namespace {

// A Stop clicked at the first beat of a reading, as the user of its window would.
int beats = 0;
void CountBeat()
{
    ++beats;
}
bool StopAfterFirstBeat()
{
    return beats > 0;
}

// Installs the beat and the Stop query for one test.
class StopAtFirstBeat {
public:
    StopAtFirstBeat()
        : beat_(platform::box::InstallBeatFunction(&CountBeat)),
          query_(platform::box::InstallStopQuery(&StopAfterFirstBeat))
    {
        // Every test starts with no beats, so the query says no until the first one.
        beats = 0;
    }
    ~StopAtFirstBeat()
    {
        platform::box::InstallStopQuery(query_);
        platform::box::InstallBeatFunction(beat_);
    }
    // A copy would restore the earlier hooks a second time when destroyed, so copying is ruled
    // out.
    StopAtFirstBeat(const StopAtFirstBeat&) = delete;
    StopAtFirstBeat& operator=(const StopAtFirstBeat&) = delete;

private:
    platform::box::BeatFunction beat_;
    platform::box::StopQueryFunction query_;
};

} // namespace

// A large file's digests beat once a block, and a Stop clicked meanwhile ends the reading at the
// next block: the file gets no digest, and no line says it failed.
TEST(Digests, AStopEndsALongReadingWithoutAFailure)
{
    const StopAtFirstBeat stop;
    std::size_t handedOver = 0;
    // 2 to the power of 40 bytes, far more than a test could read through, so a Stop that was
    // ignored would show as a test that hangs.
    FailingSource endless(std::size_t{1} << 40);
    EXPECT_EQ(StreamWholeSource(endless, [&](std::span<const std::byte> block) { handedOver += block.size(); }),
              StreamEnd::Stopped);
    // The first block is handed over and one beat counted, after which the query says yes and no
    // second block follows.
    EXPECT_EQ(handedOver, StreamBlockSize);
    EXPECT_EQ(beats, 1);

    FakeOpener fake([](const std::string&) {
        return std::unique_ptr<platform::fs::ByteSource>(std::make_unique<FailingSource>(std::size_t{1} << 40));
    });
    testing::internal::CaptureStdout();
    // The count is still 1 from the reading above, so the query says yes from the start. These
    // three readings must therefore end without another beat and without printing a failure.
    const FileDigestTexts both = ReadMD5AndCRC32("/data/huge.bin");
    std::array<std::uint8_t, 16> digest{};
    const FileMD5 md5("/data/huge.bin", digest);
    const FileCRC32 crc("/data/huge.bin");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(both.md5 || both.crc);
    EXPECT_FALSE(md5.IsDigestProduced());
    EXPECT_EQ(crc.GetText(), "");
    EXPECT_EQ(beats, 1) << "a reading went on after the Stop";
}
