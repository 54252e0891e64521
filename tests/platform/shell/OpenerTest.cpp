/*
 * Runs DesktopOpener against throwaway shell scripts and a path that does not exist, to check what
 * the started program receives and when its failure is told. Open returns true before the outcome
 * is known, so the tests poll until nothing is pending and then compare the failures gathered. The
 * last test goes through the shared opener and listener, which it swaps in and puts back at its
 * end.
 */
#include "platform/shell/Opener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using platform::shell::DesktopOpener;

// A program that writes its first argument, byte for byte, beside itself and ends with the code.
class FakeOpenerProgram {
public:
    explicit FakeOpenerProgram(int exitCode)
    {
        // The process id keeps parallel runs apart, the exit code two programs made in one
        // process.
        folder_ = std::filesystem::temp_directory_path()
            / ("qdx-opener-" + std::to_string(::getpid()) + "-" + std::to_string(exitCode));
        std::filesystem::create_directories(folder_);
        program_ = (folder_ / "opener").string();
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it can run. It writes $1 to opener.arg before it exits, so a failing program's
        // argument can be checked too.
        std::ofstream(program_) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.arg\"\nexit " << exitCode << "\n";
        std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
    }
    ~FakeOpenerProgram()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    FakeOpenerProgram(const FakeOpenerProgram&) = delete;
    FakeOpenerProgram& operator=(const FakeOpenerProgram&) = delete;

    const std::string& Program() const { return program_; }
    std::string Argument() const
    {
        std::ifstream in(program_ + ".arg", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path folder_;
    std::string program_;
};

// Waits for every open to end and gives the failures it reported.
std::vector<std::string> FailuresAtTheEnd(DesktopOpener& opener)
{
    std::vector<std::string> failed;
    do {
        for (std::string& path : opener.TakeFailures())
            failed.push_back(std::move(path));
        ::usleep(1000);
    } while (opener.HasPending());
    // An open may end between the last TakeFailures and the HasPending that gives false; this take
    // catches its failure.
    for (std::string& path : opener.TakeFailures())
        failed.push_back(std::move(path));
    return failed;
}

class CountingListener final : public platform::shell::OpenListener {
public:
    void OpenFailed(std::string_view path) override { failed.emplace_back(path); }
    void OpenPending() override { ++pending; }
    std::vector<std::string> failed;
    int pending = 0;
};

} // namespace

TEST(DesktopOpenerTest, HandsThePathOverByteForByteAndReportsTheProgramsFailureLater)
{
    // A shell parsing this path would alter the quotes, $HOME and semicolon; the bytes ff fe are
    // not valid UTF-8.
    const std::string path = "/tmp/odd\tname \xff\xfe 'quoted' $HOME;.pdf";
    struct Case {
        int exitCode;
        bool fails;
    };
    for (const Case c : {Case{0, false}, Case{4, true}}) {
        const FakeOpenerProgram program(c.exitCode);
        DesktopOpener opener(program.Program());
        ASSERT_TRUE(opener.Open(path));
        EXPECT_EQ(FailuresAtTheEnd(opener), c.fails ? std::vector<std::string>{path} : std::vector<std::string>{});
        EXPECT_EQ(program.Argument(), path);
        // Each failure is told once.
        EXPECT_TRUE(opener.TakeFailures().empty());
    }
}

TEST(DesktopOpenerTest, AProgramThatCannotBeStartedIsAFailure)
{
    DesktopOpener opener("/nonexistent/xdg-open");
    ASSERT_TRUE(opener.Open("/tmp/a.txt"));
    EXPECT_EQ(FailuresAtTheEnd(opener), std::vector<std::string>{"/tmp/a.txt"});
}

TEST(OpenWithDefaultProgramTest, TheListenerHearsOfFailuresAtOnceAndLater)
{
    CountingListener listener;
    platform::shell::OpenListener* previousListener = platform::shell::SetOpenListener(&listener);

    auto previous = platform::shell::InstallOpener(std::make_unique<platform::shell::RecordingOpener>(false));
    // A refusal is known at once: the call gives false and the listener has the path with nothing
    // pending.
    EXPECT_FALSE(platform::shell::OpenWithDefaultProgram("/tmp/refused.txt"));
    EXPECT_EQ(listener.failed, std::vector<std::string>{"/tmp/refused.txt"});
    EXPECT_EQ(listener.pending, 0);

    platform::shell::InstallOpener(std::make_unique<DesktopOpener>("/nonexistent/xdg-open"));
    EXPECT_TRUE(platform::shell::OpenWithDefaultProgram("/tmp/later.txt"));
    EXPECT_EQ(listener.pending, 1);
    while (platform::shell::CollectFinishedOpens())
        ::usleep(1000);
    EXPECT_EQ(listener.failed, (std::vector<std::string>{"/tmp/refused.txt", "/tmp/later.txt"}));

    // The listener lives on this stack frame, so it must be replaced before the test returns.
    platform::shell::InstallOpener(std::move(previous));
    platform::shell::SetOpenListener(previousListener);
}
