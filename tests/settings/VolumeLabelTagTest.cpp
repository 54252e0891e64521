#include "AnchorFixture.h"

#include "model/ModelTestSupport.h"
#include "model/kinds/FATVirtualFolder.h"
#include "model/attributes/FileAttributesList.h"
#include "model/tree/TreeNode.h"

class VolumeLabelTagTest : public AnchorTest {
protected:
    OwnedPtr<TreeNode> Root(const char* name)
    {
        return CreateTreeNode(NodeKind::Folder,
                              MakeOwned<FATFile, FATVirtualFolder>(catalogue.Get(), name, 1u, nullptr, nullptr));
    }
    static std::string NameOf(const TreeNode& node) { return node.GetAttributes()->GetValue(FILE_NAME)->GetText(); }

    CountedRef<AttributeTemplate> catalogue = NewTemplate();
};

TEST_F(VolumeLabelTagTest, LabelGoesInFrontOfTheRootNameAndComesOffAgain)
{
    anchor = MakeAnchor();
    ASSERT_TRUE(anchor->FileAttributesList);
    auto root = Root("Documents");
    anchor->AddVolumeLabelTag(root.Get());
    EXPECT_EQ(NameOf(*root), "Documents"); // no label set

    anchor->SetVolumeLabel("DATA");
    anchor->AddVolumeLabelTag(root.Get());
    EXPECT_EQ(NameOf(*root), "[DATA]Documents");
    anchor->RemoveVolumeLabelTag(root.Get());
    EXPECT_EQ(NameOf(*root), "Documents");
    anchor->RemoveVolumeLabelTag(root.Get());
    EXPECT_EQ(NameOf(*root), "Documents");

    auto several = Root("[a]b]c");
    anchor->RemoveVolumeLabelTag(several.Get());
    EXPECT_EQ(NameOf(*several), "c");
    anchor->SetVolumeLabel(std::nullopt);
    EXPECT_FALSE(anchor->VolumeLabel.has_value());
}
