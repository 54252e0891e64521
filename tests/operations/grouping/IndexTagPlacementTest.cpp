// The imports' placement of records by their index tags, and what an imported file-system tree
// must hold in FILE_LOCATION.
#include "operations/grouping/IndexTagPlacement.h"
#include "operations/import/ImportedLocations.h"

#include "model/objects/FileAttributesFactory.h"
#include "model/ModelTestSupport.h"
#include "shared/log/Exception.h"
#include "support/AnchorKindSettings.h"

#include <gtest/gtest.h>

namespace {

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
    placement.PlaceByIndexTag(Record(*catalogue, "mail.eml", "0.0", "MFL"), "test");
    placement.PlaceByIndexTag(Record(*catalogue, "part.pdf", "0.0.0", "pdf"), "test");
    placement.PlaceByIndexTag(Record(*catalogue, "typeless", "0.2", ""), "test");
    const OwnedTree tree = placement.TakeTree();
    EXPECT_EQ(Shape(*tree.Get()), "root(sub(deep.txt) mail.eml(part.pdf) typeless)");
    EXPECT_EQ(tree->GetFirstChild()->GetKind(), NodeKind::Folder);
    EXPECT_EQ(tree->GetFirstChild()->GetNext()->GetKind(), NodeKind::Mail);
    EXPECT_EQ(tree->GetLastChild()->GetKind(), NodeKind::Leaf);
}

TEST(IndexTagPlacement, ARecordWithoutTagIsNoTypeFound)
{
    CountedRef<AttributeTemplate> catalogue = NewTemplate();
    IndexTagPlacement placement;
    placement.PlaceRoot(Record(*catalogue, "root", "0", "FLD"));
    try {
        placement.PlaceByIndexTag(Record(*catalogue, "lost", "", "txt"), "test");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "No Type is Found");
    }
}

TEST(ImportedResult, LocationsBelowTheRootMustBePlainAbsolutePaths)
{
    const std::pair<const char*, bool> cases[] = {
        {"/data/a b/c.txt", true},      {"/data/..hidden", true}, {"data/c.txt", false}, {"", false},
        {"/data/../etc/passwd", false}, {"/data/./c.txt", false}, {"/data/..", false},   {"/data/a\x01.txt", false},
        {"/data/a\nb", false},          {"/data/a\tb.txt", true},
    };
    for (const auto& [location, accepted] : cases)
        EXPECT_EQ(!RefusedLocation(location).has_value(), accepted) << location;
    CountedRef<AttributeTemplate> catalogue = NewTemplate();
    IndexTagPlacement placement;
    placement.PlaceRoot(Record(*catalogue, "root", "0", "FLD", "Tree/root"));
    placement.PlaceByIndexTag(Record(*catalogue, "sub", "0.0", "FLD", "/data/sub"), "test");
    placement.PlaceByIndexTag(Record(*catalogue, "bad", "0.0.0", "txt", "/data/sub/../../etc"), "test");
    const OwnedTree tree = placement.TakeTree();
    const auto refused = FindRefusedLocation(*tree.Get());
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("/data/sub/../../etc"), std::string::npos) << *refused;
}
