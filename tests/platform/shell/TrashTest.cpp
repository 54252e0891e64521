/*
 * Checks MoveToTrash with XDG_DATA_HOME pointed into a scratch folder, first at a data folder
 * still to be made, then at one that cannot be. DataHome holds the variable for one block and
 * restores it when the block ends, so the calls under test must stay inside those blocks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/shell/Trash.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

class DataHome {
public:
    explicit DataHome(const std::string& path)
    {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            saved_ = old;
        ::setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    ~DataHome()
    {
        if (saved_)
            ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

private:
    // Empty when the variable was not set, so that the destructor unsets it instead of leaving it
    // blank.
    std::optional<std::string> saved_;
};

TEST(TrashTest, AFolderGoesWholeIntoTheHomeTrashAndNowhereElse)
{
    ScratchFolder scratch;
    fs::create_directories(scratch.Path() / "old/sub");
    scratch.Write("old/sub/a.txt", "kept");
    {
        DataHome home(scratch / "data"); // not there yet: it is made
        ASSERT_TRUE(platform::shell::MoveToTrash(scratch / "old"));
    }
    EXPECT_FALSE(fs::exists(scratch.Path() / "old"));
    std::ifstream in(scratch / "data/Trash/files/old/sub/a.txt");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(fs::exists(scratch.Path() / "data/Trash/info/old.trashinfo"));

    // A data folder that cannot be made: nothing is moved, least of all into the working folder.
    fs::create_directories(scratch.Path() / "again");
    // A regular file stands where a parent folder is needed, so blocker/data cannot be created.
    scratch.Write("blocker", "a file");
    const fs::path cwd = fs::current_path();
    // A move that fell back to a relative path would now leave its files folder in the scratch
    // folder, where the last check looks.
    fs::current_path(scratch.Path());
    {
        DataHome home(scratch / "blocker/data");
        EXPECT_FALSE(platform::shell::MoveToTrash(scratch / "again"));
    }
    fs::current_path(cwd);
    EXPECT_TRUE(fs::is_directory(scratch.Path() / "again"));
    EXPECT_FALSE(fs::exists(scratch.Path() / "files"));
}

} // namespace
