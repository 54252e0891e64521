// The Anchor at start-up: which setup file it is made over, a failing construction, and the
// terminate handler that writes the setup file before it ends the program.
#include "app/shell/BootstrapAnchor.h"
#include "shared/log/Exception.h"
#include "support/ProgramLayout.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Every test gets its own temporary program folders, a scripted user interface that records what
// would be shown, and a log file of its own. The Anchor under test is the global one, so it has to
// be gone before the next test starts.
class BootstrapAnchorTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::MakeProgramFolders(temp);
        // The process id keeps test programs that run side by side from sharing one log.
        logName = "ExceptionLog-bootstrap-" + std::to_string(::getpid()) + ".txt";
    }
    void TearDown() override
    {
        // Also runs after tests that have destroyed the Anchor themselves or never had one.
        DestroyAnchor();
        // The log lives in the application folder, the test programs' own folder.
        std::error_code ignored;
        // The overload with an error code does not throw, so a log that was never written is no
        // failure.
        std::filesystem::remove(std::filesystem::path(QDX_APP_DIR).parent_path() / "tests" / logName, ignored);
    }

    // The maker notes the name it was asked for before it builds the Anchor. It captures the
    // fixture, so it must not be used after the test.
    AnchorMaker Maker()
    {
        return [this](const std::string& setupFile) {
            chosenSetupFile = setupFile;
            return testsupport::MakeTemporaryAnchor(temp, setupFile, logName);
        };
    }

    testsupport::TempFolder temp;
    testsupport::ScriptedUserInterface ui;
    std::string logName;
    std::string chosenSetupFile;
};

// The count decides, not the length of the array: with a count of 1 the second argument is present
// but ignored. The name is what follows SETUP_FILE= wherever that stands in the argument, so
// "--x=SETUP_FILE=Other.isf" gives Other.isf.
TEST_F(BootstrapAnchorTest, SetupFileComesFromTheFirstArgumentOnlyWhenOneIsCounted)
{
    struct Case {
        std::vector<std::string> arguments;
        int count;
        std::string setupFile;
    };
    const std::vector<Case> cases = {
        {{"quiddex"}, 1, "Setup.isf"},
        {{"quiddex", "SETUP_FILE=Mine.isf"}, 1, "Setup.isf"},
        {{"quiddex", "SETUP_FILE=Mine.isf"}, 2, "Mine.isf"},
        {{"quiddex", "--x=SETUP_FILE=Other.isf"}, 2, "Other.isf"},
        {{"quiddex", "Mine.isf"}, 2, "Setup.isf"},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        // The pointers refer to the strings of the case and stay valid while it does. A null
        // pointer closes the array, as in the argv of main.
        for (const std::string& argument : c.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ui.Clear();
        ASSERT_EQ(BootstrapAnchor(argv.data(), c.count, Maker()), 0);
        EXPECT_EQ(chosenSetupFile, c.setupFile);
        ASSERT_NE(TheAnchor, nullptr);
        EXPECT_FALSE(TheAnchor->Inspection.InspectHomeFolder);
        // After the Anchor's own reports, the three folders.
        const std::vector<std::string> messages = ui.TextsOf("message");
        ASSERT_GE(messages.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(messages.end() - 3, messages.end()),
                  std::vector<std::string>({"Home Folder = \n\t" + temp.File("Home") + "/",
                                            "Work Folder = \n\t" + temp.File("Work") + "/",
                                            "Root Folder = \n\t" + temp.Path()}));
        DestroyAnchor();
        EXPECT_EQ(TheAnchor, nullptr);
    }
}

TEST_F(BootstrapAnchorTest, AnAnchorThatCannotBeMadeEndsTheStart)
{
    const AnchorMaker failing = [](const std::string&) -> std::unique_ptr<Anchor> {
        throw Exception("Cannot create Mutext ", ExceptionSeverity::Fatal, "Anchor", 260);
    };
    testing::internal::CaptureStdout();
    // With a count of 1 no argument is looked at, so a null array is accepted.
    EXPECT_EQ(BootstrapAnchor(nullptr, 1, failing), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error Creating Anchor.\nExiting ...\n");
    // The user is told why, not only the terminal.
    EXPECT_EQ(ui.TextsOf("box"), std::vector<std::string>{"Quiddex cannot start: Cannot create Mutext "});
    EXPECT_EQ(TheAnchor, nullptr);
    // A maker that returns null without throwing ends the start with the same result.
    EXPECT_EQ(BootstrapAnchor(nullptr, 1, [](const std::string&) { return std::unique_ptr<Anchor>(); }), 1);
}

TEST_F(BootstrapAnchorTest, TerminateHandlerWritesTheSetupFileAndExitsWithMinusOne)
{
    ASSERT_EQ(BootstrapAnchor(nullptr, 1, Maker()), 0);
    std::filesystem::remove(temp.File("Setup.isf"));
    TheAnchor->Inspection.TraversalMode = 1;
    // EXPECT_EXIT runs the handler in a child process, so this one survives. Only the low eight
    // bits of an exit status are kept, which turns -1 into 255. The file written by the child is
    // on the shared disk and can be checked here.
    EXPECT_EXIT(TerminateHandler(), testing::ExitedWithCode(255), "");
    EXPECT_TRUE(std::filesystem::exists(temp.File("Setup.isf")));
}

} // namespace
