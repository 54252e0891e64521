/*
 * These tests build small node trees and single attribute objects in memory, then check what a
 * statistics pass writes into them and what the cell writers put into an export file. In the tree
 * tests a result is made from the root, a pass or a parameter update runs, and the values are read
 * back as text from the same nodes through raw pointers. The cell tests set attributes on one
 * object, let it write to a temporary file and compare the bytes. Two things carry over between
 * steps: the Anchor's settings, which have to be changed before the objects that use them are
 * made, and the record-start flag of an attribute object, which decides whether the next quoted
 * cell begins with a tab.
 */
#include "inspection/InspectionAnchor.h"
#include "settings/ModelSettingsOf.h"
#include "model/attributes/AttributeTable.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/exportfields/ExportCells.h"
#include "model/exportfields/ExportMaster.h"
#include "shared/log/Exception.h"
#include "model/objects/FileAttributesFactory.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/CustomAttributeDefinition.h"
#include "model/values/PropertyParsers.h"
#include "model/values/TaggedNumber.h"
#include "model/tree/TreeNode.h"
#include "support/AnchorKindSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Fixture for the tests on results, and the base of CellTest too, so the cell tests also get the
// catalogue and the timing summary.
class ResultTest : public InspectionAnchorTest {
protected:
    // The summary has to exist before parameters are updated: MissingTimingSummaryThrows shows
    // that the update of an Outlook result throws without it. A test that wants another state
    // changes it after this has run.
    void SetUp() override
    {
        InspectionAnchorTest::SetUp();
        catalogue = CountedRef<AttributeTemplate>(new AttributeTemplate(DefaultTemplateName));
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the whole line is on disk before a test reads it.
        std::ofstream(ExportFile("TimeStat.txt"))
            << std::string(36, ' ') << "ALL: Avg =     12.500  Cnt =      1  Min =     12.500  Max =     12.500\n";
    }

    // A node of the kind over a plain-file object named `name` of `size` bytes.
    TreeNode* Node(int32_t kind, const std::string& name, int64_t size = 0)
    {
        // The object gets the catalogue as a raw pointer; the fixture's own reference keeps the
        // catalogue alive while a test uses its nodes.
        OwnedPtr<FATFile> attributes = CreateEmptyFileAttributes(4, catalogue.Get(), testsupport::AnchorKindSettings());
        attributes->SetAttribute(FILE_NAME, name.c_str(), false);
        // The value is passed by address, so its type has to fit the attribute: a 64-bit integer
        // here, a C string for the name. The size is set even when it is 0, so these nodes never
        // start without one.
        attributes->SetAttribute(FILE_SIZE, &size, false);
        // Release gives up ownership, so the caller has to hand the node on, as the tests do with
        // AddChild, a new result or an OwnedTree.
        return CreateTreeNode(kind, std::move(attributes)).Release();
    }

    static std::string Text(const TreeNode* node, int32_t id)
    {
        const PropertyValue* value = node->GetAttributes()->GetValue(id);
        return value ? value->GetText() : "<none>";
    }

    // Also the place where the number test registers its own attributes; SetUp makes a new one, so
    // such additions do not reach the next test.
    CountedRef<AttributeTemplate> catalogue;
};

} // namespace

