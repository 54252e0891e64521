// Writing properties back: exiftool and olefile read the new values, every other stream stays
// byte-equal, and a write that fails leaves the old file whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "StorageTestSupport.h"
#include "platform/fs/FullDisk.h"
#include "support/SmallFileSystem.h"
#include "platform/storage/properties/CodePage.h"

namespace {

using namespace platform::storage;
using namespace storage_test;

// The doubled backslash makes this the four printed characters \x05, as the report spells the
// control character that starts the stream's name.
const std::string SummaryStream = "stream/\\x05SummaryInformation";
const std::string DocSummaryStream = "stream/\\x05DocumentSummaryInformation";

// The inverse of the conversion in AsExiftoolText: seconds move to the 1601 epoch, become 100 ns
// ticks and are split into the low and high 32 bits, in that order. For example, 1735787045 comes
// back as 2025:01:02 03:04:05.
FILETIME Filetime(std::uint64_t unixSeconds)
{
    const std::uint64_t ticks = (unixSeconds + 11644473600ULL) * 10000000ULL;
    return {static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
}

// The value under the key; a missing key fails the test and names it.
std::string At(const std::map<std::string, std::string>& values, const std::string& key)
{
    auto it = values.find(key);
    if (it == values.end()) {
        // The failure is recorded without ending the test. A comparison with "" may then still
        // pass, but the missing key has already failed the test.
        ADD_FAILURE() << "no " << key;
        return {};
    }
    return it->second;
}

// Leaves out the two property streams, which a write is expected to change. The remaining values
// are digests, so two equal maps mean that no other stream was added, lost or altered.
std::map<std::string, std::string> Streams(const std::map<std::string, std::string>& report)
{
    std::map<std::string, std::string> streams;
    for (const auto& [key, value] : report) {
        if (key.starts_with("stream/") && key != SummaryStream && key != DocSummaryStream) {
            streams[key] = value;
        }
    }
    return streams;
}

struct Custom {
    std::u16string name;
    // The key in exiftool's output; when empty, the property is not looked up there.
    std::string tag;
    PROPVARIANT value;
    std::string shown; // as exiftool prints it
};

const std::vector<Custom>& Customs()
{
    // The values sit where a wrong type would show: -123456 does not fit 16 bits, and
    // 9007199254740993 is 2^53 + 1, which a double would round to ...992. Blank has no value at
    // all and is checked through our own report.
    static const std::vector<Custom> customs{
        {u"Reviewer", "Reviewer", PROPVARIANT::LPSTR("Zoe Miller"), "Zoe Miller"},
        {u"Count", "Count", PROPVARIANT::I4(-123456), "-123456"},
        {u"Huge", "Huge", PROPVARIANT::I8(9007199254740993LL), "9007199254740993"},
        {u"Ratio", "Ratio", PROPVARIANT::R8(0.125), "0.125"},
        {u"Checked", "Checked", PROPVARIANT::Bool(VARIANT_TRUE), "-1"},
        {u"Signed", "Signed", PROPVARIANT::Filetime(Filetime(1735787045)), "2025:01:02 03:04:05"},
        {u"Tiny", "Tiny", PROPVARIANT::I2(-5), "-5"},
        {u"Wide", "Wide", PROPVARIANT::LPWSTR(u"\u0428\u0438\u0440\u0438\u043d\u0430"), "Ширина"},
        {u"Blank", "", PROPVARIANT(), ""},
    };
    return customs;
}

// What the impose writes: a title, a company and a custom property of each type.
void WriteNewValues(const std::string& path)
{
    // Without STGM_TRANSACTED each write goes to the file by itself, so no Commit follows. The
    // ASSERTs below leave only this helper; the calling test goes on.
    OpenedSets opened = OpenSets(path, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
    ASSERT_TRUE(opened.sets);
    auto summary = OpenForWriting(*opened.sets, FMTID_SummaryInformation);
    ASSERT_TRUE(summary);
    EXPECT_EQ(WriteOne(*summary, PROPSPEC::ById(2), PROPVARIANT::LPSTR("Revised Title")), S_OK);
    auto docSummary = OpenForWriting(*opened.sets, FMTID_DocSummaryInformation);
    ASSERT_TRUE(docSummary);
    EXPECT_EQ(WriteOne(*docSummary, PROPSPEC::ById(15), PROPVARIANT::LPSTR("Nordwind AG")), S_OK);
    auto user = OpenForWriting(*opened.sets, FMTID_UserDefinedProperties);
    ASSERT_TRUE(user);
    for (const Custom& custom : Customs()) {
        EXPECT_EQ(WriteOne(*user, PROPSPEC::ByName(custom.name), custom.value), S_OK) << Utf16ToUtf8(custom.name);
    }
}

// Its parameter is a fixture's file name. The instances run as Documents/WriteBack, apart from the
// plain tests below, which share the name but do not use this class.
class WriteBack : public testing::TestWithParam<const char*> {};

TEST_P(WriteBack, ToolsReadTheNewValuesAndOtherStreamsStayEqual)
{
    TempFolder folder;
    const std::string path = folder.CopyOf(GetParam());
    // Both readings have to be taken before the write, since the copy is changed in place.
    const auto before = OlefileReport(path);
    const auto oursBefore = OurReport(path);

    WriteNewValues(path);

    const auto after = OlefileReport(path);
    EXPECT_EQ(Streams(after), Streams(before));
    EXPECT_EQ(At(after, "summary/2"), "Revised Title");
    EXPECT_EQ(At(after, "docsummary/15"), "Nordwind AG");
    const auto tags = ExiftoolTags(path);
    EXPECT_EQ(At(tags, "Title"), "Revised Title");
    EXPECT_EQ(At(tags, "Company"), "Nordwind AG");
    for (const Custom& custom : Customs()) {
        if (!custom.tag.empty()) {
            EXPECT_EQ(At(tags, custom.tag), custom.shown) << custom.tag;
        }
    }
    // What was there before and not written is still there.
    const auto oursAfter = OurReport(path);
    for (const auto& [key, value] : oursBefore) {
        // The two written ids are expected to differ, and keys that begin with user/Company are
        // not compared. A fixture that already had a property named as in Customs(), with another
        // value, would fail here.
        if (key != "summary/2" && key != "docsummary/15" && !key.starts_with("user/Company")) {
            EXPECT_EQ(At(oursAfter, key), value) << key;
        }
    }
    // At() fails on a missing key, so this checks that a property without a value is stored and
    // listed, not merely that its text is empty.
    EXPECT_EQ(At(oursAfter, "user/Blank"), "");
    EXPECT_EQ(folder.Names().size(), 1u) << "no temporary file is left behind";
}

// The document without property sets takes OpenForWriting through its creating branch.
INSTANTIATE_TEST_SUITE_P(Documents, WriteBack,
                         testing::Values("report.doc", "budget.xls", "slides.ppt", "cyrillic-cp1251.doc",
                                         "version4.doc", "no-property-sets.doc"));

TEST(WriteBack, ASetIsCreatedWhenTheDocumentHasNone)
{
    TempFolder folder;
    const std::string path = folder.CopyOf("no-property-sets.doc");
    {
        // The block releases the storage before the tools open the file.
        OpenedSets opened = OpenSets(path, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
        auto summary = OpenForWriting(*opened.sets, FMTID_SummaryInformation);
        ASSERT_TRUE(summary);
        EXPECT_EQ(WriteOne(*summary, PROPSPEC::ById(2), PROPVARIANT::LPSTR("Only a title")), S_OK);
        std::unique_ptr<IPropertyStorage> again;
        // Without STGM_CREATE an existing set is not replaced, even one made through this same
        // open storage.
        EXPECT_EQ(
            opened.sets->Create(FMTID_SummaryInformation, nullptr, 0, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, again),
            STG_E_FILEALREADYEXISTS);
    }
    const auto report = OlefileReport(path);
    EXPECT_EQ(At(report, "summary/1"), "1200"); // as the system makes a set of no other code page
    EXPECT_EQ(At(report, "summary/2"), "Only a title");
    EXPECT_EQ(At(ExiftoolTags(path), "Title"), "Only a title");
}

// In a document without sets, the new summary and document summary are UTF-16; a new user-defined
// set keeps its names in UTF-8, and brings the document summary it follows.
TEST(WriteBack, NewSetsOfADocumentWithoutAny)
{
    TempFolder folder;
    const std::string path = folder.CopyOf("no-property-sets.doc");
    {
        OpenedSets opened = OpenSets(path, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
        // The user-defined set comes first, while there is no document summary yet. The later
        // OpenForWriting for that summary works whether it finds one or has to make it, and the
        // code page must be 1200 either way.
        auto user = OpenForWriting(*opened.sets, FMTID_UserDefinedProperties);
        ASSERT_EQ(WriteOne(*user, PROPSPEC::ByName(u"Kind"), PROPVARIANT::LPSTR("Memo")), S_OK);
        auto docSummary = OpenForWriting(*opened.sets, FMTID_DocSummaryInformation);
        ASSERT_EQ(WriteOne(*docSummary, PROPSPEC::ById(15), PROPVARIANT::LPSTR("Acme")), S_OK);
        auto summary = OpenForWriting(*opened.sets, FMTID_SummaryInformation);
        ASSERT_EQ(WriteOne(*summary, PROPSPEC::ById(2), PROPVARIANT::LPSTR("Titled")), S_OK);
    }
    const auto report = OlefileReport(path);
    EXPECT_EQ(At(report, "docsummary/1"), "1200");
    EXPECT_EQ(At(report, "docsummary/15"), "Acme");
    EXPECT_EQ(At(report, "summary/1"), "1200");
    EXPECT_EQ(At(report, "summary/2"), "Titled");
    const auto tags = ExiftoolTags(path);
    EXPECT_EQ(At(tags, "Kind"), "Memo");
    EXPECT_EQ(At(tags, "Company"), "Acme");
}

TEST(WriteBack, TextsGrowOutOfTheMiniStreamAndBack)
{
    TempFolder folder;
    const std::string path = folder.CopyOf("report.doc");
    const auto before = Streams(OlefileReport(path));
    // Streams below 4096 bytes live in the mini stream. This title alone pushes the summary past
    // that limit into ordinary sectors, and the short one lets it return.
    const std::string longTitle(20000, 'x');
    for (const std::string& title : {longTitle, std::string("Short again")}) {
        {
            // Opened anew in each round, so the second write starts from the layout that the first
            // one left in the file.
            OpenedSets opened = OpenSets(path, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
            auto summary = OpenForWriting(*opened.sets, FMTID_SummaryInformation);
            ASSERT_EQ(WriteOne(*summary, PROPSPEC::ById(2), PROPVARIANT::LPSTR(title)), S_OK);
        }
        const auto report = OlefileReport(path);
        EXPECT_EQ(At(report, "summary/2"), title);
        EXPECT_EQ(At(report, "summary/4"), "Ann Example");
        EXPECT_EQ(Streams(report), before);
    }
}

// Past 109 FAT sectors the FAT's sectors are listed in DIFAT sectors, which the writer adds.
TEST(WriteBack, AValueLargeEnoughToNeedDifatSectors)
{
    TempFolder folder;
    const std::string path = folder.CopyOf("budget.xls");
    const auto before = Streams(OlefileReport(path));
    // 8 MiB fill 16384 sectors of 512 bytes. A FAT sector maps 128 of them, so 128 FAT sectors are
    // needed, more than the 109 the header can list.
    const std::string big(8 << 20, 'q');
    {
        OpenedSets opened = OpenSets(path, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
        auto summary = OpenForWriting(*opened.sets, FMTID_SummaryInformation);
        ASSERT_EQ(WriteOne(*summary, PROPSPEC::ById(6), PROPVARIANT::LPSTR(big)), S_OK);
    }
    const auto report = OlefileReport(path);
    // Comparing lengths keeps a failure from printing megabytes of text.
    EXPECT_EQ(At(report, "summary/6").size(), big.size());
    EXPECT_EQ(Streams(report), before);
    // Proves that the file really passed the limit: 109 * 128 * 512 is 7143424 bytes.
    EXPECT_GT(std::filesystem::file_size(path), 109u * 128u * 512u);
}

TEST(WriteBack, TextOutsideTheCodePageIsKeptAsUnicode)
{
    TempFolder folder;
    const std::string path = folder.CopyOf("cyrillic-cp1251.doc");
    {
        OpenedSets opened = OpenSets(path, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
        auto summary = OpenForWriting(*opened.sets, FMTID_SummaryInformation);
        // Code page 1251 has neither the ë nor the Greek letters, so this value becomes VT_LPWSTR,
        // while the Cyrillic one below stays VT_LPSTR. The choice is made for each value, not for
        // the set.
        ASSERT_EQ(WriteOne(*summary, PROPSPEC::ById(2), PROPVARIANT::LPSTR("Zoë – Ελλάδα")), S_OK);
        ASSERT_EQ(WriteOne(*summary, PROPSPEC::ById(3), PROPVARIANT::LPSTR("Тема")), S_OK);
        EXPECT_EQ(ReadOne(*summary, PROPSPEC::ById(2)).vt(), VT_LPWSTR);
        EXPECT_EQ(*ReadOne(*summary, PROPSPEC::ById(3)).GetLPSTR(), "Тема");
    }
    EXPECT_EQ(At(ExiftoolTags(path), "Title"), "Zoë – Ελλάδα");
    EXPECT_EQ(At(OlefileReport(path), "summary/3"), "Тема");
}

TEST(WriteBack, TheNewFileKeepsTheOldOnesPermissions)
{
    TempFolder folder;
    const std::string path = folder.CopyOf("version4.doc");
    ::chmod(path.c_str(), 0640);
    WriteNewValues(path);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(WriteBack, AFailedWriteLeavesTheOldFileWhole)
{
    TempFolder folder;
    const std::string path = folder.CopyOf("report.doc");
    const auto original = ReadBytes(path);
    // Storage and set are opened before the limit is lowered, so that only the write meets it.
    OpenedSets opened = OpenSets(path, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
    auto summary = OpenForWriting(*opened.sets, FMTID_SummaryInformation);

    // The file-size limit makes the new file's writing fail part way, as a full disk would.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write call fails with an error that the layer can report.
    auto previous = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Half the old size cannot hold the new file. Only the soft limit is lowered, so it can be
    // raised again without privileges.
    small.rlim_cur = original.size() / 2;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept and checked after limit and signal handler are restored, so the checks
    // and the later writes do not run under the small limit.
    const StatusCode result = WriteOne(*summary, PROPSPEC::ById(2), PROPVARIANT::LPSTR("Never lands"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);

    EXPECT_EQ(result, STG_E_MEDIUMFULL);
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(folder.Names().size(), 1u);
    // The open storage still reads the old values and can still write.
    EXPECT_EQ(*ReadOne(*summary, PROPSPEC::ById(2)).GetLPSTR(), "Quarterly Report");
    // The failed attempt must not spoil the open storage: the same set takes another write once
    // there is room.
    EXPECT_EQ(WriteOne(*summary, PROPSPEC::ById(2), PROPVARIANT::LPSTR("Lands")), S_OK);
    EXPECT_EQ(At(OlefileReport(path), "summary/2"), "Lands");
}

TEST(WriteBack, AReadOnlyStorageRefusesWrites)
{
    TempFolder folder;
    const std::string path = folder.CopyOf("report.doc");
    OpenedSets opened = OpenSets(path, STGM_READ | STGM_SHARE_EXCLUSIVE);
    std::unique_ptr<IPropertyStorage> set;
    // Asking for write access is refused as early as Open and Create. A set opened for reading is
    // still given out below, so WriteMultiple has to refuse as well.
    EXPECT_EQ(opened.sets->Open(FMTID_SummaryInformation, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, set),
              STG_E_ACCESSDENIED);
    EXPECT_EQ(opened.sets->Create(FMTID_SummaryInformation, nullptr, 0,
                                  STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, set),
              STG_E_ACCESSDENIED);
    ASSERT_EQ(opened.sets->Open(FMTID_SummaryInformation, STGM_SHARE_EXCLUSIVE, set), S_OK);
    EXPECT_EQ(WriteOne(*set, PROPSPEC::ById(2), PROPVARIANT::LPSTR("x")), STG_E_ACCESSDENIED);
}

TEST(WriteBack, RefusedValuesWriteNothing)
{
    TempFolder folder;
    const std::string path = folder.CopyOf("report.doc");
    const auto original = ReadBytes(path);
    OpenedSets opened = OpenSets(path, STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
    auto summary = OpenForWriting(*opened.sets, FMTID_SummaryInformation);
    // The title could be written by itself, but the code page beside it cannot. The call must
    // refuse both together instead of storing the first and then failing.
    std::array<PROPSPEC, 2> specs{PROPSPEC::ById(2), PROPSPEC::ById(PID_CODEPAGE)};
    std::array<PROPVARIANT, 2> values{PROPVARIANT::LPSTR("x"), PROPVARIANT::I2(1252)};
    EXPECT_EQ(summary->WriteMultiple(specs, values, PID_FIRST_USABLE), STG_E_INVALIDPARAMETER);
    EXPECT_EQ(WriteOne(*summary, PROPSPEC::ById(3), PROPVARIANT::Undecoded(VT_CLSID)), STG_E_INVALIDPARAMETER);
    // Compared after both refusals, so neither may have touched a byte.
    EXPECT_EQ(ReadBytes(path), original);
}

} // namespace

namespace {

// Two edited properties in two sets, written as the impose writes them: in one transaction.
StatusCode WriteTwoSetsTransacted(const std::string& path, bool commit)
{
    // With STGM_TRANSACTED the writes return S_OK while the file stays as it was, and a full disk
    // or a refused replacement shows only in Commit's result. Returning without a commit releases
    // the storage and drops both edits.
    OpenedSets opened = OpenSets(path, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED);
    auto summary = OpenForWriting(*opened.sets, FMTID_SummaryInformation);
    auto document = OpenForWriting(*opened.sets, FMTID_DocSummaryInformation);
    EXPECT_EQ(WriteOne(*summary, PROPSPEC::ById(2), PROPVARIANT::LPSTR("New Title")), S_OK);
    EXPECT_EQ(WriteOne(*document, PROPSPEC::ById(15), PROPVARIANT::LPSTR("New Company")), S_OK);
    return commit ? opened.storage->Commit() : S_OK;
}

} // namespace

TEST(WriteBack, ATransactionLandsEveryEditInOneReplacementOrNone)
{
    TempFolder folder;
    const std::string path = folder.CopyOf("report.doc");
    const auto original = ReadBytes(path);

    // Released without its commit: nothing of it reaches the file.
    EXPECT_EQ(WriteTwoSetsTransacted(path, false), S_OK);
    EXPECT_EQ(ReadBytes(path), original);

    EXPECT_EQ(WriteTwoSetsTransacted(path, true), S_OK);
    const auto report = OlefileReport(path);
    EXPECT_EQ(At(report, "summary/2"), "New Title");
    EXPECT_EQ(At(report, "docsummary/15"), "New Company");
    // The untouched fixture stands for the state before the write, as the copy has been replaced
    // by now.
    EXPECT_EQ(Streams(report), Streams(OlefileReport(FixturePath("report.doc"))));
    EXPECT_EQ(folder.Names().size(), 1u);
}

TEST(WriteBack, AFullDiskKeepsTheDocumentAndIsToldAsAFullMedium)
{
    QDX_SMALL_FILE_SYSTEM(disk, 512 * 1024);
    const std::string path = disk.File("report.doc");
    WriteBytes(path, ReadBytes(FixturePath("report.doc")));
    const auto original = ReadBytes(path);
    // Each amount of free space is too small for the new file, from none at all to two blocks of
    // 4096 bytes, so the commit is tried with different room to begin.
    for (const std::size_t room : {0u, 4096u, 8192u}) {
        disk.LeaveRoom(room);
        platform::fs::FullDiskWatch watch;
        EXPECT_EQ(WriteTwoSetsTransacted(path, true), STG_E_MEDIUMFULL) << room;
        // The failure is told in two ways that must agree: the storage status and the system's
        // error number.
        EXPECT_EQ(watch.Error(), ENOSPC) << room;
        EXPECT_EQ(ReadBytes(path), original) << room;
        // Frees the space again, so that the next round sets its own amount of room.
        std::remove(disk.File(".filler").c_str());
    }
}

TEST(WriteBack, AHardLinkedDocumentIsRefusedAndBothNamesKeepTheirContent)
{
    TempFolder folder;
    const std::string path = folder.CopyOf("report.doc");
    const std::string other = folder.Path() + "/other-name.doc";
    // The document now has two names for one content. Putting a new file under one name would
    // leave the other with the old content, so the commit is refused.
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    const auto original = ReadBytes(path);
    // The helper expects both WriteOne calls to succeed, so the refusal comes from Commit.
    EXPECT_EQ(WriteTwoSetsTransacted(path, true), STG_E_ACCESSDENIED);
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(ReadBytes(other), original);
}
