// An Anchor over a fresh application layout (Home/Export/ and Work/ in a temporary folder), with
// local time fixed to UTC, for the tests that read the program's settings.
#pragma once

#include "settings/Anchor.h"
#include "support/ProgramLayout.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

class InspectionAnchorTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::MakeProgramFolders(temp);
        anchor = testsupport::MakeTemporaryAnchor(temp, "Setup.isf", LogName());
    }
    void TearDown() override
    {
        const std::string log = anchor->ExceptionLogPath;
        anchor.reset();
        std::filesystem::remove(log);
    }

    // The log lives in the application folder (the test binary's), one per test process.
    static std::string LogName() { return "InspectionLog-" + std::to_string(::getpid()) + ".txt"; }
    std::string LogContents() const { return testsupport::ReadFile(anchor->ExceptionLogPath); }

    std::string ExportFile(const std::string& name) const { return temp.File("Home/Export/" + name); }

    testsupport::ScopedTimeZone zone{"UTC"};
    testsupport::TempFolder temp;
    testsupport::ScriptedUserInterface ui;
    std::unique_ptr<Anchor> anchor;
};
