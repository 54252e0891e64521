// The setup file as the user may leave it: one that cannot be read, one damaged or cut. The start
// never waits on it, keeps every setting it can read, and gathers for the user what it could not.
#include "AnchorFixture.h"

#include "settings/SetupEntries.h"
#include "settings/SetupFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

int RefusingOpener(const char*, int)
{
    errno = EACCES;
    return -1;
}

// Puts the real opener back however the test ends.
struct OpenerSwap {
    explicit OpenerSwap(SetupFileOpener opener) : previous(SetSetupFileOpener(opener)) {}
    ~OpenerSwap() { SetSetupFileOpener(previous); }
    OpenerSwap(const OpenerSwap&) = delete;
    OpenerSwap& operator=(const OpenerSwap&) = delete;
    SetupFileOpener previous;
};

// What stands at the path: its kind, size and time of change, and the bytes of a small file.
std::string Snapshot(const std::string& path)
{
    struct stat seen {};
    if (::lstat(path.c_str(), &seen) != 0)
        return "missing";
    std::string shown = "mode " + std::to_string(seen.st_mode) + ", " + std::to_string(seen.st_size)
        + " bytes, changed " + std::to_string(seen.st_mtim.tv_sec) + "." + std::to_string(seen.st_mtim.tv_nsec);
    if (S_ISREG(seen.st_mode) && seen.st_size < (1 << 20))
        shown += ": " + testsupport::ReadFile(path);
    return shown;
}

void SparseFile(const std::string& path, off_t size)
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

std::vector<std::string> EntriesOf(const std::string& text)
{
    std::vector<std::string> entries;
    std::istringstream lines(text.substr(0, text.find('\0')));
    for (std::string line; std::getline(lines, line);)
        entries.push_back(line.substr(0, line.size() - 1));
    return entries;
}

std::string TagOf(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

// Equal but for at most one character.
bool Near(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    std::size_t differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differ += a[i] != b[i];
    return differ <= 1;
}

} // namespace

class SetupFileStartTest : public AnchorTest {
protected:
    // A few settings away from their defaults, stored as the program stores them.
    std::string WriteOwnSetupFile()
    {
        anchor = MakeAnchor();
        anchor->Inspection.ComputeMd5 = true;
        anchor->Mail.MailDisplayLength = 321;
        anchor->Inspection.InspectionId = 42;
        anchor->XmlExport.CustomHeader = "My header";
        anchor->XmlExport.ShowCustomHeader = true;
        const std::string text = anchor->BuildSetupText();
        anchor.reset();
        ScrambleSetupText(text, SetupPath(), false);
        return text;
    }

    std::string DefaultText()
    {
        anchor = MakeAnchor();
        const std::string text = anchor->BuildSetupText();
        anchor.reset();
        std::filesystem::remove(SetupPath());
        return text;
    }
};

// A setup file the start cannot read (no right to it, no regular file, far too big) still holds the
// user's settings: the start goes on at once with the defaults and says why, and neither a save
// during the run nor the exit writes over it.
TEST_F(SetupFileStartTest, ASetupFileThatCannotBeReadIsNeverWrittenOver)
{
    const std::string defaults = DefaultText();
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string reason;
        SetupFileOpener opener = nullptr;
    };
    const Case cases[] = {
        {"a pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "it is not a regular file"},
        {"a link to an endless device",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "it is not a regular file"},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         "it is not a regular file"},
        {"a sparse file of 2 GiB", [](const std::string& path) { SparseFile(path, off_t{2} << 30); },
         "it holds 2147483648 bytes, more than the 1048576 bytes a setup file may hold"},
        {"a file the user may not read", [this](const std::string&) { WriteOwnSetupFile(); }, "Permission denied",
         &RefusingOpener},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(SetupPath());
        c.make(SetupPath());
        const std::string before = Snapshot(SetupPath());
        ui.Clear();
        {
            OpenerSwap swap(c.opener);
            anchor = MakeAnchor();
        }
        EXPECT_EQ(anchor->SetupReport.Unreadable, c.reason);
        EXPECT_EQ(anchor->SetupReport.Text(),
                  "The setup file " + SetupPath() + " could not be read: " + c.reason
                      + ".\nIt is kept as it is and is not written over: the settings of this run start from their"
                        " defaults and are not saved.");
        EXPECT_EQ(anchor->BuildSetupText(), defaults);
        anchor->Inspection.InspectionId = 7;
        EXPECT_EQ(anchor->SaveSetupFile(), 0);
        anchor.reset();
        EXPECT_EQ(Snapshot(SetupPath()), before);
        const std::vector<std::string> messages = ui.TextsOf("message");
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(),
                  "The setup file " + SetupPath()
                      + " was not written: it could not be read at the start and is kept as it was.");
    }
    // Readable again, the file gives every setting it held.
    anchor = MakeAnchor();
    EXPECT_EQ(anchor->Inspection.InspectionId, 42);
    EXPECT_EQ(anchor->Mail.MailDisplayLength, 321);
    EXPECT_EQ(anchor->SetupReport.Text(), "");
}