TEST_F(ResultTest, StatisticsTreePathsAndIndexTags)
{
    // Set before the result is made from the Anchor's settings; the same 9 is expected below from
    // the parameters and from the result.
    anchor->Inspection.InspectionId = 9;
    TreeNode* root = Node(NodeKind::Folder, "/data");
    TreeNode* sub = Node(NodeKind::Folder, "Sub");
    TreeNode* a = Node(NodeKind::Leaf, "a.txt", 100);
    TreeNode* b = Node(NodeKind::Leaf, "b.txt", 50);
    TreeNode* c = Node(NodeKind::Leaf, "c.txt", 10);
    root->AddChild(sub);
    sub->AddChild(a);
    sub->AddChild(b);
    root->AddChild(c);
    OwnedPtr<InspectionResult> result =
        NewFileSystemInspectionResult(root, ResultOrigin::Inspection, ResultSettingsOf(*TheAnchor));
    // The captured text is dropped here; capturing only keeps the pass's output out of the test
    // log. A capture has to be ended before the next one starts.
    testing::internal::CaptureStdout();
    result->ComputeStatistics();
    result->ComputeStatistics(); // every container is reset when entered: the same counts again
    testing::internal::GetCapturedStdout();

    // The root's totals cover the whole tree: 2 files in Sub plus c.txt make 3, and 100 + 50 + 10
    // makes 160. A folder does not count itself, so the root has 1 folder and Sub has 0.
    EXPECT_EQ(Text(root, FILE_COUNT), "3");
    EXPECT_EQ(Text(root, FOLDER_COUNT), "1");
    EXPECT_EQ(Text(root, FILE_SIZE), "160");
    EXPECT_EQ(Text(sub, FILE_COUNT), "2");
    EXPECT_EQ(Text(sub, FOLDER_COUNT), "0");
    EXPECT_EQ(Text(sub, FILE_SIZE), "150");
    EXPECT_EQ(Text(root, TREE_PATH), "/data");
    EXPECT_EQ(Text(sub, TREE_PATH), "/data/Sub");
    EXPECT_EQ(Text(a, TREE_PATH), "/data/Sub/a.txt");
    // A tag is the parent's tag, a point and a number counted from the last child back, starting
    // at 0. Under the root c is last and gets 0.0, Sub gets 0.1; under Sub b is last and gets
    // 0.1.0, a gets 0.1.1.
    EXPECT_EQ(Text(root, INDEX_TAG), "0");
    EXPECT_EQ(Text(sub, INDEX_TAG), "0.1");
    EXPECT_EQ(Text(c, INDEX_TAG), "0.0");
    EXPECT_EQ(Text(a, INDEX_TAG), "0.1.1");
    EXPECT_EQ(Text(b, INDEX_TAG), "0.1.0");

    InspectionParameters* parameters = result->GetParameters();
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->GetInspectionId(), 9);
    EXPECT_EQ(parameters->GetFolderCount(), 1);
    EXPECT_EQ(parameters->GetFileCount(), 3);
    EXPECT_EQ(parameters->GetLocation(), "/data");
    const TimingEntry* all = parameters->GetFirstTimingEntry();
    ASSERT_NE(all, nullptr);
    // The count comes from the tree, 3 files and 1 folder, and not from the summary, whose line
    // says 1. The average does come from there: 12.500 is kept as a whole 12.
    EXPECT_EQ(all->itemCount, 4);
    EXPECT_EQ(all->size, 160);
    EXPECT_EQ(all->averageTime, 12);
    EXPECT_EQ(result->GetInspectionId(), 9);

    // One buffer serves all the calls, so each returned text has to be compared before the next
    // call overwrites it.
    std::array<char, 64> buffer{};
    EXPECT_STREQ(result->FormatItemCount(*sub, buffer), "2 Files");
    EXPECT_STREQ(result->FormatContainerCount(*root, buffer), "1 Folders");
    EXPECT_STREQ(result->FormatItemCount(*a, buffer), "0 Files"); // a leaf is reset to 0 on the way
    // This node has not been through a pass and has no file count at all, so the number is left
    // empty, unlike the 0 of the leaf above. It belongs to no result, hence the OwnedTree.
    OwnedTree lone(Node(NodeKind::Leaf, "lone.txt"));
    EXPECT_STREQ(result->FormatItemCount(*lone.Get(), buffer), " Files");
}

