// An Anchor over a fresh application layout (Home/Export/ and Work/ in a temporary folder), with
// local time fixed to UTC, for the tests that read the program's settings.
#pragma once

#include "settings/Anchor.h"
#include "support/ScriptedUserInterface.h"
#include "support/TemporaryAnchorTest.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

class InspectionAnchorTest : public testsupport::TemporaryAnchorTest {
protected:
    InspectionAnchorTest() : TemporaryAnchorTest("InspectionLog-") {}

    std::string LogContents() const { return testsupport::ReadFile(anchor->Folders.ExceptionLogPath); }

    std::string ExportFile(const std::string& name) const { return temp.File("Home/Export/" + name); }

    testsupport::ScopedTimeZone zone{"UTC"};
    testsupport::ScriptedUserInterface ui;
};
