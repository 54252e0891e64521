// An application layout in a fresh temporary folder: Home/ and Work/ below it, the setup file
// beside them, and an exception log of its own in the application folder.
#pragma once

#include "settings/Anchor.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

class AnchorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(Folder("Home"));
        std::filesystem::create_directories(Folder("Work"));
        logName = "ExceptionLog-" + std::to_string(::getpid()) + ".txt";
    }
    void TearDown() override
    {
        anchor.reset();
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(QDX_APP_DIR).parent_path() / "tests" / logName, ignored);
    }

    std::string Folder(const std::string& name) const { return temp.File(name); }
    std::string SetupPath() const { return temp.File("Setup.isf"); }

    std::unique_ptr<Anchor> MakeAnchor()
    {
        return std::make_unique<Anchor>(SetupPath(), "DefaultSetup.txt", temp.Path(), Folder("Home"), Folder("Work"),
                                        "Export.txt", "Import.txt", "Quiddex Folder View.htm", "DebugReport.txt",
                                        logName, "Quiddex.hlp");
    }

    testsupport::TempFolder temp;
    testsupport::ScriptedUserInterface ui;
    std::string logName;
    std::unique_ptr<Anchor> anchor;
};
