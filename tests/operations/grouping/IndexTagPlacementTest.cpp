// The imports' placement of records by their index tags, and what an imported file-system tree
// must hold in FILE_LOCATION.
#include "operations/grouping/IndexTagPlacement.h"
#include "operations/import/ImportedLocations.h"

#include "model/objects/FileAttributesFactory.h"
#include "model/ModelTestSupport.h"
#include "shared/log/Exception.h"
#include "support/AnchorKindSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds hand-made records to IndexTagPlacement and checks the tree it builds from their tags, then
// which FILE_LOCATION texts are refused. PlaceRoot comes first, PlaceByIndexTag follows for each
// further record in reading order, and TakeTree hands over the finished tree. Record leaves the
// tag or type unset when its text is empty, which gives the tests their incomplete records. Shape
// folds a tree into one string, so nesting and order are compared in a single step.
OwnedPtr<FATFile> Record(AttributeTemplate& catalogue, const char* name, const char* tag, const char* type,
                         const char* location = "/data/x")
{
    OwnedPtr<FATFile> file = CreateEmptyFileAttributes(4, &catalogue, testsupport::AnchorKindSettings());
    StoreText(*file, FILE_NAME, name);
    if (*tag)
        file->SetAttribute(INDEX_TAG, tag, true);
    if (*type)
        file->SetAttribute(FILE_TYPE, type, true);
    file->SetAttribute(FILE_LOCATION, location, true);
    return file;
}

// Recursive: children stand in parentheses after their parent, parted by blanks, as in
// "root(sub(deep.txt))". An empty folder looks like a leaf, so kinds need checks of their own.
std::string Shape(const TreeNode& node)
{
    std::string text(node.GetName());
    if (node.GetFirstChild()) {
        text += "(";
        for (const TreeNode* child = node.GetFirstChild(); child; child = child->GetNext())
            text += Shape(*child) + (child->GetNext() ? " " : "");
        text += ")";
    }
    return text;
}

} // namespace

TEST(IndexTagPlacement, ClimbsBackToTheParentOfTheNextRecord)
{
    CountedRef<AttributeTemplate> catalogue = NewTemplate();
    IndexTagPlacement placement;
    placement.PlaceRoot(Record(*catalogue, "root", "0", "FLD"));
    placement.PlaceByIndexTag(Record(*catalogue, "sub", "0.1", "FLD"), "test");
    placement.PlaceByIndexTag(Record(*catalogue, "deep.txt", "0.1.0", "txt"), "test");
    // The record before sits at 0.1.0, two levels below the root. Tag 0.0 belongs directly under
    // the root, so the placement has to climb past sub first.
    placement.PlaceByIndexTag(Record(*catalogue, "mail.eml", "0.0", "MFL"), "test");
    placement.PlaceByIndexTag(Record(*catalogue, "part.pdf", "0.0.0", "pdf"), "test");
    placement.PlaceByIndexTag(Record(*catalogue, "typeless", "0.2", ""), "test");
    const OwnedTree tree = placement.TakeTree();
    // Tags decide the parent but not the place among siblings: sub stands before mail.eml although
    // both its number and its name come later.
    EXPECT_EQ(Shape(*tree.Get()), "root(sub(deep.txt) mail.eml(part.pdf) typeless)");
    // The kind follows from FILE_TYPE: FLD gives a folder, MFL a mail, and anything else, a
    // missing type included, a leaf.
    EXPECT_EQ(tree->GetFirstChild()->GetKind(), NodeKind::Folder);
    EXPECT_EQ(tree->GetFirstChild()->GetNext()->GetKind(), NodeKind::Mail);
    EXPECT_EQ(tree->GetLastChild()->GetKind(), NodeKind::Leaf);
}

TEST(IndexTagPlacement, ARecordWithoutTagIsNoTypeFound)
{
    CountedRef<AttributeTemplate> catalogue = NewTemplate();
    IndexTagPlacement placement;
    placement.PlaceRoot(Record(*catalogue, "root", "0", "FLD"));
    // Caught by hand because the message text is checked too, not just the exception's type.
    try {
        placement.PlaceByIndexTag(Record(*catalogue, "lost", "", "txt"), "test");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No Type is Found");
    }
}

