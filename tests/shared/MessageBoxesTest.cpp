/*
 * Runs the message, confirm, storage error and report calls against a scripted interface that
 * records what would be shown and answers from a queue. Each test creates the interface first,
 * since its constructor installs it as the current one, then calls the function and compares the
 * records.
 */
#include "shared/log/Exception.h"
#include "shared/boxes/MessageBoxes.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

using testsupport::ScriptedUserInterface;

TEST(MessageBoxes, MessageBoxShowsCaptionAndTextWithOneButton)
{
    ScriptedUserInterface ui;
    EXPECT_EQ(ShowMessageBox("Impose", "Impose successfully completed."), 0);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].caption, "Impose");
    EXPECT_EQ(ui.Shown()[0].text, "Impose successfully completed.");
    EXPECT_EQ(ui.Shown()[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(ui.UnscriptedPrompts(), 0);
}

TEST(MessageBoxes, ConfirmAnswersFromTheScript)
{
    ScriptedUserInterface ui;
    // Answers leave the queue in the order they came: 1 goes to the first dialog, 0 to the second.
    ui.AnswerConfirm(1);
    ui.AnswerConfirm(0);
    EXPECT_EQ(ShowConfirmDialog("Overwrite", "Folder exists", nullptr, "&Yes", "&No"), 1);
    EXPECT_EQ(ShowConfirmDialog("Overwrite", "Folder exists", nullptr), 0);
    // The recorder keeps the second label as the text of an entry, so this list shows the given
    // "&No" and then the "&Cancel" used when no labels are passed.
    EXPECT_EQ(ui.TextsOf("confirm-buttons"), (std::vector<std::string>{"&No", "&Cancel"}));
    ui.AnswerConfirm(-1);
    EXPECT_THROW(ShowConfirmDialog("c", "t", nullptr), Exception);
}

TEST(MessageBoxes, StorageErrorTexts)
{
    ScriptedUserInterface ui;
    ShowStorageError(0x80030050); // file already exists: nothing
    EXPECT_TRUE(ui.Shown().empty());
    ShowStorageError(0x80004005); // a general failure
    ShowStorageError(0x80030002);
    ASSERT_EQ(ui.Shown().size(), 2u);
    EXPECT_EQ(ui.Shown()[0].caption, "Interface Problem: 0x80004005");
    EXPECT_EQ(ui.Shown()[0].text, "File System or Win32 Error. Check Documentation.");
    EXPECT_EQ(ui.Shown()[1].caption, "Interface Problem: 0x80030002");
    EXPECT_EQ(ui.Shown()[1].text, "Indicates that the specified file does not exist.");
    EXPECT_EQ(StorageErrorText(0x800300FB), "The file is not a valid compound file");
    EXPECT_EQ(StorageErrorText(0x80030201), "The file download was aborted abnormally.  The file is incomplete");
}

TEST(UserInterface, ReportHooksReachTheInstalledInterfaceAndRestore)
{
    {
        ScriptedUserInterface ui;
        ReportMessage("Home Folder = \n\t/x", "Anchor", 5);
        ReportError("bad tag", "Parser", 7);
        EXPECT_EQ(ui.TextsOf("message"), (std::vector<std::string>{"Home Folder = \n\t/x"}));
        EXPECT_EQ(ui.TextsOf("error"), (std::vector<std::string>{"bad tag"}));
    }
    // The end of the scope destroyed the scripted interface, which put back the one installed
    // before it.
    EXPECT_NE(dynamic_cast<ConsoleUserInterface*>(&TheUserInterface()), nullptr);
}