// The pass tags and relinks each child list as it enters it; the separate walk of the index tags
// must see nothing different: tags, back links, last children and the traced names. The tree has
// stale links, an empty folder and a folder without an attribute object, below which nothing is
// tagged.
TEST_F(ResultTest, TagsAndLinksOfThePassAreThoseOfTheSeparateWalk)
{
    struct Built {
        TreeNode* root;
        // The nodes without the root, in the order they were added, which the indices below rely
        // on: 0 A, 1 Deep, 2 x, 3 a1, 4 a2, 5 Empty, 6 the bare folder, 7 b1, 8 B2, 9 b3, 10 c.
        std::vector<TreeNode*> nodes;
    };
    // Called once for each walk, because a walk changes tags and links in place; two equal trees
    // with nodes of their own keep the first walk from preparing the second.
    const auto build = [&] {
        Built tree{Node(NodeKind::Folder, "/r"), {}};
        const auto add = [&](TreeNode* parent, TreeNode* child) {
            parent->AddChild(child);
            tree.nodes.push_back(child);
            return child;
        };
        TreeNode* a = add(tree.root, Node(NodeKind::Folder, "A"));
        add(add(a, Node(NodeKind::Folder, "Deep")), Node(NodeKind::Leaf, "x"));
        TreeNode* a1 = add(a, Node(NodeKind::Leaf, "a1"));
        TreeNode* a2 = add(a, Node(NodeKind::Leaf, "a2"));
        TreeNode* empty = add(tree.root, Node(NodeKind::Folder, "Empty"));
        // An empty pointer gives a folder node with no attribute object, hence no name and nowhere
        // to store a tag.
        TreeNode* bare = add(tree.root, CreateTreeNode(NodeKind::Folder, OwnedPtr<FATFile>()).Release());
        add(bare, Node(NodeKind::Leaf, "b1"));
        TreeNode* b2 = add(bare, Node(NodeKind::Folder, "B2"));
        add(b2, Node(NodeKind::Leaf, "b3"));
        add(tree.root, Node(NodeKind::Leaf, "c"));
        // Wrong on purpose, as are the next two: a2 should follow a1, A should end with a2, and
        // Empty has no children. A walk that left old links alone would fail the checks at the
        // end.
        a2->SetPrevious(tree.root);
        a->SetLastChild(a1);
        empty->SetLastChild(a1);
        // Were a walk to go on below the bare folder, b3 could get a tag built on this 9; it has
        // to stay without one.
        b2->GetAttributes()->SetAttribute(INDEX_TAG, "9", false); // an old tag below the untagged
        return tree;
    };
    // Turns the tags and links into text with names in place of addresses, since the two trees
    // hold different nodes and their pointers could never be equal.
    const auto describe = [](const Built& tree) {
        std::vector<std::string> lines;
        for (const TreeNode* node : tree.nodes) {
            const auto name = [](const TreeNode* other) {
                return other ? std::string(other->GetName()) : std::string("<null>");
            };
            // The bare folder has no attribute object, so that is asked first; it is then
            // described as having no tag.
            const PropertyValue* tag = node->GetAttributes() ? node->GetAttributes()->GetValue(INDEX_TAG) : nullptr;
            lines.push_back(name(node) + " tag " + (tag ? tag->GetText() : "<none>") + " previous "
                            + name(node->GetPrevious()) + " last " + name(node->GetLastChild()));
        }
        return lines;
    };

    const Built walked = build();
    OwnedPtr<InspectionResult> inPass =
        NewFileSystemInspectionResult(walked.root, ResultOrigin::Search, ResultSettingsOf(*TheAnchor));
    testing::internal::CaptureStdout();
    inPass->ComputeStatistics();
    // Kept this time, because the names traced by the two walks are compared as well.
    const std::string passTrace = testing::internal::GetCapturedStdout();

    const Built separate = build();
    OwnedPtr<InspectionResult> alone =
        NewFileSystemInspectionResult(separate.root, ResultOrigin::Search, ResultSettingsOf(*TheAnchor));
    testing::internal::CaptureStdout();
    // Runs the separate walk on a tree no pass has touched, so the tags and links found afterwards
    // are its own work.
    alone->CompleteWalkedStatistics();
    const std::string separateTrace = testing::internal::GetCapturedStdout();

    // Both results are still alive here, and with them the trees that the stored pointers lead
    // into.
    EXPECT_EQ(describe(walked), describe(separate));
    EXPECT_EQ(passTrace, separateTrace);
    // The nameless folder sorts first, so A is the second of four.
    EXPECT_EQ(Text(walked.nodes[0], INDEX_TAG), "0.2");
    EXPECT_EQ(Text(walked.nodes[7], INDEX_TAG), "<none>");       // b1, below the bare folder
    EXPECT_EQ(Text(walked.nodes[9], INDEX_TAG), "<none>");       // b3, below it still
    EXPECT_EQ(walked.nodes[5]->GetLastChild(), nullptr);         // the empty folder
    EXPECT_EQ(walked.nodes[4]->GetPrevious(), walked.nodes[3]);  // a2 after a1 again
    EXPECT_EQ(walked.nodes[0]->GetLastChild(), walked.nodes[4]); // A ends with a2
}

