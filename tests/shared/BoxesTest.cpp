/*
 * Checks the small notice and progress boxes by reading back what they send to the installed user
 * interface. The scripted interface is created first in each test; it records texts in order, can
 * press Stop at a chosen poll and can refuse windows, which brings out the fallback paths.
 */
#include "platform/box/MessageBox.h"
#include "shared/boxes/InfoBox.h"
#include "shared/boxes/MemoBox.h"
#include "shared/boxes/MsgInfo.h"
#include "shared/boxes/ProgressWindow.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

using testsupport::ScriptedUserInterface;
using testsupport::ShownText;

namespace {

std::vector<std::string> Describe(const std::vector<ShownText>& shown)
{
    std::vector<std::string> lines;
    for (const ShownText& s : shown)
        lines.push_back(s.kind + "|" + s.caption + "|" + s.text);
    return lines;
}

} // namespace

TEST(InfoBox, StopBetweenUpdatesIsSeenAtTheNextOneAndChangesNoText)
{
    ScriptedUserInterface ui;
    // The second poll falls in the second Update, which returns StopPressed without showing its
    // text. The press is used up there, so the third Update continues.
    ui.StopAtPoll(2);
    InfoBox box("Walk", "Stop Walk");
    EXPECT_EQ(box.Update("Inspecting Folder:", std::nullopt), InfoBox::Continue);
    ui.Clear();
    EXPECT_EQ(box.Update(std::nullopt, "/data/b"), InfoBox::StopPressed);
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(box.Update(std::nullopt, "/data/c"), InfoBox::Continue);
}

TEST(InfoBox, SecondLineRestoresStopCaptionAndFirstLine)
{
    ScriptedUserInterface ui;
    InfoBox box("Walk", "");
    box.Update("Inspecting Folder:", std::nullopt);
    box.Update(std::nullopt, "/data/a");
    // The first Update gives the first entry. The second one sets the stop caption again, here an
    // empty one, and repeats the first line before it shows its own.
    const std::vector<std::string> expected = {
        "progress|Walk|Inspecting Folder:",
        "stop-caption|Walk|",
        "progress|Walk|Inspecting Folder:",
        "progress|Walk|/data/a",
    };
    EXPECT_EQ(Describe(ui.Shown()), expected);
}

TEST(Boxes, WithoutWindowsTextsGoToTheMessageHook)
{
    ScriptedUserInterface ui;
    ui.WithoutWindows(true);
    InfoBox box("Walk", "Stop");
    EXPECT_EQ(box.Update("one", "two"), InfoBox::Continue);
    MsgInfo notice;
    notice.SetText("Loading... Please Wait");
    ProgressWindow strip(nullptr, "Export");
    // Range and steps leave no message without a window; only the new caption does.
    strip.SetRange(0, 10);
    strip.SetStep(1);
    strip.StepIt();
    strip.SetCaption("Exporting");
    const std::vector<std::string> expected = {
        "message|InfoBox|one",
        "message|InfoBox|two",
        "message|MsgInfo|Loading... Please Wait",
        "message|ProgressWindow|Exporting",
    };
    EXPECT_EQ(Describe(ui.Shown()), expected);
}

TEST(Boxes, MemoBoxShowsOneOkBoxAndAMissingBarIsReportedOnce)
{
    ScriptedUserInterface ui;
    MemoBox("Folder Inspection", "Done");
    // Its address serves merely as a parent that is not null. With a null parent, as in the test
    // before, the missing bar brings no box.
    int frame = 0;
    ui.WithoutWindows(true);
    ProgressWindow strip(&frame, "Export");
    strip.StepIt();
    ASSERT_EQ(ui.TextsOf("box").size(), 2u);
    EXPECT_EQ(ui.Shown()[0].caption, "Folder Inspection");
    EXPECT_EQ(ui.Shown()[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(ui.Shown()[1].caption, "Progress Window");
    EXPECT_EQ(ui.Shown()[1].text, "Error creating Progress Bar Window");
}

TEST(LibraryBoxes, ReachTheInstalledUserInterface)
{
    ScriptedUserInterface ui;
    // The text comes before the caption here, and Critical arrives as the Error icon.
    platform::box::MessageBox("Error in Exporting !", "Merrowbind", platform::box::Icon::Critical);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].kind, "box");
    EXPECT_EQ(ui.Shown()[0].caption, "Merrowbind");
    EXPECT_EQ(ui.Shown()[0].text, "Error in Exporting !");
    EXPECT_EQ(ui.Shown()[0].icon, BoxIcon::Error);
}
