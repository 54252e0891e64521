#include "export/excel/RunExcelExport.h"
#include "settings/ModelSettingsOf.h"
#include "export/frame/ExportCommandFrame.h"
#include "ExcelOptionsAnswer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <numeric>

#include "RecordingExcel.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATFile.h"
#include "model/results/InspectionResult.h"
#include "platform/com/Apartment.h"
#include "platform/office/excel/ExcelAutomation.h"
#include "settings/Anchor.h"
#include "support/ProgramLayout.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestEnvironment.h"

using namespace exporttest;

namespace {

// Releases the new node from its owning pointer, so it belongs to whatever the caller hands it to:
// a parent through AddChild, or the result for the root.
TreeNode* NewNode(int32_t kind, AttributeTemplate* attributes)
{
    return CreateTreeNode(kind, OwnedPtr<FATFile>(new FATFile(attributes, KindSettings{}, 0, 0))).Release();
}

// A root with folders of leaves and leaves of its own; every node is counted.
OwnedPtr<InspectionResult> MakeResult(AttributeTemplate* attributes, int folders, int leavesPerFolder, int rootLeaves)
{
    // The tree holds 1 + folders + folders * leavesPerFolder + rootLeaves nodes. For 100, 248 and
    // 99 that is 1 + 100 + 24,800 + 99 = 25,000.
    TreeNode* root = NewNode(NodeKind::Folder, attributes);
    for (int f = 0; f < folders; ++f) {
        TreeNode* folder = NewNode(NodeKind::Folder, attributes);
        root->AddChild(folder);
        for (int l = 0; l < leavesPerFolder; ++l)
            folder->AddChild(NewNode(NodeKind::Leaf, attributes));
    }
    for (int l = 0; l < rootLeaves; ++l)
        root->AddChild(NewNode(NodeKind::Leaf, attributes));
    // The settings come from the current Anchor if there is one, otherwise defaults are used.
    return NewFileSystemInspectionResult(root, ResultOrigin::Inspection,
                                         (TheAnchor ? ResultSettingsOf(*TheAnchor) : ResultSettings{}));
}

class ExcelPacing : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::MakeProgramFolders(temp);
        // The process id in the log name keeps test processes that run side by side from sharing
        // one file.
        anchor =
            testsupport::MakeTemporaryAnchor(temp, "Setup.isf", "PacingLog-" + std::to_string(::getpid()) + ".txt");
        anchor->InspectionKind = 1;
        anchor->ExcelExport.ExcelFile = "paced.xlsx";
        anchor->AccessExport.AccessRight = 0;
        anchor->AccessExport.ViewAfterExport = false;
        anchor->ExcelExport.ShowParameterSheet = false;
        log->values[u"SheetsInNewWorkbook"] = Variant(int32_t{3});
        log->values[u"Version"] = Variant("11.0");
        // Must be set before the export creates its application object, because Create passes the
        // log on at that moment.
        RecordingObject::TheLog() = log;
        ASSERT_TRUE(Succeeded(CoInitialize(nullptr)));
    }
    void TearDown() override
    {
        CoUninitialize();
        // Drops the static's share, so that no later test records into this log. The member keeps
        // its own share until the fixture is destroyed.
        RecordingObject::TheLog().reset();
        result = nullptr;
        // The path is copied first because the Anchor that holds it is gone by the time the file
        // is removed.
        const std::string log = anchor->Folders.ExceptionLogPath;
        anchor.reset();
        std::filesystem::remove(log);
    }

    // The result is kept in a member because the document holds a bare pointer to it. A failed
    // assertion in here ends just this helper, and the calling test goes on to its own checks.
    void Export(int folders, int leavesPerFolder, int rootLeaves)
    {
        result = MakeResult(attributes.Get(), folders, leavesPerFolder, rootLeaves);
        const ExportDocument document{InspectionKinds::FileSystem, attributes.Get(), result.Get(), &ownerWindow};
        ui.Clear();
        ASSERT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0);
    }
    size_t BatchPuts() const
    {
        // Data batches are told from other Value puts by being arrays whose second dimension ends
        // at 6.
        return static_cast<size_t>(std::count_if(log->calls.begin(), log->calls.end(),
                                                 [](const RecordedCall& call) { return IsBatchPut(call, 6); }));
    }
    std::vector<std::string> Strip(const char* kind) const { return ui.TextsOf(kind); }
    bool BoxContains(std::string_view text) const
    {
        const auto boxes = ui.TextsOf("box");
        return std::any_of(boxes.begin(), boxes.end(),
                           [&](const std::string& box) { return box.find(text) != std::string::npos; });
    }

    testsupport::TempFolder temp;
    testsupport::ScriptedUserInterface ui;
    ExcelExportOptionsState options;
    ExcelOptionsAnswer dialog;
    std::unique_ptr<Anchor> anchor;
    CountedRef<AttributeTemplate> attributes{new AttributeTemplate(DefaultTemplateName)};
    OwnedPtr<InspectionResult> result;
    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    int ownerWindow = 0;
    // Declared last, so it is destroyed before the members above it.
    BuiltInClassRegistration fake = RegisterBuiltInClass(
        {platform::excel::ExcelApplicationClassId, "Excel.Application", "recording Excel", &RecordingObject::Create});
};

} // namespace

