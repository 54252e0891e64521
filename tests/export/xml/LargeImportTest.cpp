// An export past libxml2's default limits imports back whole. libxml2 refuses, without
// XML_PARSE_HUGE, a document read from memory once the parse is more than 10,000,000 bytes
// (XML_MAX_LOOKUP_LIMIT) past its start and needs more input for a long tag near the end: it
// stops with "Huge input lookup". One line of export elements a little past that size shows it.
// The tree and the document are made in the test's temporary folder and go with it.
#include "ImportSupport.h"

#include "model/attributes/AttributeDefinition.h"
#include "model/attributes/AttributeTable.h"
#include "operations/import/ImportXML.h"
#include "support/AnchorImportContext.h"

#include <algorithm>
#include <fstream>

namespace {

namespace stdfs = std::filesystem;

constexpr uintmax_t LookupLimit = 10'000'000;

// Every node's name in depth-first order, the root first.
void CollectNames(const TreeNode* node, std::vector<std::string>& names)
{
    names.emplace_back(node->GetName());
    for (const TreeNode* child = node->GetFirstChild(); child; child = child->GetNext())
        CollectNames(child, names);
}

// Tells whether a progress box was open when a box came up.
class ProgressThenBox : public testsupport::ScriptedUserInterface {
public:
    std::unique_ptr<ProgressBox> OpenProgressBox(std::string_view title) override
    {
        ++open_;
        return std::make_unique<Closing>(ScriptedUserInterface::OpenProgressBox(title), open_);
    }
    BoxAnswer ShowBox(std::string_view caption, std::string_view text, WindowHandle owner, BoxButtons buttons,
                      BoxIcon icon) override
    {
        boxesOverProgress_ += open_ > 0 ? 1 : 0;
        return ScriptedUserInterface::ShowBox(caption, text, owner, buttons, icon);
    }
    int BoxesOverProgress() const { return boxesOverProgress_; }

private:
    class Closing : public ProgressBox {
    public:
        Closing(std::unique_ptr<ProgressBox> box, int& open) : box_(std::move(box)), open_(open) {}
        ~Closing() override { --open_; }
        bool SetFirstLine(std::string_view text) override { return box_->SetFirstLine(text); }
        bool SetSecondLine(std::string_view text) override { return box_->SetSecondLine(text); }
        void SetStopCaption(std::string_view text) override { box_->SetStopCaption(text); }
        void HideStopButton() override { box_->HideStopButton(); }
        bool TakeStopClick() override { return box_->TakeStopClick(); }

    private:
        std::unique_ptr<ProgressBox> box_;
        int& open_;
    };
    int open_ = 0;
    int boxesOverProgress_ = 0;
};

} // namespace

TEST_F(ImportTest, AnExportPastTheLookupLimitImportsBackWhole)
{
    // Long folder names make long paths, which each element carries four times.
    const std::string tree = temp.File("Tree");
    const std::string deep = tree + "/" + std::string(120, 'a') + "/" + std::string(120, 'b');
    for (int folder = 0; folder < 5; ++folder) {
        const std::string path = deep + "/folder " + std::to_string(folder) + std::string(80, 'c');
        stdfs::create_directories(path);
        for (int file = 0; file < 900; ++file)
            std::ofstream(path + "/file " + std::to_string(file) + std::string(60, 'd') + ".txt") << file;
    }
    Inspect(tree);
    for (const AttributeTableRow& row : AttributeTable)
        if (row.Category == 2)
            SourceCatalogue()->AppendSelected(row.Id);
    const std::string xml = ExportXml();
    ASSERT_GT(stdfs::file_size(xml), LookupLimit);

    ProgressThenBox watch;
    CountedRef<AttributeTemplate> catalogue;
    testing::internal::CaptureStdout();
    const int status = RunXmlImport(xml, catalogue, testsupport::ImportContextOf(*anchor));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(watch.TextsOf("box"), std::vector<std::string>{"Import Completed Successfully From " + xml});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(watch.BoxesOverProgress(), 0);
    ASSERT_TRUE(anchor->PendingResult);
    std::vector<std::string> exported;
    std::vector<std::string> imported;
    CollectNames(source->GetRoot(), exported);
    CollectNames(anchor->PendingResult->GetRoot(), imported);
    EXPECT_EQ(imported.size(), 3u + 5 * 901);
    EXPECT_EQ(imported, exported);

    // The read of the converted records tells how far it is, and then that the tree is summed up.
    std::vector<std::string> read;
    for (const std::string& text : watch.TextsOf("progress"))
        if (text.find("records read (") != std::string::npos)
            read.push_back(text);
    EXPECT_GE(read.size(), 5u);
    EXPECT_TRUE(std::is_sorted(read.begin(), read.end(),
                               [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); }));
    const std::vector<std::string> texts = watch.TextsOf("progress");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Reading the records converted from " + xml), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Summing up the imported tree"), texts.end());
}