// Files and folders add into their folder through the totals the pass keeps; a mail among them
// adds its size itself, and its attachments add into the mail alone.
TEST_F(ResultTest, FolderTotalsWithAMailAmongTheFiles)
{
    TreeNode* root = Node(NodeKind::Folder, "/r");
    TreeNode* folder = Node(NodeKind::Folder, "M");
    TreeNode* mail = Node(NodeKind::Mail, "note.eml", 30);
    root->AddChild(folder);
    folder->AddChild(mail);
    mail->AddChild(Node(NodeKind::Leaf, "part.bin", 5));
    folder->AddChild(Node(NodeKind::Leaf, "f.txt", 7));
    root->AddChild(Node(NodeKind::Leaf, "g.txt", 100));
    OwnedPtr<InspectionResult> result =
        NewFileSystemInspectionResult(root, ResultOrigin::Filter, ResultSettingsOf(*TheAnchor));
    testing::internal::CaptureStdout();
    result->ComputeStatistics();
    testing::internal::GetCapturedStdout();

    // The mail is not counted as a file but its size is added: 30 + 7 makes 37, with f.txt as the
    // one file. The attachment's 5 bytes stay with the mail.
    EXPECT_EQ(Text(folder, FILE_COUNT), "1");
    EXPECT_EQ(Text(folder, FILE_SIZE), "37");
    // f.txt and g.txt make 2 files, and the folder's 37 plus 100 makes 137, so the mail's size
    // reaches the root through its folder.
    EXPECT_EQ(Text(root, FILE_COUNT), "2");
    EXPECT_EQ(Text(root, FOLDER_COUNT), "1");
    EXPECT_EQ(Text(root, FILE_SIZE), "137");
}

TEST_F(ResultTest, RootWithoutLocationOrTreePath)
{
    OwnedPtr<InspectionResult> result =
        NewFileSystemInspectionResult(Node(NodeKind::Folder, "x"), ResultOrigin::Filter, ResultSettingsOf(*TheAnchor));
    // Called without a pass before it, so the root has a name but no tree path; the name "x" is
    // not taken as the location, and a fixed text stands in.
    result->UpdateParameters();
    EXPECT_EQ(result->GetParameters()->GetLocation(), "No Location Found");
    EXPECT_EQ(result->GetOrigin(), ResultOrigin::Filter);
}

TEST_F(ResultTest, MissingTimingSummaryThrows)
{
    // SetUp has just written this file, so it has to be removed to reach the failing case.
    std::filesystem::remove(ExportFile("TimeStat.txt"));
    OwnedPtr<InspectionResult> result =
        NewOutlookInspectionResult(Node(NodeKind::Folder, "x"), ResultOrigin::Inspection, ResultSettingsOf(*TheAnchor));
    EXPECT_THROW(result->UpdateParameters(), Exception);
}