// 250 rows: batches of 100, 100 and 50; one step at counting and one per flush.
TEST_F(ExcelPacing, FlushesEveryHundredRowsAndPacesTheBar)
{
    Export(2, 124, 0);
    EXPECT_EQ(BatchPuts(), 3u);
    // The bar's 100 shared among 3 batches gives 33 in whole numbers.
    EXPECT_EQ(Strip("strip-step"), std::vector<std::string>{"33"});
    EXPECT_EQ(Strip("strip-stepped").size(), 4u);
    EXPECT_TRUE(BoxContains("has been successfully completed."));
}

// Exactly 200 rows: the last flush writes nothing but still steps the bar and marks the workbook saved.
TEST_F(ExcelPacing, AnEmptyLastBatchStillStepsTheBar)
{
    // One root, one folder and 198 leaves make 200 rows, which is two full batches with nothing
    // left over.
    Export(1, 198, 0);
    EXPECT_EQ(BatchPuts(), 2u);
    EXPECT_EQ(Strip("strip-step"), std::vector<std::string>{"50"});
    // One step at counting, two for the full batches and one for the empty flush.
    EXPECT_EQ(Strip("strip-stepped").size(), 4u);
}

// 25,000 rows: 250 batches, step 1, a step every third flush. Every save writes the whole workbook,
// so the saves are spaced as it grows: together they write little more than twice what the last
// one does (the checkpoints a third more than the last of them, and the close), yet the data pass
// is still saved on the way.
TEST_F(ExcelPacing, ALargeResultStepsEveryThirdFlushAndSavesAsTheWorkbookGrows)
{
    Export(100, 248, 99);
    EXPECT_EQ(BatchPuts(), 250u);
    EXPECT_EQ(Strip("strip-step"), std::vector<std::string>{"1"});
    EXPECT_EQ(Strip("strip-stepped").size(), 85u);
    // The rows a save writes, counted in the batches put before it.
    std::vector<size_t> savedBatches;
    size_t batches = 0;
    // Points into the log's vector, which stays valid because nothing is recorded during this
    // loop.
    const RecordedCall* previous = nullptr;
    for (const RecordedCall& call : log->calls) {
        if (IsBatchPut(call, 6))
            ++batches;
        if (call.name == u"SaveAs" && (call.flags & DISPATCH_METHOD))
            savedBatches.push_back(batches);
        // Marking the workbook saved writes no file, so it is passed over. Two SaveAs calls with
        // just a Saved between them still count as one directly after the other.
        if (call.name == u"Saved")
            continue;
        // No save writes again what the one before it wrote.
        if (previous != nullptr && previous->name == u"SaveAs") {
            EXPECT_NE(call.name, u"SaveAs");
        }
        previous = &call;
    }
    ASSERT_FALSE(savedBatches.empty());
    EXPECT_EQ(savedBatches.back(), batches) << "the last save holds every row";
    // Leaves out the last save, saves made before any data, and saves made once every batch was
    // in. What remains are the checkpoints within the data pass.
    const size_t during = static_cast<size_t>(std::count_if(savedBatches.begin(), savedBatches.end() - 1,
                                                            [batches](size_t b) { return b > 0 && b < batches; }));
    EXPECT_GE(during, 3u) << "the data pass is saved on the way";
    const size_t written = std::accumulate(savedBatches.begin(), savedBatches.end(), size_t{0});
    // Allows 7/3 of the final size, 4/3 for the checkpoints and 1 for the close. With 250 batches
    // the sum may reach 583, as 3 * 583 = 1749 and 7 * 250 = 1750.
    EXPECT_LE(3 * written, 7 * batches) << written << " batches saved in all";
    const auto last = std::find_if(log->calls.rbegin(), log->calls.rend(),
                                   [](const RecordedCall& call) { return call.name == u"SaveAs"; });
    // Walks back from the end of the log to the last save. Any other call in that stretch could
    // have changed the workbook after it was written.
    for (auto after = log->calls.rbegin(); after != last; ++after)
        EXPECT_TRUE(after->name == u"Saved" || after->name == u"Close" || after->name == u"Quit");
}

TEST_F(ExcelPacing, GroupsByTheOfficeVersion)
{
    struct Case {
        const char* version;
        bool grouped;
        bool box;
    };
    // The low version gets neither grouping nor a message, the middle one is grouped, and the high
    // one gets the message and no grouping. The export still completes in each case.
    for (const Case& c : {Case{"8.0", false, false}, Case{"10.0", true, false}, Case{"12.0", false, true}}) {
        // Without this the Group calls of the 10.0 run would be counted again for 12.0.
        log->calls.clear();
        log->values[u"Version"] = Variant(c.version);
        Export(2, 3, 0);
        EXPECT_EQ(log->Count(u"Group", DISPATCH_METHOD) > 0, c.grouped) << c.version;
        EXPECT_EQ(BoxContains("invalid version for Microsoft Excel"), c.box) << c.version;
        EXPECT_TRUE(BoxContains("has been successfully completed.")) << c.version;
    }
}

TEST_F(ExcelPacing, RaisesSheetsInNewWorkbookToThreeAndKeepsMore)
{
    log->values[u"SheetsInNewWorkbook"] = Variant(int32_t{1});
    Export(0, 0, 1);
    // The preset was an integer, so a double here shows that the export's put replaced it.
    EXPECT_EQ(log->values[u"SheetsInNewWorkbook"].vt, VT_R8);
    EXPECT_EQ(log->values[u"SheetsInNewWorkbook"].dblVal, 3.0);
    log->values[u"SheetsInNewWorkbook"] = Variant(int32_t{5});
    Export(0, 0, 1);
    EXPECT_EQ(log->values[u"SheetsInNewWorkbook"].lVal, 5);
}
