// The whole program started over an application layout in a fresh temporary folder, with a small
// tree to inspect:
//   Tree/ alpha/ inner/  alpha/x.txt  beta/  big.bin (1234567 bytes)  middle.doc  small.txt (999 bytes)
// The boxes and dialogs of a run are answered by the test's script.
#pragma once

#include "QtTestApp.h"

#include "ResourceIds.h"
#include "app/shell/CChildFrame.h"
#include "app/dialogs/inspection/CInspectFolderDialog.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQuiddexApp.h"
#include "settings/Anchor.h"
#include "support/ProgramLayout.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override
    {
        namespace stdfs = std::filesystem;
        testsupport::MakeProgramFolders(temp);
        tree = temp.File("Tree");
        stdfs::create_directories(tree + "/alpha/inner");
        stdfs::create_directories(tree + "/beta");
        testsupport::WriteFileOfSize(tree + "/alpha/x.txt", 5);
        testsupport::WriteFileOfSize(tree + "/big.bin", 1234567);
        testsupport::WriteFileOfSize(tree + "/middle.doc", 50);
        testsupport::WriteFileOfSize(tree + "/small.txt", 999);
        logName = "ExceptionLog-start-" + std::to_string(::getpid()) + ".txt";
        app = std::make_unique<CQuiddexApp>([this](const std::string& setupFile) { return MakeAnchor(setupFile); });
    }

    void TearDown() override
    {
        app.reset();
        // The log lives in the application folder, the test programs' own folder.
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(QDX_APP_DIR).parent_path() / "tests" / logName, ignored);
    }

    std::unique_ptr<Anchor> MakeAnchor(const std::string& setupFile) const
    {
        return testsupport::MakeTemporaryAnchor(temp, setupFile, logName);
    }

    CMainFrame& Frame() const { return *app->MainFrame(); }

    // Runs the trigger (the menu item or its key), choosing the folder in "Inspect A Folder" and
    // closing the summary box; gives the summary's text.
    QString InspectThrough(const std::function<void()>& trigger, const std::string& folder)
    {
        QString summary;
        WhenModal<CInspectFolderDialog>([&](CInspectFolderDialog* dialog) {
            dialog->findChild<QLineEdit*>(QString::number(IDC_INSPECT_FOLDER_EDIT))
                ->setText(QString::fromStdString(folder));
            dialog->findChild<QPushButton*>(QString::number(IDOK))->click();
        });
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            summary = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        trigger();
        return summary;
    }

    void InspectTree()
    {
        InspectThrough([this] { Frame().FindAction("File/Inspect/Folder...")->trigger(); }, tree);
    }

    testsupport::TempFolder temp;
    std::string tree;
    std::string logName;
    std::unique_ptr<CQuiddexApp> app;
};