namespace {

class CellTest : public ResultTest {
protected:
    // Runs the given writer on a temporary file and returns the bytes it wrote. The file is opened
    // in binary mode, so line ends come back as written, and it is deleted when closed.
    std::string Written(const std::function<void(FATFile&, std::FILE*)>& write, FATFile& file)
    {
        std::FILE* out = std::tmpfile();
        write(file, out);
        // Needed between writing and reading on the same stream: it moves back to the start, where
        // the reading begins.
        std::rewind(out);
        std::string text;
        // The character is held as an int so that a byte of 255 is not mistaken for EOF.
        for (int c; (c = std::fgetc(out)) != EOF;)
            text += static_cast<char>(c);
        std::fclose(out);
        return text;
    }
};

} // namespace

TEST_F(CellTest, WriterByValueTable)
{
    using Writer = void (FATFile::*)(int32_t, std::FILE*);
    // One row: the writer to call, the attribute to write, its value or nothing to leave it unset,
    // and the exact bytes expected. What stands in for a missing value depends on both: a missing
    // size is -1 in a quoted field but a blank in the mail body writer.
    struct Case {
        const char* name;
        Writer writer;
        int32_t id;
        std::optional<std::string> value;
        std::string cell;
    };
    const std::string tab = "\t";
    const std::string body = std::string(5000, 'b');
    const Case cases[] = {
        {"missing size", &FATFile::WriteQuotedField, FILE_SIZE, std::nullopt, "\t\"-1\""},
        {"missing name", &FATFile::WriteQuotedField, FILE_NAME, std::nullopt, "\t\" \""},
        {"tab in name stays inside the quotes", &FATFile::WriteQuotedField, FILE_NAME, "a\tb", "\t\"a\tb\""},
        {"quote in name", &FATFile::WriteQuotedField, FILE_NAME, "say \"hi\", ok", "\t\"say \"\"hi\"\", ok\""},
        {"line end in name", &FATFile::WriteQuotedField, FILE_NAME, "a\r\nb", "\t\"a  b\""},
        {"one line: tab kept, line end a blank", &FATFile::WriteQuotedFieldOneLine, FILE_NAME, "x\ty\nz",
         "\t\"x\ty z\""},
        {"one line: missing size", &FATFile::WriteQuotedFieldOneLine, FILE_SIZE, std::nullopt, "\t\"-1\""},
        {"mail body writer, other id: CR kept, LF a blank", &FATFile::WriteMailBodyField, FILE_NAME, "a\r\nb",
         "\t\"a\r b\""},
        {"mail body writer: missing size", &FATFile::WriteMailBodyField, FILE_SIZE, std::nullopt, "\t\" \""},
        {"labeled: tab a blank, line end kept", &FATFile::WriteLabeledField, FILE_NAME, "n\ta\nb",
         "File Name\t: n a\nb\n"},
        {"labeled missing", &FATFile::WriteLabeledField, FILE_SIZE, std::nullopt, "Size\t:  \n"},
        {"long text whole", &FATFile::WriteQuotedField, FILE_NAME, body, "\t\"" + body + "\""},
    };
    for (const Case& c : cases) {
        OwnedPtr<FATFile> file = CreateEmptyFileAttributes(4, catalogue.Get(), testsupport::AnchorKindSettings());
        if (c.value)
            file->SetAttribute(c.id, c.value->c_str(), false);
        // Puts the object in the middle of a record, which is why the quoted cells in the table
        // start with a tab. The labeled ones start with their label instead.
        file->SetAtRecordStart(false);
        EXPECT_EQ(Written([&](FATFile& f, std::FILE* out) { (f.*c.writer)(c.id, out); }, *file), c.cell) << c.name;
    }
}

