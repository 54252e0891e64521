// An application layout in a fresh temporary folder with its Anchor, the Qt user interface
// installed over a shown frame, and a small tree to inspect: Tree/a.txt and Tree/sub/b.doc.
#pragma once

#include "QtTestApp.h"

#include "app/dialogs/inspection/QtInspectionPrompts.h"
#include "app/boxes/QtUserInterface.h"
#include "operations/filter/InspectionFilters.h"
#include "settings/Anchor.h"
#include "support/TemporaryAnchorTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

class AppAnchorTest : public testsupport::TemporaryAnchorTest {
protected:
    AppAnchorTest() : TemporaryAnchorTest("ExceptionLog-app-") {}

    void SetUp() override
    {
        namespace stdfs = std::filesystem;
        testsupport::MakeProgramFolders(temp);
        tree = temp.File("Tree");
        stdfs::create_directories(tree + "/sub");
        std::ofstream(tree + "/a.txt") << "abc";
        std::ofstream(tree + "/sub/b.doc") << "defg";
        previousUi = SetUserInterface(&ui);
        previousPrompts = SetInspectionPrompts(&prompts);
        ui.SetMainWindow(&frame);
        frame.show();
        StartAnchor();
        anchor->Inspection.InspectHomeFolder = false;
    }
    void TearDown() override
    {
        TemporaryAnchorTest::TearDown();
        SetInspectionPrompts(previousPrompts);
        SetUserInterface(previousUi);
    }

    std::string tree;
    InspectionFilters filters;
    QWidget frame;
    QtUserInterface ui;
    QtInspectionPrompts prompts;
    UserInterface* previousUi = nullptr;
    InspectionPrompts* previousPrompts = nullptr;
};
