// A test over an Anchor of its own: the program's folders laid out in a fresh temporary folder
// (Home/Export/ and Work/), the setup file Setup.isf beside them, and an exception log in the
// application folder named by the test's prefix and the process. The anchor, whatever result it
// still holds, and its log go when the test ends. Header-only, as ProgramLayout.h.
#pragma once

#include "settings/Anchor.h"
#include "support/ProgramLayout.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>
#include <utility>

namespace testsupport {

class TemporaryAnchorTest : public testing::Test {
protected:
    explicit TemporaryAnchorTest(std::string logPrefix) : logPrefix_(std::move(logPrefix)) {}

    void SetUp() override
    {
        MakeProgramFolders(temp);
        StartAnchor();
    }
    void TearDown() override { DropTemporaryAnchor(anchor); }

    // For tests that prepare more before the anchor starts.
    void StartAnchor() { anchor = MakeTemporaryAnchor(temp, "Setup.isf", LogName()); }
    std::string LogName() const { return logPrefix_ + std::to_string(::getpid()) + ".txt"; }

    TempFolder temp;
    std::unique_ptr<Anchor> anchor;

private:
    std::string logPrefix_;
};

} // namespace testsupport