TEST_F(CellTest, FirstCellHasNoSeparatorAndDepthCountsPoints)
{
    OwnedPtr<FATFile> file = CreateEmptyFileAttributes(4, catalogue.Get(), testsupport::AnchorKindSettings());
    file->SetAttribute(FILE_NAME, "n", false);
    // A new object stands at the start of a record without being told so; the first cell has no
    // tab, and writing it clears the flag, so the second has one.
    EXPECT_EQ(Written(
                  [](FATFile& f, std::FILE* out) {
                      f.WriteQuotedField(FILE_NAME, out);
                      f.WriteQuotedField(FILE_NAME, out);
                  },
                  *file),
              "\"n\"\t\"n\"");
    // The depth is the number of points in the index tag plus one: 0.3 has one point and gives 2.
    // Without a tag it is 1.
    EXPECT_EQ(file->GetTreeDepth(), 1);
    file->SetAttribute(INDEX_TAG, "0.3", false);
    EXPECT_EQ(file->GetTreeDepth(), 2);
    // The length is one more than the characters of "n". An attribute without a value gives 0, not
    // 1, and so does the id 500.
    EXPECT_EQ(file->GetValueTextLength(FILE_NAME), 2u);
    EXPECT_EQ(file->GetValueTextLength(FILE_TYPE), 0u);
    EXPECT_EQ(file->GetValueTextLength(500), 0u);
}

TEST_F(CellTest, MailBodyCells)
{
    // A plain-file object cannot hold MAIL_BODY; the cleaners decide by id, so they are checked alone.
    std::string body = "Dear \"Bob\",\r\n\tsee <!@#$%*MAILBODYEND*%$#@!>you";
    // In the mail body cell quotes are doubled, the line end and the tab stay, and the end marker
    // is cut out of the middle of the text.
    EXPECT_TRUE(CleanMailBodyCell(MAIL_BODY, body));
    EXPECT_EQ(body, "Dear \"\"Bob\"\",\r\n\tsee you");
    std::string oneLine = "Dear \"Bob\",\r\nsee/you=2\xC3\xA9";
    // Here quotes, CR, LF, the slash and the equals sign each become one blank, as does each of
    // the two bytes of the accented letter, while the comma stays. The length does not change.
    CleanOneLineCell(MAIL_BODY, oneLine);
    EXPECT_EQ(oneLine, "Dear  Bob ,  see you 2  ");
    std::string labeled = "line1\nline2\t";
    CleanLabeledCell(MAIL_BODY, labeled);
    EXPECT_EQ(labeled, "line1\nline2 ");
}

TEST_F(CellTest, GoldenExportRecord)
{
    anchor->ExportMaster->GetField(FILE_SIZE)->Flags |= ExportFieldFlag::Chosen;
    // Has to come before the object is made, since the object takes the id at that moment; the
    // first cell of the record shows it.
    anchor->Inspection.InspectionId = 5;
    OwnedPtr<FATFile> file = CreateEmptyFileAttributes(4, catalogue.Get(), testsupport::AnchorKindSettings());
    file->SetAttribute(FILE_NAME, "Report \"final\", v2.doc", false);
    file->SetAttribute(INDEX_TAG, "0.2", false);
    file->SetAttribute(TREE_PATH, "/data/Report \"final\", v2.doc", false);
    const int64_t size = 1234;
    file->SetAttribute(FILE_SIZE, &size, false);
    // Makes the first cell start without a tab. Any cell written earlier would have cleared the
    // flag.
    file->SetAtRecordStart(true);
    // Chosen after construction: FILE_NAME, FILE_SIZE, TREE_PATH; INSPECTION_ID (the Anchor's
    // current one when the object was made) and INDEX_TAG lead.
    EXPECT_EQ(
        Written([](FATFile& f, std::FILE* out) { f.WriteExportRecord(out, TheAnchor->ExportMaster.get()); }, *file),
        "\"5\"\t\"0.2\"\t\"Report \"\"final\"\", v2.doc\"\t\"1234\"\t\"/data/Report \"\"final\"\", v2.doc\"\n");
}

