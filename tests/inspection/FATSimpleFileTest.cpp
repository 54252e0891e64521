/*
 * Builds FATSimpleFile objects for small files, folders and links made in a scratch folder, and
 * compares the text of their values with what stat, md5sum and zlib report for the same path. The
 * object reads the file while it is constructed, so the digest switches on the anchor must be set
 * before that. The imposing tests start from a file with known times, store new values in the
 * object, mark ids in the catalogue as chosen and call Impose, then read the result back from disk
 * and log. The choice lives in the catalogue and the value in the file object, and a test of a
 * successful write needs both.
 */
#include "model/digests/FileStreaming.h"
#include "inspection/InspectionAnchor.h"
#include "support/ScratchFolder.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATSimpleFile.h"
#include "model/objects/FileAttributesFactory.h"
#include "platform/fs/FindRecord.h"
#include "platform/fs/SequentialRead.h"
#include "shared/log/Exception.h"
#include "support/AnchorKindSettings.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <utime.h>

namespace {

// Local time is UTC here, so a value's text is the UTC date or time of the instant.
std::string DateText(std::time_t seconds)
{
    // A four-digit year gives ten characters plus the ending null, which fits. A result too long
    // for the array would leave its contents unspecified.
    char text[16];
    std::strftime(text, sizeof text, "%Y/%m/%d", std::gmtime(&seconds));
    return text;
}

std::string TimeText(std::time_t seconds)
{
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", std::gmtime(&seconds));
    return text;
}

std::string TrimmedOutput(const std::string& command)
{
    std::string out = CommandOutput(command);
    // Shell tools end their output with a newline, which would spoil a comparison with a value's
    // text. The empty check comes first because back() on an empty string is undefined.
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

class SimpleFileTest : public InspectionAnchorTest {
protected:
    void SetUp() override
    {
        InspectionAnchorTest::SetUp();
        // Each test gets its own catalogue, so an id chosen for imposing in one test is not still
        // chosen in the next.
        catalogue = CountedRef<AttributeTemplate>(new AttributeTemplate(DefaultTemplateName));
    }

    // Passes the directory record of the path, or null when withRecord is false. With a record,
    // the path must be one FindEntry can find, because the optional is dereferenced unchecked. The
    // record is a local of this method.
    FATSimpleFile Read(const std::string& path, bool withRecord = true)
    {
        const std::optional<platform::fs::FindRecord> record = platform::fs::FindEntry(path);
        return FATSimpleFile(catalogue.Get(), testsupport::AnchorKindSettings(), withRecord ? &*record : nullptr, path);
    }

    static std::string Text(const FATFile& file, int32_t id)
    {
        const PropertyValue* value = file.GetValue(id);
        return value ? value->GetText() : "<none>";
    }

    static struct stat Stat(const std::string& path)
    {
        // Zeroed first, so a failed stat yields zero times instead of indeterminate ones. The call
        // follows symbolic links.
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st;
    }

    // The flag is set on the catalogue's definition, not on a file object, and stays set for later
    // Impose calls in the same test. The id must be known to the catalogue.
    void Choose(int32_t id) { catalogue->FindDefinition(id)->SetChosenForImpose(true); }

    CountedRef<AttributeTemplate> catalogue;
    ScratchFolder folder;
};

std::string RandomContent(std::size_t size)
{
    std::string bytes(size, '\0');
    // The fixed seed gives the same bytes on each run, so a digest mismatch can be reproduced.
    std::mt19937 generator(7);
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

} // namespace

TEST_F(SimpleFileTest, FileWithBothDigests)
{
    anchor->Inspection.ComputeMd5 = true;
    anchor->Inspection.ComputeCrc = true;
    // The size is 1048576 + 7 = 1048583 bytes, the number expected for FILE_SIZE below. Being odd,
    // it also leaves a short last block for a reader that works in blocks of even size.
    const std::string path = folder.Write("report.tar.gz", RandomContent((1u << 20) + 7));
    // Taken before the object reads the content for its digests, since that reading can move the
    // access time.
    const struct stat st = Stat(path);
    const FATSimpleFile file = Read(path);

    EXPECT_EQ(Text(file, FILE_NAME), "report.tar.gz");
    // Only the part after the last dot counts, so "report.tar.gz" gives "gz" and not "tar.gz".
    EXPECT_EQ(Text(file, FILE_TYPE), "gz");
    EXPECT_EQ(Text(file, FILE_LOCATION), path);
    EXPECT_EQ(Text(file, FILE_SIZE), "1048583");
    EXPECT_EQ(Text(file, FILE_DOS_NAME), "report.tar.gz");
    EXPECT_EQ(Text(file, FILE_MODIFY_DATE), DateText(st.st_mtim.tv_sec));
    EXPECT_EQ(Text(file, FILE_MODIFY_TIME), TimeText(st.st_mtim.tv_sec));
    EXPECT_EQ(Text(file, FILE_ACCESS_DATE), DateText(st.st_atim.tv_sec));
    // md5sum prints the digest and then the file name; cut keeps the 32 hex digits.
    EXPECT_EQ(Text(file, MD5_HASH_VALUE), TrimmedOutput("md5sum " + ShellQuoted(path) + " | cut -c1-32"));
    // The '%x' format writes lower-case hex without leading zeros, so the value's text must not be
    // padded to eight digits either.
    EXPECT_EQ(Text(file, CRC_32),
              TrimmedOutput("/usr/bin/python3 -c \"import sys, zlib; print('%x' % "
                            "zlib.crc32(open(sys.argv[1], 'rb').read()))\" "
                            + ShellQuoted(path)));
    // The creation time where the file system keeps one: never after the last write.
    const auto record = platform::fs::FindEntry(path);
    // The texts run from year to day with fixed widths, so comparing them as strings orders them
    // by date.
    if (record->creationTime) {
        EXPECT_NE(Text(file, FILE_CREATE_DATE), "<none>");
        EXPECT_LE(Text(file, FILE_CREATE_DATE), Text(file, FILE_MODIFY_DATE));
    } else {
        EXPECT_EQ(Text(file, FILE_CREATE_DATE), "<none>");
    }
    // A flag that does not apply has no value at all, rather than a "0". DO_IMPOSE differs: it is
    // present and holds "0".
    for (const int32_t flag : {IS_DIRECTORY, IS_READONLY, IS_ARCHIVE, IS_COMPRESSED, IS_HIDDEN, IS_SYSTEM})
        EXPECT_EQ(file.GetValue(flag), nullptr) << flag;
    EXPECT_EQ(Text(file, DO_IMPOSE), "0");
    EXPECT_EQ(file.GetKind(), 4);
    EXPECT_EQ(file.GetClassName(), "FATSimpleFile");
}

TEST_F(SimpleFileTest, EmptyFileDigestsAndNoExtension)
{
    anchor->Inspection.ComputeMd5 = true;
    anchor->Inspection.ComputeCrc = true;
    const FATSimpleFile file = Read(folder.Write("README", ""));
    // This is the MD5 of zero bytes, and the CRC-32 of zero bytes is 0. An empty file therefore
    // still gets both digests instead of being skipped.
    EXPECT_EQ(Text(file, MD5_HASH_VALUE), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Text(file, CRC_32), "0");
    EXPECT_EQ(file.GetValue(FILE_TYPE), nullptr);
    EXPECT_EQ(Text(file, FILE_SIZE), "0");
}

TEST_F(SimpleFileTest, DigestsOnlyWhenTheSettingsAskForThem)
{
    // The switches are left as the fixture sets them up, and the digests must then be absent, not
    // empty.
    const FATSimpleFile file = Read(folder.Write("a.txt", "abc"));
    EXPECT_EQ(file.GetValue(MD5_HASH_VALUE), nullptr);
    EXPECT_EQ(file.GetValue(CRC_32), nullptr);
}

TEST_F(SimpleFileTest, FolderHasTypeFldAndNoDigests)
{
    anchor->Inspection.ComputeMd5 = true;
    anchor->Inspection.ComputeCrc = true;
    // The dot in the name is deliberate bait: read as an extension it would give the type "d",
    // while a folder must come out as "FLD".
    std::filesystem::create_directories(folder / "Sub.d");
    const FATSimpleFile sub = Read(folder / "Sub.d");
    EXPECT_EQ(Text(sub, FILE_TYPE), "FLD");
    EXPECT_EQ(Text(sub, IS_DIRECTORY), "1");
    EXPECT_EQ(Text(sub, FILE_SIZE), "0");
    EXPECT_EQ(sub.GetValue(MD5_HASH_VALUE), nullptr);
    EXPECT_EQ(sub.GetValue(CRC_32), nullptr);
    EXPECT_EQ(sub.GetValue(IS_READONLY), nullptr);
}

TEST_F(SimpleFileTest, SymbolicLinkDescribesItsTarget)
{
    anchor->Inspection.ComputeMd5 = true;
    const std::string target = folder.Write("target.pdf", "%PDF-1.4");
    // The name comes from the link, but size and digest come from the target: "%PDF-1.4" is 8
    // bytes, whereas the link's own size would be the length of the path it stores.
    std::filesystem::create_symlink(target, folder / "alias.pdf");
    const FATSimpleFile link = Read(folder / "alias.pdf");
    EXPECT_EQ(Text(link, FILE_NAME), "alias.pdf");
    EXPECT_EQ(Text(link, FILE_TYPE), "pdf");
    EXPECT_EQ(Text(link, FILE_SIZE), "8");
    EXPECT_EQ(Text(link, MD5_HASH_VALUE), TrimmedOutput("md5sum " + ShellQuoted(target) + " | cut -c1-32"));
}

TEST_F(SimpleFileTest, HiddenAndReadOnlyFlags)
{
    // The leading dot marks the file as hidden, and the text after it still counts as an
    // extension, hence the type "profile". Mode 0444 then removes write permission from the owner
    // as well.
    const std::string hidden = folder.Write(".profile", "x");
    ::chmod(hidden.c_str(), 0444);
    const FATSimpleFile file = Read(hidden);
    EXPECT_EQ(Text(file, IS_HIDDEN), "1");
    EXPECT_EQ(Text(file, IS_READONLY), "1");
    EXPECT_EQ(file.GetValue(IS_ARCHIVE), nullptr);
    EXPECT_EQ(Text(file, FILE_TYPE), "profile");
}

TEST_F(SimpleFileTest, WithoutRecordTheNameIsTheWholePath)
{
    const std::string path = folder.Write("notes.txt", "n");
    // Without a record the name falls back to the path as given and the size to 0, although the
    // file holds one byte. The DOS name and the type are still derived from the path.
    const FATSimpleFile file = Read(path, false);
    EXPECT_EQ(Text(file, FILE_NAME), path);
    EXPECT_EQ(Text(file, FILE_DOS_NAME), "notes.txt");
    EXPECT_EQ(Text(file, FILE_SIZE), "0");
    EXPECT_EQ(Text(file, FILE_TYPE), "txt");
    // A null record does not excuse a missing file: the constructor throws instead of building an
    // object with defaults.
    EXPECT_THROW(FATSimpleFile(catalogue.Get(), testsupport::AnchorKindSettings(), nullptr, folder / "missing.txt"),
                 Exception);
}

TEST_F(SimpleFileTest, VolumeRootIsADrive)
{
    // A label is planted first, so that the last check can tell whether building the root object
    // touched it.
    anchor->Inspection.VolumeLabel = "OLD";
    testing::internal::CaptureStdout();
    const FATSimpleFile root(catalogue.Get(), testsupport::AnchorKindSettings(), nullptr, "/");
    // The capture ends before the first check, otherwise the test's own failure output would be
    // swallowed with the "Drive =" line.
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(out.starts_with("Drive = /. ")) << out;
    EXPECT_EQ(Text(root, FILE_TYPE), "DRIVE");
    EXPECT_EQ(Text(root, FILE_NAME), "/");
    EXPECT_EQ(Text(root, FILE_LOCATION), "/");
    EXPECT_EQ(Text(root, FILE_DOS_NAME), "/");
    EXPECT_EQ(root.GetValue(FILE_MODIFY_DATE), nullptr);
    EXPECT_EQ(root.GetValue(IS_DIRECTORY), nullptr);
    // The root's label replaces the old one, or clears it when the volume has none.
    EXPECT_NE(anchor->Inspection.VolumeLabel, std::optional<std::string>("OLD"));
}

TEST_F(SimpleFileTest, UnopenableFileGetsNoDigests)
{
    anchor->Inspection.ComputeMd5 = true;
    anchor->Inspection.ComputeCrc = true;
    const std::string path = folder.Write("locked.doc", "secret");
    // An opener that returns no source makes the open fail for any user; permission bits would not
    // stop a test run as root. ReplaceReadOpener hands back the opener it displaces, which is put
    // back before the checks.
    const platform::fs::ReadOpener previous =
        platform::fs::ReplaceReadOpener([](const std::string&) { return std::unique_ptr<platform::fs::ByteSource>(); });
    testing::internal::CaptureStdout();
    const FATSimpleFile file = Read(path);
    const std::string out = testing::internal::GetCapturedStdout();
    platform::fs::ReplaceReadOpener(previous);
    EXPECT_EQ(file.GetValue(MD5_HASH_VALUE), nullptr);
    EXPECT_EQ(file.GetValue(CRC_32), nullptr);
    // Both digests are asked for, yet the failure is reported once, and the rest of the object is
    // still built.
    EXPECT_EQ(out, path + " can't be opened\nFailed to open the file.\n\t" + path + " ... Skipping\n");
}

TEST_F(SimpleFileTest, CloneCopiesEveryValueAndFactoryBuildsKindFour)
{
    const std::string path = folder.Write("c.txt", "12345");
    const auto record = platform::fs::FindEntry(path);
    FileAttributesParams params;
    params.Template = catalogue.Get();
    params.Kind = 4;
    // The pointer refers into the local record, which has to outlive the factory call.
    params.FindData = &*record;
    params.Path = path;
    const OwnedPtr<FATFile> made = CreateFileAttributes(params);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetKind(), 4);
    const OwnedPtr<FATFile> copy = made->Clone();
    for (int32_t id = 0; id <= 19; ++id)
        EXPECT_EQ(Text(*copy, id), Text(*made, id)) << id;
    // Equal text is not enough: the clone must have value objects of its own, so that changing one
    // file leaves the other alone.
    EXPECT_NE(copy->GetValue(FILE_NAME), made->GetValue(FILE_NAME));
    const OwnedPtr<FATFile> empty = CreateEmptyFileAttributes(4, catalogue.Get(), testsupport::AnchorKindSettings());
    ASSERT_TRUE(empty);
    // An empty object knows its ids without having values: GetValue gives null while Has is true.
    EXPECT_EQ(empty->GetValue(FILE_NAME), nullptr);
    EXPECT_TRUE(empty->Has(19));
    EXPECT_FALSE(empty->CanHold(20));
}

namespace {

platform::time::FileTime Instant(std::uint16_t y, std::uint16_t mo, std::uint16_t d, std::uint16_t h, std::uint16_t mi,
                                 std::uint16_t s, std::uint16_t ms = 0)
{
    // The 0 in third place is the day of the week, which the date itself determines. The fields
    // must form a valid date, since the result is dereferenced unchecked.
    return *platform::time::SystemTimeToFileTime({y, mo, 0, d, h, mi, s, ms});
}

void SetFileTimes(const std::string& path, platform::time::FileTime access, platform::time::FileTime modify)
{
    const auto a = platform::time::FileTimeToUnix(access), m = platform::time::FileTimeToUnix(modify);
    // utimensat expects the access time first and the write time second. Passing the nanoseconds
    // on keeps the milliseconds the tests look for.
    const timespec times[2] = {{a.seconds, static_cast<long>(a.nanoseconds)},
                               {m.seconds, static_cast<long>(m.nanoseconds)}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

std::string Stamp(const timespec& t)
{
    // The milliseconds are not padded: 345 ms ends in ".345", a whole second in ".0" and 5 ms
    // would end in ".5".
    return DateText(t.tv_sec) + " " + TimeText(t.tv_sec) + "." + std::to_string(t.tv_nsec / 1'000'000);
}

} // namespace

class SimpleFileImposeTest : public SimpleFileTest {
protected:
    void SetUp() override
    {
        SimpleFileTest::SetUp();
        path = folder.Write("impose.txt", "content");
        // Set after the content is written, because writing would replace the write time. The odd
        // 345 ms reveal whether a later change keeps or drops the fraction.
        SetFileTimes(path, Instant(2020, 1, 2, 3, 4, 5), Instant(2020, 3, 4, 10, 11, 12, 345));
    }
    // Date ids and time ids both take a whole instant; which half of it Impose uses depends on the
    // id.
    void Hold(FATFile& file, int32_t id, platform::time::FileTime value) { file.SetAttribute(id, &value, false); }
    // Keeps the lines that start with "MESSAGE: " and cuts off those nine characters, so tests can
    // compare the messages without the other lines of a log entry.
    std::string LogMessages() const
    {
        std::string messages;
        std::istringstream log(LogContents());
        for (std::string line; std::getline(log, line);)
            if (line.starts_with("MESSAGE: "))
                messages += line.substr(9) + "\n";
        return messages;
    }

    std::string path;
};

TEST_F(SimpleFileImposeTest, ModifyDateKeepsTheTimeOfDayToTheMillisecond)
{
    FATSimpleFile file = Read(path);
    // The 15:00 in the held value must be ignored, since only the date is chosen: the day comes
    // from here and 10:11:12.345 from the file.
    Hold(file, FILE_MODIFY_DATE, Instant(2021, 6, 7, 15, 0, 0));
    Choose(FILE_MODIFY_DATE);
    file.Impose({.DateTimeChosen = true});
    EXPECT_EQ(Stamp(Stat(path).st_mtim), "2021/06/07 10:11:12.345");
    EXPECT_EQ(Stamp(Stat(path).st_atim), "2020/01/02 03:04:05.0");
    EXPECT_EQ(LogMessages(), "");
}

TEST_F(SimpleFileImposeTest, ModifyDateAndTimeTogether)
{
    FATSimpleFile file = Read(path);
    Hold(file, FILE_MODIFY_DATE, Instant(2021, 6, 7, 15, 0, 0));
    // With both ids chosen, the day comes from one value and the time from the other. The fraction
    // becomes 0, from the held time, and the file's old 345 ms are gone.
    Hold(file, FILE_MODIFY_TIME, Instant(2000, 1, 1, 8, 9, 10));
    Choose(FILE_MODIFY_DATE);
    Choose(FILE_MODIFY_TIME);
    file.Impose({.DateTimeChosen = true});
    EXPECT_EQ(Stamp(Stat(path).st_mtim), "2021/06/07 08:09:10.0");
}

TEST_F(SimpleFileImposeTest, AccessDateIsLocalMidnightOfTheHeldDate)
{
    FATSimpleFile file = Read(path);
    // The 17:30 is dropped, unlike with the write date, where the file's own time of day is kept.
    // The write time must not move along with the access time.
    Hold(file, FILE_ACCESS_DATE, Instant(2022, 8, 9, 17, 30, 0));
    Choose(FILE_ACCESS_DATE);
    file.Impose({.DateTimeChosen = true});
    EXPECT_EQ(Stamp(Stat(path).st_atim), "2022/08/09 00:00:00.0");
    EXPECT_EQ(Stamp(Stat(path).st_mtim), "2020/03/04 10:11:12.345");
}

TEST_F(SimpleFileImposeTest, CreationTimeCannotBeSetAndIsLoggedAsFailed)
{
    FATSimpleFile file = Read(path);
    const bool kept = file.GetValue(FILE_CREATE_DATE) != nullptr;
    Choose(FILE_CREATE_DATE);
    Choose(FILE_CREATE_TIME);
    // Unchanged values need no write; a file system without creation times can't hold any.
    file.Impose({.DateTimeChosen = true});
    EXPECT_EQ(LogMessages(),
              kept ? ""
                   : "Impose Failed. Unable to change Create Date Property in the file.\n"
                     "Impose Failed. Unable to change Create Time Property in the file.\n");
    // 1999 differs from any creation time the file could have, so a write is now attempted, and it
    // must be logged as failed while the write time stays untouched.
    Hold(file, FILE_CREATE_DATE, Instant(1999, 5, 5, 0, 0, 0));
    file.Impose({.DateTimeChosen = true});
    EXPECT_NE(LogMessages().find("Impose Failed. Unable to change Create Date Property in the file.\n"),
              std::string::npos);
    EXPECT_EQ(Stamp(Stat(path).st_mtim), "2020/03/04 10:11:12.345");
}

TEST_F(SimpleFileImposeTest, HiddenFlagAndTheDateTimeSwitch)
{
    FATSimpleFile file = Read(path);
    // This date is held and chosen, but Impose({}) leaves DateTimeChosen off, so the file must
    // keep its 2020 write time.
    Hold(file, FILE_MODIFY_DATE, Instant(2021, 6, 7, 15, 0, 0));
    Choose(FILE_MODIFY_DATE);
    Choose(IS_HIDDEN);
    // No held value clears the hidden flag, which a name without a leading dot already is.
    file.Impose({});
    EXPECT_EQ(LogMessages(), "");
    EXPECT_EQ(Stamp(Stat(path).st_mtim), "2020/03/04 10:11:12.345");
    const uint8_t yes = 1;
    // Now the held flag differs from the file's state. The file would need a name with a leading
    // dot to count as hidden, and Impose reports a failure instead of renaming it.
    file.SetAttribute(IS_HIDDEN, &yes, false);
    file.Impose({});
    EXPECT_EQ(LogMessages(), "Impose Failed. Unable to change File Properties Hidden flag.\n");
    EXPECT_NE(LogContents().find("FILE: impose.txt\n"), std::string::npos);
}

TEST_F(SimpleFileImposeTest, MissingFileWritesNoTime)
{
    FATSimpleFile file = Read(path);
    // Removed after reading, so the object holds values for a file that is gone. One message about
    // opening the file is expected, and none about the single property.
    std::filesystem::remove(path);
    Choose(FILE_MODIFY_DATE);
    file.Impose({.DateTimeChosen = true});
    EXPECT_EQ(LogMessages(), "Impose Failed. Unable to open file to modify Date-Time Properties.\n");
}
