// Damaged compound files are refused with a storage code, never read past their end or walked
// forever; the inputs the fuzz target once failed on stay here as a regression.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "StorageTestSupport.h"
#include "fuzz/ExerciseStorage.h"
#include "platform/storage/compound/ByteSource.h"
#include "platform/storage/compound/CompoundFile.h"
#include "platform/storage/StorageFailure.h"

namespace {

using namespace platform::storage;
using namespace storage_test;

// Offsets in report.doc: 512-byte sectors, the FAT in sector 0, the directory in sector 15, the
// mini FAT in sector 2; entry 4 is the summary stream (mini sector 26, 348 bytes).
constexpr std::size_t Fat = 512;
constexpr std::size_t Directory = 16 * 512;
constexpr std::size_t MiniFat = 3 * 512;
constexpr std::size_t Entry = 128;

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t Get32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

// Where the summary stream starts in the file: it is the first place that names its format id.
std::size_t SummaryStreamAt(const std::vector<std::uint8_t>& bytes)
{
    const auto id = GuidToBytes(FMTID_SummaryInformation);
    auto it = std::search(bytes.begin(), bytes.end(), id.begin(), id.end());
    return static_cast<std::size_t>(it - bytes.begin()) - 28;
}

// Where the value of the summary's property `pid` starts.
std::size_t SummaryValueAt(const std::vector<std::uint8_t>& bytes, std::uint32_t pid)
{
    const std::size_t section = SummaryStreamAt(bytes) + Get32(bytes, SummaryStreamAt(bytes) + 44);
    for (std::uint32_t i = 0; i < Get32(bytes, section + 4); ++i) {
        if (Get32(bytes, section + 8 + 8 * i) == pid) {
            return section + Get32(bytes, section + 12 + 8 * i);
        }
    }
    return 0;
}

struct Damage {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    StatusCode atOpen;    // of the compound file
    StatusCode atSummary; // of the summary set, when the file opens
    bool othersRead = true;
};

class DamagedFile : public testing::TestWithParam<Damage> {};

void ExpectRefusal(const Damage& damage, StatusCode atOpen, std::unique_ptr<IStorage> storage)
{
    ASSERT_EQ(atOpen, damage.atOpen);
    if (storage) {
        std::unique_ptr<IPropertySetStorage> sets;
        ASSERT_EQ(storage->QueryInterface(IID_IPropertySetStorage, sets), S_OK);
        std::unique_ptr<IPropertyStorage> set;
        EXPECT_EQ(sets->Open(FMTID_SummaryInformation, STGM_SHARE_EXCLUSIVE, set), damage.atSummary);
        // The other sets still read, unless the damage is common to them.
        EXPECT_EQ(Succeeded(sets->Open(FMTID_UserDefinedProperties, STGM_SHARE_EXCLUSIVE, set)), damage.othersRead);
    }
}

// Read from memory and from the disk, which reads the sectors of a stream in runs.
TEST_P(DamagedFile, IsRefusedWithAStorageCode)
{
    const Damage& damage = GetParam();
    auto bytes = ReadBytes(FixturePath("report.doc"));
    Put32(bytes, damage.at, damage.value);
    std::unique_ptr<IStorage> storage;
    StatusCode code = StgOpenStorageOnBytes(bytes, STGM_SHARE_EXCLUSIVE, storage);
    ExpectRefusal(damage, code, std::move(storage));
    const TempFolder folder;
    const std::string path = folder.Path() + "/damaged.doc";
    WriteBytes(path, bytes);
    code = StgOpenStorage(path, STGM_SHARE_EXCLUSIVE, storage);
    ExpectRefusal(damage, code, std::move(storage));
    storage_fuzz::ExerciseStorage(bytes);
}

// The slides' directory starts the file's sector 893; the root's size says how long the mini
// stream is, which no longer fits its chain. A stream of no bytes needs no mini stream.
TEST(DamagedFile, AnEmptyStreamReadsWhenTheMiniStreamIsDamaged)
{
    auto bytes = ReadBytes(FixturePath("slides.ppt"));
    Put32(bytes, 894 * 512 + 120, 0x00F00000);
    CompoundFile file(MemorySource(bytes), false);
    EXPECT_EQ(file.ReadStream(u"Pictures"), std::vector<std::uint8_t>{});
    EXPECT_THROW(file.ReadStream(u"Current User"), StorageFailure);
}

// The file's last sector is part of a stream: what the cut left of it reads as it was, the rest
// as zeros, the same from the disk as from memory.
TEST(DamagedFile, AFileCutInsideItsLastSectorReadsTheRestAsZeros)
{
    const auto whole = ReadBytes(FixturePath("version4.doc"));
    constexpr std::size_t CutBytes = 3000;
    auto cut = whole;
    cut.resize(whole.size() - CutBytes);
    const TempFolder folder;
    const std::string path = folder.Path() + "/cut.doc";
    WriteBytes(path, cut);
    CompoundFile original(MemorySource(whole), false);
    CompoundFile fromMemory(MemorySource(cut), false);
    CompoundFile fromDisk(OpenFileSource(path, false, FileLock::None), false);
    for (const std::u16string& name : original.StreamNames()) {
        const auto memory = fromMemory.ReadStream(name);
        ASSERT_TRUE(memory);
        EXPECT_EQ(fromDisk.ReadStream(name), memory);
    }
    const auto full = original.ReadStream(u"WordDocument");
    const auto read = fromDisk.ReadStream(u"WordDocument");
    ASSERT_TRUE(full && read);
    ASSERT_EQ(read->size(), full->size());
    // The stream's 6,000 bytes end 2,192 bytes before the file's.
    const std::size_t kept = full->size() - (CutBytes - 2192);
    EXPECT_TRUE(std::equal(full->begin(), full->begin() + static_cast<std::ptrdiff_t>(kept), read->begin()));
    EXPECT_TRUE(std::all_of(read->begin() + static_cast<std::ptrdiff_t>(kept), read->end(),
                            [](std::uint8_t b) { return b == 0; }));
    EXPECT_NE(*read, *full);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFile,
    testing::Values(
        Damage{"no signature", 0, 0x12345678, STG_E_FILEALREADYEXISTS, S_OK},
        Damage{"version 5", 24, 0x0005003E, STG_E_INVALIDHEADER, S_OK},
        Damage{"sector shift 10", 28, 0x000AFFFE, STG_E_INVALIDHEADER, S_OK},
        Damage{"more FAT sectors than the file has", 44, 1000, STG_E_DOCFILECORRUPT, S_OK},
        Damage{"FAT sector beyond the end", 76, 5000, STG_E_DOCFILECORRUPT, S_OK},
        Damage{"directory chain loops", Fat + 15 * 4, 15, STG_E_DOCFILECORRUPT, S_OK},
        Damage{"tree link back to itself", Directory + Entry + 68, 1, STG_E_DOCFILECORRUPT, S_OK},
        Damage{"tree link outside", Directory + 4 * Entry + 72, 999, STG_E_DOCFILECORRUPT, S_OK},
        Damage{"stream larger than its chain", Directory + 4 * Entry + 120, 0x7FFFFFFF, S_OK, STG_E_DOCFILECORRUPT},
        Damage{"mini chain loops", MiniFat + 26 * 4, 26, S_OK, STG_E_DOCFILECORRUPT},
        Damage{"mini sector outside", Directory + 4 * Entry + 116, 100000, S_OK, STG_E_DOCFILECORRUPT},
        Damage{"mini stream larger than its chain", Directory + 120, 0x00F00000, S_OK, STG_E_DOCFILECORRUPT, false}),
    [](const testing::TestParamInfo<Damage>& damage) {
        std::string name = damage.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(DamagedFile, ASectionLargerThanItsStreamIsRefused)
{
    auto bytes = ReadBytes(FixturePath("report.doc"));
    const std::size_t stream = SummaryStreamAt(bytes);
    Put32(bytes, stream + Get32(bytes, stream + 44), 0x10000);
    std::unique_ptr<IStorage> storage;
    ASSERT_EQ(StgOpenStorageOnBytes(bytes, STGM_SHARE_EXCLUSIVE, storage), S_OK);
    std::unique_ptr<IPropertySetStorage> sets;
    storage->QueryInterface(IID_IPropertySetStorage, sets);
    std::unique_ptr<IPropertyStorage> set;
    EXPECT_EQ(sets->Open(FMTID_SummaryInformation, STGM_SHARE_EXCLUSIVE, set), STG_E_DOCFILECORRUPT);
}

// A bad value is passed over like an absent one; a value of another type keeps its type.
TEST(DamagedFile, ABadValueIsSkippedAndTheOthersRead)
{
    auto bytes = ReadBytes(FixturePath("report.doc"));
    Put32(bytes, SummaryValueAt(bytes, 2) + 4, 0x7FFFFFF0); // the title's length
    Put32(bytes, SummaryValueAt(bytes, 3), VT_I4);          // the subject's type
    std::unique_ptr<IStorage> storage;
    ASSERT_EQ(StgOpenStorageOnBytes(bytes, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, storage), S_OK);
    std::unique_ptr<IPropertySetStorage> sets;
    storage->QueryInterface(IID_IPropertySetStorage, sets);
    std::unique_ptr<IPropertyStorage> set;
    ASSERT_EQ(sets->Open(FMTID_SummaryInformation, STGM_SHARE_EXCLUSIVE, set), S_OK);
    EXPECT_EQ(ReadOne(*set, PROPSPEC::ById(2)).vt(), VT_EMPTY);
    const PROPVARIANT subject = ReadOne(*set, PROPSPEC::ById(3));
    EXPECT_EQ(subject.vt(), VT_I4);
    EXPECT_EQ(subject.GetLPSTR(), nullptr);
    EXPECT_EQ(*ReadOne(*set, PROPSPEC::ById(4)).GetLPSTR(), "Ann Example");
}

TEST(DamagedFile, AWriteIntoAFileWithCrossLinkedChainsIsRefused)
{
    auto bytes = ReadBytes(FixturePath("report.doc"));
    // The document-summary stream's mini chain starts inside the summary stream's.
    Put32(bytes, Directory + 6 * Entry + 116, 27);
    std::unique_ptr<IStorage> storage;
    ASSERT_EQ(StgOpenStorageOnBytes(bytes, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, storage), S_OK);
    std::unique_ptr<IPropertySetStorage> sets;
    storage->QueryInterface(IID_IPropertySetStorage, sets);
    std::unique_ptr<IPropertyStorage> set;
    ASSERT_EQ(sets->Open(FMTID_SummaryInformation, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, set), S_OK);
    EXPECT_EQ(WriteOne(*set, PROPSPEC::ById(2), PROPVARIANT::LPSTR("x")), STG_E_DOCFILECORRUPT);
    EXPECT_EQ(*ReadOne(*set, PROPSPEC::ById(2)).GetLPSTR(), "Quarterly Report");
}

TEST(DamagedFile, InputsTheFuzzerOnceFailedOnAreHandled)
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FixturePath("fuzz"))) {
        SCOPED_TRACE(entry.path().string());
        storage_fuzz::ExerciseStorage(ReadBytes(entry.path().string()));
        ++count;
    }
    EXPECT_GE(count, 1u);
}

