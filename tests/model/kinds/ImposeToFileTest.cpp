/*
 * Runs ImposeToFile against a real file in a temporary folder and checks the outcome, the file's
 * bytes, flag and modify time, and the text of the exception log. WritingFile takes the place of a
 * kind and counts its own write-backs, while FailingAccess is passed as the second argument to
 * make chosen file operations report an error. SetUp gives the file a fixed old modify time, so a
 * time that was kept can be told from one the write left behind. The log is compared whole and
 * grows from run to run, so a test that wants just its latest entries removes the log file first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "model/ModelTestSupport.h"
#include "model/kinds/FATSimpleFile.h"
#include "model/access/ImposeFileAccess.h"
#include "platform/fs/FileAttributesIo.h"
#include "platform/time/FileTime.h"
#include "platform/time/LocalTime.h"
#include "shared/log/ExceptionLog.h"

namespace fs = std::filesystem;
using platform::fs::FileIoStatus;

namespace {

// A kind that holds what impose reads (name, location, modify date and time, read-only) and
// whose own write-back appends a line to the file, as a real kind's would.
class WritingFile : public FATFile {
public:
    WritingFile(AttributeTemplate* catalogue, const std::string& path) : FATFile(catalogue, KindSettings{}, 0, 0)
    {
        StoreText(FILE_NAME, fs::path(path).filename().string());
        // The location is the full path with the file name in it, since Impose opens it as it
        // stands.
        StoreText(FILE_LOCATION, path);
    }
    // True for the own ids even while their slots are empty, so a value not yet stored shows as a
    // null GetValue and not as a missing attribute.
    bool Has(int32_t id) const override { return IsOwn(id) || FATFile::Has(id); }
    bool CanHold(int32_t id) const override { return Has(id); }
    ValueSlot& GetSlot(int32_t id) override { return IsOwn(id) ? own_[Index(id)] : FATFile::GetSlot(id); }
    bool Impose(const ImposeChoices& choices) override
    {
        ++imposed;
        lastDateTimeChosen = choices.DateTimeChosen;
        // The unnamed stream closes at the end of this statement, so the line is on disk before
        // the modify time is set below; a later flush would move the time to now again.
        std::ofstream(std::string(GetTextValue(FILE_LOCATION)), std::ios::app) << "imposed\n";
        if (newModifyTime)
            platform::fs::SetModifyTime(GetTextValue(FILE_LOCATION), *newModifyTime);
        return true;
    }

    int imposed = 0;
    bool lastDateTimeChosen = false;
    std::optional<std::timespec> newModifyTime; // what a date-time impose writes

private:
    static bool IsOwn(int32_t id)
    {
        return id == FILE_NAME || id == FILE_LOCATION || id == FILE_MODIFY_DATE || id == FILE_MODIFY_TIME
            || id == IS_READONLY;
    }
    // An id without a case of its own lands in slot 4, which is right for IS_READONLY alone.
    // GetSlot therefore asks IsOwn first; without that, a foreign id would share the read-only
    // slot.
    static std::size_t Index(int32_t id)
    {
        switch (id) {
        case FILE_NAME: return 0;
        case FILE_LOCATION: return 1;
        case FILE_MODIFY_DATE: return 2;
        case FILE_MODIFY_TIME: return 3;
        default: return 4;
        }
    }
    // One slot for each id in IsOwn, in the order of Index. A further own id needs a change in
    // IsOwn, in Index and in this size together.
    std::array<ValueSlot, 5> own_;
};

// Lets single calls fail, which permissions cannot do for root.
class FailingAccess : public ImposeFileAccess {
public:
    // Like the two overrides below, falls through to the real access unless its switch is set, so
    // one operation can fail while the others still act on the file.
    FileIoStatus SetReadOnly(std::string_view path, bool readOnly) override
    {
        return failSetReadOnly ? FileIoStatus::AccessFailed : ImposeFileAccess::SetReadOnly(path, readOnly);
    }
    FileIoStatus ReadTimes(std::string_view path, platform::fs::FileTimes& times) override
    {
        // A status other than Ok is returned without reading the file, and the caller's times stay
        // as they were.
        return readTimes != FileIoStatus::Ok ? readTimes : ImposeFileAccess::ReadTimes(path, times);
    }
    FileIoStatus SetModifyTime(std::string_view path, const std::timespec& time) override
    {
        return setModifyTime != FileIoStatus::Ok ? setModifyTime : ImposeFileAccess::SetModifyTime(path, time);
    }
    bool failSetReadOnly = false;
    FileIoStatus readTimes = FileIoStatus::Ok;
    FileIoStatus setModifyTime = FileIoStatus::Ok;
};

constexpr std::time_t OldModify = 1'500'000'000; // 2017-07-14 02:40:00 UTC

// Each test gets its own catalogue, file and log. The process id in the folder name keeps test
// processes that run at the same time apart.
class ImposeToFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expectations below count days and times of day in UTC, so the host's own zone must
        // not come in.
        setenv("TZ", "UTC", 1);
        platform::time::ReloadTimeZone();
        folder_ = fs::temp_directory_path() / ("qdx-impose-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        log_ = (folder_ / "ExceptionLog.txt").string();
        SetExceptionLogPath(log_);
        path_ = (folder_ / "doc.txt").string();
        std::ofstream(path_) << "content\n";
        ::chmod(path_.c_str(), 0644);
        // Comes after the content is written, because writing sets the modify time to now.
        platform::fs::SetModifyTime(path_, {OldModify, 0});
        file_ = MakeOwned<WritingFile>(catalogue_.Get(), path_);
    }
    void TearDown() override
    {
        // The log path is dropped before the folder it points into is deleted.
        ClearExceptionLogPath();
        fs::remove_all(folder_);
    }

    // A log that was never written reads as an empty string: the stream does not open and nothing
    // is copied. Comparing with "" thus checks that no entry was made.
    std::string Log() const
    {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The exact text of one entry for doc.txt, with the blank line that ends it, so several
    // entries can be joined with + in the order they are expected.
    static std::string Entry(std::string_view message)
    {
        return "FILE: doc.txt\nMESSAGE: " + std::string(message) + "\n\n";
    }
    // Asks the file on disk and not the stored IS_READONLY, so it shows what impose really
    // changed.
    bool ReadOnly() const
    {
        bool readOnly = false;
        platform::fs::ReadReadOnlyFlag(path_, readOnly);
        return readOnly;
    }
    // Drops the nanoseconds, so times are compared to the whole second.
    std::time_t ModifySeconds() const
    {
        platform::fs::FileTimes times;
        platform::fs::ReadFileTimes(path_, times);
        return times.Modify.tv_sec;
    }
    // Marks the id in the fixture's catalogue, where the mark stays for later runs in the same
    // test until it is cleared.
    void Choose(int32_t id) { catalogue_->FindDefinition(id)->SetChosenForImpose(true); }

    // Declared before file_ and so destroyed after it, as file_ is built on this catalogue.
    CountedRef<AttributeTemplate> catalogue_ = NewTemplate();
    fs::path folder_;
    std::string log_, path_;
    OwnedPtr<WritingFile> file_;
};

// The first three fields set up the file, the object and the catalogue; the others are the
// expected result.
struct ReadOnlyCase {
    bool FileReadOnly;
    std::optional<bool> Wanted; // the stored IS_READONLY, none when absent
    bool Chosen;
    bool Imposed;
    bool ReadOnlyAfter;
    const char* Message; // the one log entry, or none
};

// A read-only file is written only when the flag is chosen and the stored value is not yes; an
// absent value counts as no. So {true, nullopt, true} makes the file writable and writes it. A
// writable file is written in each of its rows, and a stored yes makes it read-only just when
// chosen: {false, true, false} leaves it writable.
TEST_F(ImposeToFileTest, ReadOnlyMatrix)
{
    const ReadOnlyCase cases[] = {
        {true, true, true, false, true, "Impose Failed. File is Readonly."},
        {true, true, false, false, true, "Impose Failed. File is Readonly."},
        {true, false, false, false, true, "Impose Failed. File is Readonly."},
        {true, std::nullopt, false, false, true, "Impose Failed. File is Readonly."},
        {true, false, true, true, false, nullptr},
        {true, std::nullopt, true, true, false, nullptr},
        {false, true, true, true, true, nullptr},
        {false, true, false, true, false, nullptr},
        {false, false, true, true, false, nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n++);
        fs::remove(log_);
        std::ofstream(path_, std::ios::trunc) << "content\n";
        ::chmod(path_.c_str(), c.FileReadOnly ? 0444 : 0644);
        // A catalogue and object for each row, so that neither a mark nor a stored flag is left
        // from the row before; the rows with an absent value depend on that.
        auto catalogue = NewTemplate();
        WritingFile file(catalogue.Get(), path_);
        if (c.Wanted)
            StoreYesNo(file, IS_READONLY, *c.Wanted);
        catalogue->FindDefinition(IS_READONLY)->SetChosenForImpose(c.Chosen);
        file.ImposeToFile({});
        EXPECT_EQ(file.imposed, c.Imposed ? 1 : 0);
        EXPECT_EQ(ReadOnly(), c.ReadOnlyAfter);
        EXPECT_EQ(Log(), c.Message ? Entry(c.Message) : "");
        std::ifstream in(path_);
        std::string first, second;
        std::getline(in, first);
        // At the end of the file getline leaves the string empty, so a file holding just its first
        // line gives "".
        std::getline(in, second);
        EXPECT_EQ(second, c.Imposed ? "imposed" : ""); // untouched unless imposed
    }
}

TEST_F(ImposeToFileTest, MissingFileIsLoggedAsMissing)
{
    fs::remove(path_);
    // One entry is expected although a date-time impose was asked for: the missing file ends the
    // run before the time handling can log anything.
    file_->ImposeToFile({.DateTimeChosen = true});
    EXPECT_EQ(file_->imposed, 0);
    EXPECT_EQ(Log(), Entry("Impose Failed. File not found."));
}

// The two directions differ. A flag that cannot be cleared stops the write, since the file is
// still read-only; a flag that cannot be set is logged, but the content is written all the same.
TEST_F(ImposeToFileTest, ReadOnlyChangesThatFailAreLogged)
{
    FailingAccess access;
    access.failSetReadOnly = true;
    Choose(IS_READONLY);

    ::chmod(path_.c_str(), 0444);
    StoreYesNo(*file_, IS_READONLY, false);
    file_->ImposeToFile({}, access);
    EXPECT_EQ(file_->imposed, 0);
    EXPECT_EQ(Log(), Entry("Impose Failed. Unable to change File Properties for Read/Write flag."));

    fs::remove(log_);
    ::chmod(path_.c_str(), 0644);
    StoreYesNo(*file_, IS_READONLY, true);
    file_->ImposeToFile({}, access);
    EXPECT_EQ(file_->imposed, 1);
    EXPECT_EQ(Log(), Entry("Impose Failed. Unable to change File Properties Read-only flag."));
}

TEST_F(ImposeToFileTest, KeepModifyTimeOnRestoresTheOldTime)
{
    // Empty choices have KeepModifyTime on: the append moves the file's time to now, and impose
    // puts 1,500,000,000 back.
    file_->ImposeToFile({});
    EXPECT_EQ(file_->imposed, 1);
    EXPECT_EQ(ModifySeconds(), OldModify);
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(file_->GetValue(FILE_MODIFY_DATE), nullptr); // the view keeps what it had
}

TEST_F(ImposeToFileTest, KeepModifyTimeOffShowsTheNewTimeInTheView)
{
    file_->ImposeToFile({.KeepModifyTime = false});
    const std::time_t now = ModifySeconds();
    EXPECT_NE(now, OldModify);
    const auto ticks = platform::time::FileTimeFromUnix(now);
    ASSERT_NE(file_->GetValue(FILE_MODIFY_DATE), nullptr);
    ASSERT_NE(file_->GetValue(FILE_MODIFY_TIME), nullptr);
    using platform::time::TicksPerDay;
    using platform::time::TicksPerSecond;
    const auto date = RawOf<platform::time::FileTime>(*file_, FILE_MODIFY_DATE).ticks;
    const auto time = RawOf<platform::time::FileTime>(*file_, FILE_MODIFY_TIME).ticks;
    EXPECT_EQ(date, ticks->ticks / TicksPerDay * TicksPerDay); // the day, at midnight (TZ is UTC)
    // The time value is compared by its remainder within a day, so its day part is not checked,
    // and in whole seconds, because ModifySeconds has already dropped the fraction.
    EXPECT_EQ(time % TicksPerDay / TicksPerSecond, ticks->ticks % TicksPerDay / TicksPerSecond);
    EXPECT_EQ(Log(), "");
}

TEST_F(ImposeToFileTest, AnImposedModifyDateIsNotUndoneByKeepModifyTime)
{
    Choose(FILE_MODIFY_DATE);
    const std::time_t imposedDay = 1'600'000'000; // 2020-09-13 12:26:40 UTC
    file_->newModifyTime = std::timespec{imposedDay, 0};
    file_->ImposeToFile({.DateTimeChosen = true});
    // The imposed day with the kept time of day 02:40:00.
    EXPECT_EQ(ModifySeconds(), imposedDay - (12 * 3600 + 26 * 60 + 40) + (2 * 3600 + 40 * 60));

    // The date keeps its mark from the first run, so date and time are both chosen now.
    Choose(FILE_MODIFY_TIME);
    file_->ImposeToFile({.DateTimeChosen = true});
    EXPECT_EQ(ModifySeconds(), imposedDay); // both imposed: nothing comes back

    // Takes both marks away and puts the old time back, so the last run has 1,500,000,000 to keep,
    // while newModifyTime still makes the write set 1,600,000,000.
    catalogue_->FindDefinition(FILE_MODIFY_DATE)->SetChosenForImpose(false);
    catalogue_->FindDefinition(FILE_MODIFY_TIME)->SetChosenForImpose(false);
    platform::fs::SetModifyTime(path_, {OldModify, 0});
    file_->ImposeToFile({}); // chosen ids without the date-time flag impose no time
    EXPECT_EQ(ModifySeconds(), OldModify);
}

// The two statuses are handed to FailingAccess, where Ok means the real call; Log is the whole log
// expected after the run.
struct TimeFailureCase {
    FileIoStatus ReadTimes;
    FileIoStatus SetModifyTime;
    std::string Log;
};

// A time that cannot be read costs two entries, one for the time to keep and one for the view. A
// time that cannot be set costs one. The content is written in each case.
TEST_F(ImposeToFileTest, TimeProblemsAreLoggedAndTheRunGoesOn)
{
    const TimeFailureCase cases[] = {
        {FileIoStatus::OpenFailed, FileIoStatus::Ok,
         Entry("Impose Failed. Unable to open file to preserve Modify Timestamp.")
             + Entry("Impose Warning. Unable to update Modify Date-Time Properties for File in View.")},
        {FileIoStatus::AccessFailed, FileIoStatus::Ok,
         Entry("Impose Failed. Unable to access Date-Time Properties to preserve Modify Timestamp.")
             + Entry("Impose Warning. Unable to update Modify Date-Time Properties for File in View.")},
        {FileIoStatus::Ok, FileIoStatus::Missing,
         Entry("Impose Failed. Unable to open file to preserve Modify Timestamp in the file.")},
        {FileIoStatus::Ok, FileIoStatus::AccessFailed,
         Entry("Impose Failed. Unable to preserve Modify Timestamp in the file.")},
    };
    for (const auto& c : cases) {
        fs::remove(log_);
        FailingAccess access;
        access.readTimes = c.ReadTimes;
        access.setModifyTime = c.SetModifyTime;
        // The same object serves all cases, so without the reset the count would run on from 1 to
        // 4.
        file_->imposed = 0;
        file_->ImposeToFile({}, access);
        EXPECT_EQ(file_->imposed, 1);
        EXPECT_EQ(Log(), c.Log);
    }
}

TEST_F(ImposeToFileTest, LogEntryOfAnObjectWithoutNameHasAnEmptyName)
{
    // A bare FATFile has no name stored. The entry keeps its FILE line with nothing after the
    // space, so the layout of the log stays the same.
    FATFile plain(catalogue_.Get(), KindSettings{}, 0, 0);
    plain.LogImposeError("Impose Failed. File is Readonly.");
    EXPECT_EQ(Log(), "FILE: \nMESSAGE: Impose Failed. File is Readonly.\n\n");
}

} // namespace

namespace {

// A real plain file: what the host cannot set (hidden without a leading dot, the creation time)
// is logged as a failed impose of that attribute and changes nothing.
TEST_F(ImposeToFileTest, AttributesTheHostCannotSetAreLoggedAsFailed)
{
    FATSimpleFile file(catalogue_.Get(), KindSettings{}, nullptr, path_);
    StoreYesNo(file, IS_HIDDEN, true);
    const auto otherDay = platform::time::FileTimeFromUnix(978'307'200); // 2001-01-01
    ASSERT_TRUE(file.SetAttribute(FILE_CREATE_DATE, &*otherDay, false));
    Choose(IS_HIDDEN);
    Choose(FILE_CREATE_DATE);
    file.ImposeToFile({.DateTimeChosen = true});
    const std::string name(file.GetTextValue(FILE_NAME));
    // The whole log is compared, so the order counts too: the hidden flag is tried before the
    // creation date.
    EXPECT_EQ(Log(),
              "FILE: " + name + "\nMESSAGE: Impose Failed. Unable to change File Properties Hidden flag.\n\n" + "FILE: "
                  + name + "\nMESSAGE: Impose Failed. Unable to change Create Date Property in the file.\n\n");
    EXPECT_TRUE(fs::exists(path_)); // no renaming to fake a hidden file
    // The date-time flag is on, but neither modify id is chosen, so the old modify time has to
    // survive.
    EXPECT_EQ(ModifySeconds(), OldModify);
}

} // namespace

namespace {

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ImposeToFileTest, AFileChangedOrGoneSinceItWasReadIsNotWritten)
{
    // The fixture takes no fingerprint itself. This one records the state that the three runs
    // below are measured against.
    file_->TakeFingerprint(path_);
    ASSERT_TRUE(file_->HasFingerprint());
    std::ofstream(path_, std::ios::app) << "another tool\n";
    EXPECT_EQ(file_->ImposeToFile({}), ImposeOutcome::Failed);
    EXPECT_EQ(file_->imposed, 0);
    EXPECT_EQ(ReadWhole(path_), "content\nanother tool\n");
    EXPECT_EQ(Log(), Entry("Impose Failed. File changed since inspection."));

    // A folder now standing where the file was is no regular file.
    fs::remove(path_);
    fs::create_directory(path_);
    EXPECT_EQ(file_->ImposeToFile({}), ImposeOutcome::Failed);
    fs::remove(path_);
    EXPECT_EQ(file_->ImposeToFile({}), ImposeOutcome::Failed);
    EXPECT_EQ(file_->imposed, 0);
    // The log was not removed in between, so it holds one entry for each run. A path with nothing
    // at it is reported as not found, even though a fingerprint is kept.
    EXPECT_EQ(Log(),
              Entry("Impose Failed. File changed since inspection.")
                  + Entry("Impose Failed. File changed since inspection.") + Entry("Impose Failed. File not found."));
}

TEST_F(ImposeToFileTest, AWrittenFileHasItsFingerprintRenewedAndAClone)
{
    file_->TakeFingerprint(path_);
    const OwnedPtr<FATFile> clone = file_->Clone();
    // Read from disk independently and before any write, so it is the state that the object and
    // its clone must both have kept.
    platform::fs::FileFingerprint taken;
    ASSERT_EQ(platform::fs::ReadFingerprint(path_, taken), FileIoStatus::Ok);
    EXPECT_TRUE(clone->FingerprintMatches(taken));
    EXPECT_TRUE(file_->FingerprintMatches(taken));
    EXPECT_EQ(file_->ImposeToFile({}), ImposeOutcome::Written);
    // Passes because the first run renewed the fingerprint after its write. That write added the 8
    // bytes of "imposed\n" to the 8 of "content\n", so against the old fingerprint a file of 16
    // bytes would count as changed.
    EXPECT_EQ(file_->ImposeToFile({}), ImposeOutcome::Written); // its own write is no change
    EXPECT_EQ(file_->imposed, 2);
    EXPECT_EQ(Log(), "");
}

// The outcome can be Failed although the content was written, here because the old time could not
// be put back. With KeepModifyTime off, an unreadable time costs nothing but the update of the
// view, which is a warning.
TEST_F(ImposeToFileTest, FailuresAndWarningsAreReportedToTheRun)
{
    FailingAccess access;
    access.setModifyTime = FileIoStatus::AccessFailed;
    EXPECT_EQ(file_->ImposeToFile({}, access), ImposeOutcome::Failed);

    access.setModifyTime = FileIoStatus::Ok;
    access.readTimes = FileIoStatus::AccessFailed;
    EXPECT_EQ(file_->ImposeToFile({.KeepModifyTime = false}, access), ImposeOutcome::Warned);
}

} // namespace