TEST(ImportedResult, LocationsBelowTheRootMustBePlainAbsolutePaths)
{
    // A component is refused when it is exactly "." or "..", so "..hidden" passes. Among the
    // control characters tried, TAB is accepted, while \x01 and the line feed are not.
    const std::pair<const char*, bool> cases[] = {
        {"/data/a b/c.txt", true},      {"/data/..hidden", true}, {"data/c.txt", false}, {"", false},
        {"/data/../etc/passwd", false}, {"/data/./c.txt", false}, {"/data/..", false},   {"/data/a\x01.txt", false},
        {"/data/a\nb", false},          {"/data/a\tb.txt", true},
    };
    // RefusedLocation returns a reason or nothing, so an accepted path is one without a value.
    for (const auto& [location, accepted] : cases)
        EXPECT_EQ(!RefusedLocation(location).has_value(), accepted) << location;
    CountedRef<AttributeTemplate> catalogue = NewTemplate();
    IndexTagPlacement placement;
    // The root's location is not absolute, yet it must not be the one reported: the check starts
    // below the root.
    placement.PlaceRoot(Record(*catalogue, "root", "0", "FLD", "Tree/root"));
    placement.PlaceByIndexTag(Record(*catalogue, "sub", "0.0", "FLD", "/data/sub"), "test");
    placement.PlaceByIndexTag(Record(*catalogue, "bad", "0.0.0", "txt", "/data/sub/../../etc"), "test");
    const OwnedTree tree = placement.TakeTree();
    // The refused record sits two levels down, so the search has to go deeper than the root's own
    // children.
    const auto refused = FindRefusedLocation(*tree.Get());
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("/data/sub/../../etc"), std::string::npos) << *refused;
}

// The children of a folder come in the order TreeNode::AddChild gives them whatever order the
// records take: containers first, names without case, equal names in the order read.
TEST(IndexTagPlacement, ChildrenStandInTheOrderAddingThemOneByOneGives)
{
    CountedRef<AttributeTemplate> catalogue = NewTemplate();
    struct Row {
        std::string name;
        const char* type;
    };
    std::vector<Row> rows;
    for (int i = 0; i < 600; ++i) {
        // A scrambled order, names equal but for case, and a folder or a mail now and then.
        const int n = (i * 337) % 600;
        const char* type = n % 97 == 0 ? "FLD" : n % 89 == 0 ? "MFL" : "txt";
        // Three neighbouring n share a number: 3, 4 and 5 give "Name 1", "name 1" and "name 1",
        // equal without case.
        rows.push_back({(n % 3 == 0 ? "Name " : "name ") + std::to_string(n / 3), type});
    }
    IndexTagPlacement placement;
    placement.PlaceRoot(Record(*catalogue, "root", "0", "FLD"));
    OwnedPtr<TreeNode> expected = CreateTreeNode(NodeKind::Folder, Record(*catalogue, "root", "0", "FLD"));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The tag holds the reading position and differs for each record, so it shows later which
        // of several equal names came first.
        const std::string tag = "0." + std::to_string(i);
        placement.PlaceByIndexTag(Record(*catalogue, rows[i].name.c_str(), tag.c_str(), rows[i].type), "test");
        const std::string_view type = rows[i].type;
        const int32_t kind = type == "FLD" ? NodeKind::Folder : type == "MFL" ? NodeKind::Mail : NodeKind::Leaf;
        // The reference gets a second record with the same values, since each tree takes its own.
        expected->AddChild(
            CreateTreeNode(kind, Record(*catalogue, rows[i].name.c_str(), tag.c_str(), rows[i].type)).Release());
    }
    const OwnedTree tree = placement.TakeTree();
    const OwnedTree reference(expected.Release());
    // Shape cannot see two leaves of the same spelling change places; the tags compared below can.
    EXPECT_EQ(Shape(*tree.Get()), Shape(*reference.Get()));
    std::vector<std::string> tags;
    std::vector<std::string> expectedTags;
    const TreeNode* last = nullptr;
    for (const TreeNode* child = tree->GetFirstChild(); child; child = child->GetNext()) {
        EXPECT_EQ(child->GetParent(), tree.Get());
        // last trails one child behind, so the first child must have a null back link and each
        // later one must point to its neighbour.
        EXPECT_EQ(child->GetPrevious(), last);
        tags.emplace_back(child->GetAttributes()->GetTextValue(INDEX_TAG));
        last = child;
    }
    for (const TreeNode* child = reference->GetFirstChild(); child; child = child->GetNext())
        expectedTags.emplace_back(child->GetAttributes()->GetTextValue(INDEX_TAG));
    EXPECT_EQ(tags, expectedTags);
    EXPECT_EQ(tree->GetLastChild(), last);
}

// A record refused half way leaves nothing behind: the placed nodes go with the placement.
TEST(IndexTagPlacement, APlacementGivenUpHalfWayFreesWhatItPlaced)
{
    CountedRef<AttributeTemplate> catalogue = NewTemplate();
    IndexTagPlacement placement;
    placement.PlaceRoot(Record(*catalogue, "root", "0", "FLD"));
    placement.PlaceByIndexTag(Record(*catalogue, "sub", "0.0", "FLD"), "test");
    placement.PlaceByIndexTag(Record(*catalogue, "deeper", "0.0.0", "FLD"), "test");
    placement.PlaceByIndexTag(Record(*catalogue, "a.txt", "0.0.0.0", "txt"), "test");
    placement.PlaceByIndexTag(Record(*catalogue, "b.txt", "0.1", "txt"), "test");
    // TakeTree is not called, so the five placed nodes are still the placement's when it is
    // destroyed. The test asserts the throw alone; a leak would show only under a leak checker.
    EXPECT_THROW(placement.PlaceByIndexTag(Record(*catalogue, "lost", "", "txt"), "test"), Exception);
}