TEST(DamagedFile, FilesThatAreNoCompoundFiles)
{
    TempFolder folder;
    WriteBytes(folder.Path() + "/empty.doc", {});
    WriteBytes(folder.Path() + "/text.doc", std::vector<std::uint8_t>(600, 'a'));
    std::unique_ptr<IStorage> storage;
    EXPECT_EQ(StgOpenStorage(folder.Path() + "/empty.doc", STGM_SHARE_EXCLUSIVE, storage), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(StgOpenStorage(folder.Path() + "/text.doc", STGM_SHARE_EXCLUSIVE, storage), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(StgOpenStorage(folder.Path() + "/missing.doc", STGM_SHARE_EXCLUSIVE, storage), STG_E_FILENOTFOUND);
    EXPECT_EQ(StgOpenStorage(folder.Path() + "/no/such.doc", STGM_SHARE_EXCLUSIVE, storage), STG_E_PATHNOTFOUND);
    EXPECT_EQ(StgOpenStorage(folder.Path(), STGM_SHARE_EXCLUSIVE, storage), STG_E_ACCESSDENIED);
    EXPECT_EQ(storage, nullptr);
}

TEST(DamagedFile, AnExclusivelyOpenFileCannotBeOpenedAgain)
{
    std::unique_ptr<IStorage> first;
    std::unique_ptr<IStorage> second;
    const TempFolder folder; // a copy of its own, since other tests open the fixtures meanwhile
    const std::string path = folder.CopyOf("report.doc");
    ASSERT_EQ(StgOpenStorage(path, STGM_SHARE_EXCLUSIVE, first), S_OK);
    EXPECT_EQ(StgOpenStorage(path, STGM_SHARE_EXCLUSIVE, second), STG_E_SHAREVIOLATION);
    first.reset();
    EXPECT_EQ(StgOpenStorage(path, STGM_SHARE_EXCLUSIVE, second), S_OK);
    EXPECT_EQ(StgOpenStorage(path, STGM_READWRITE | STGM_WRITE, second), STG_E_INVALIDFLAG);
    EXPECT_EQ(StgOpenStorage(path, STGM_READ | STGM_DELETEONRELEASE, second), STG_E_INVALIDFUNCTION);
}

// The lock keeps other programs out; another thread of this one, reaching the file under another
// name, waits for it instead of being refused.
TEST(DamagedFile, AnotherThreadWaitsForAnExclusivelyOpenFile)
{
    const TempFolder folder;
    const std::string path = folder.CopyOf("report.doc");
    const std::string link = folder.Path() + "/link.doc";
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    std::unique_ptr<IStorage> first;
    ASSERT_EQ(StgOpenStorage(path, STGM_READ | STGM_SHARE_EXCLUSIVE, first), S_OK);
    std::atomic<bool> opened = false;
    StatusCode code = S_OK;
    std::thread other([&] {
        std::unique_ptr<IStorage> second;
        code = StgOpenStorage(link, STGM_READ | STGM_SHARE_EXCLUSIVE, second);
        opened = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(opened);
    first.reset();
    other.join();
    EXPECT_EQ(code, S_OK);
}

} // namespace