// A double's text is the shortest that reads back as the same value, so that what the list shows
// and an export writes keeps the number; whole numbers keep their own form.
TEST_F(CellTest, NumberTextsReadBackAsTheSameValue)
{
    // A Double attribute, as the imports make them, and a Number one, as documents give them.
    AttributeDefinitionFields ratio;
    // The next free id is the current count, so it is read again for the second attribute, after
    // the first has been added.
    ratio.Id = catalogue->GetCount();
    ratio.Key = ratio.DisplayName = "Ratio";
    ratio.Category = AttributeCategory::Custom;
    ratio.ValueType = PropertyType::Double;
    const int32_t doubleId = catalogue->Add(OwnedPtr<AttributeDefinition>(new CustomAttributeDefinition(ratio, 5)));
    const int32_t numberId =
        catalogue->Add(CreateCustomAttributeDefinition("Amount", 5, CustomTypeMode::Number, catalogue->GetCount()));
    // The checks below hold only if the two attributes really have different value types, so the
    // test stops here if they do not.
    ASSERT_EQ(catalogue->FindDefinition(doubleId)->GetValueType(), PropertyType::Double);
    ASSERT_EQ(catalogue->FindDefinition(numberId)->GetValueType(), PropertyType::Number);
    const std::pair<double, const char*> cases[] = {
        {99999.25, "99999.25"},
        {123456.75, "123456.75"},
        {0.1, "0.1"},
        {1e-7, "0.0000001"},
        {1e21, "1e+21"},
        {-0.0, "-0"},
        {9007199254740992.0, "9007199254740992"},
        {-2.5e-310, nullptr},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
    };
    for (const auto& [number, expected] : cases) {
        OwnedPtr<FATFile> file = CreateEmptyFileAttributes(5, catalogue.Get(), testsupport::AnchorKindSettings());
        // It is enough that the attribute is there, whether Allocate adds it now or the object has
        // it already.
        ASSERT_TRUE(file->Allocate(doubleId) || file->Has(doubleId));
        ASSERT_TRUE(file->Allocate(numberId) || file->Has(numberId));
        const TaggedNumber tagged = TaggedNumber::FromDouble(number);
        file->SetAttribute(doubleId, &number, false);
        file->SetAttribute(numberId, &tagged, false);
        for (const int32_t id : {doubleId, numberId}) {
            const std::string text = file->GetValue(id)->GetText();
            // The smallest case, -2.5e-310, has no expected text; for it only the way back to the
            // same value is checked.
            if (expected) {
                EXPECT_EQ(text, expected);
            }
            if (id == doubleId) {
                const std::optional<double> back = ParseDoubleText(text);
                ASSERT_TRUE(back) << text;
                // Bits are compared because -0.0 == 0.0 is true; a lost minus sign would pass an
                // ordinary comparison.
                EXPECT_EQ(std::bit_cast<uint64_t>(*back), std::bit_cast<uint64_t>(number)) << text;
            } else {
                // A Number text takes the smallest kind that holds it: the same value, maybe whole.
                const std::optional<TaggedNumber> back = ParseNumberText(text);
                ASSERT_TRUE(back) << text;
                // Compared by value and not by kind: 9007199254740992 may come back as a whole
                // number, and that is still right.
                EXPECT_EQ(back->Widened(), static_cast<long double>(number)) << text;
            }
            // Set again for each attribute, or the second cell would begin with the tab that
            // follows the first.
            file->SetAtRecordStart(true);
            EXPECT_EQ(Written([&](FATFile& f, std::FILE* out) { f.WriteQuotedField(id, out); }, *file),
                      "\"" + text + "\"");
        }
    }
    // Whole numbers of every kind stay as they are.
    const std::pair<TaggedNumber, const char*> wholes[] = {
        {TaggedNumber::FromInt32(-2147483647 - 1), "-2147483648"},
        {TaggedNumber::FromUInt32(4294967295u), "4294967295"},
        {TaggedNumber::FromInt64(-9223372036854775807LL - 1), "-9223372036854775808"},
    };
    // These are the limits of their kinds: the lowest 32-bit and 64-bit signed values and the
    // highest 32-bit unsigned one. A detour through a wrong sign or a narrower type would change
    // their digits.
    for (const auto& [whole, expected] : wholes) {
        OwnedPtr<PropertyValue> value = PropertyValue::Create(PropertyType::Number);
        value->SetRawValue(&whole);
        EXPECT_EQ(value->GetText(), expected);
    }
}