// A NUL byte or an out-of-range value in the middle of the file spoils only its own entry: every
// later setting is read, the exit writes them back, and the user is told which entries went.
TEST_F(SetupFileStartTest, ABadEntryInTheMiddleIsNamedAndEveryOtherSettingStays)
{
    std::string text = WriteOwnSetupFile();
    const auto md5 = text.find("$EXTRACT_MD5=ON");
    ASSERT_NE(md5, std::string::npos);
    text[md5 + 14] = '\0';
    const auto length = text.find("$OL_DISPLAY_LENGTH=321");
    ASSERT_NE(length, std::string::npos);
    text.replace(length, 22, "$OL_DISPLAY_LENGTH=-5");
    ScrambleSetupText(text, SetupPath(), false);

    anchor = MakeAnchor();
    EXPECT_FALSE(anchor->Inspection.ComputeMd5);
    EXPECT_EQ(anchor->Mail.MailDisplayLength, 48);
    EXPECT_EQ(anchor->Inspection.InspectionId, 42);
    EXPECT_EQ(anchor->XmlExport.CustomHeader, "My header");
    EXPECT_EQ(anchor->SetupReport.Text(),
              "These entries of the setup file " + SetupPath()
                  + " could not be used and were left out; their settings keep their defaults:\n"
                    "$EXTRACT_MD5=O?\n$OL_DISPLAY_LENGTH=-5");
    anchor.reset();
    anchor = MakeAnchor();
    EXPECT_EQ(anchor->Inspection.InspectionId, 42);
    EXPECT_EQ(anchor->XmlExport.CustomHeader, "My header");
    EXPECT_EQ(anchor->SetupReport.Text(), "");
}

// A stored file cut at its end (which holds the text's start), or with one bit flipped anywhere:
// every entry whose setting the start did not take as it was is named.
TEST_F(SetupFileStartTest, ACutOrFlippedFileLosesNoEntrySilently)
{
    const std::string text = WriteOwnSetupFile();
    const std::string stored = ScrambleBytes(text);
    const std::vector<std::string> original = EntriesOf(text);
    std::vector<std::string> damaged;
    for (const std::size_t cut : {std::size_t{9}, std::size_t{61}, text.size() + 5})
        damaged.push_back(stored.substr(0, stored.size() - cut));
    for (std::size_t at = 0; at < text.size(); at += 31) {
        std::string flipped = stored;
        flipped[2 * (text.size() - 1 - at)] ^= 0x01;
        damaged.push_back(flipped);
    }
    for (const std::string& bytes : damaged) {
        std::ofstream(SetupPath(), std::ios::binary | std::ios::trunc) << bytes;
        anchor = MakeAnchor();
        const std::vector<std::string> named = anchor->SetupReport.UnusedEntries;
        const std::vector<std::string> now = EntriesOf(anchor->BuildSetupText());
        const std::string restored = UnscrambleBytes(bytes);
        SCOPED_TRACE(ShownSetupText(restored.substr(0, 200)));
        EXPECT_EQ(std::set<std::string>(named.begin(), named.end()).size(), named.size());
        for (const std::string& entry : original) {
            if (std::find(now.begin(), now.end(), entry) != now.end())
                continue;
            const std::string tag = TagOf(entry);
            const bool isNamed = std::any_of(named.begin(), named.end(), [&](const std::string& n) {
                return n.find(tag) != std::string::npos || Near(n.substr(0, tag.size()), tag);
            });
            const bool changed = std::any_of(now.begin(), now.end(),
                                             [&](const std::string& n) { return TagOf(n) == tag && Near(n, entry); });
            EXPECT_TRUE(isNamed || changed) << entry;
        }
        anchor.reset();
        std::filesystem::remove(SetupPath() + ".bad");
    }
}
