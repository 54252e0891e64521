#include "AnchorFixture.h"

#include "model/ModelTestSupport.h"
#include "model/kinds/FATVirtualFolder.h"
#include "model/objects/FileAttributesList.h"
#include "model/tree/TreeNode.h"
#include "settings/VolumeLabelTag.h"
#include "support/AnchorKindSettings.h"

class VolumeLabelTagTest : public AnchorTest {
protected:
    OwnedPtr<TreeNode> Root(const char* name)
    {
        return CreateTreeNode(NodeKind::Folder,
                              MakeOwned<FATFile, FATVirtualFolder>(catalogue.Get(), testsupport::AnchorKindSettings(),
                                                                   name, 1u, nullptr, nullptr));
    }
    static std::string NameOf(const TreeNode& node) { return node.GetAttributes()->GetValue(FILE_NAME)->GetText(); }

    CountedRef<AttributeTemplate> catalogue = NewTemplate();
};

TEST_F(VolumeLabelTagTest, LabelGoesInFrontOfTheRootNameAndComesOffAgain)
{
    anchor = MakeAnchor();
    ASSERT_TRUE(anchor->FileAttributesList);
    auto root = Root("Documents");
    AddVolumeLabelTag(root.Get(), anchor->Inspection.VolumeLabel);
    EXPECT_EQ(NameOf(*root), "Documents"); // no label set

    anchor->Inspection.SetVolumeLabel("DATA");
    AddVolumeLabelTag(root.Get(), anchor->Inspection.VolumeLabel);
    EXPECT_EQ(NameOf(*root), "[DATA]Documents");
    RemoveVolumeLabelTag(root.Get());
    EXPECT_EQ(NameOf(*root), "Documents");
    RemoveVolumeLabelTag(root.Get());
    EXPECT_EQ(NameOf(*root), "Documents");
    // Blanks at the ends of a folder's name are its own.
    for (const char* name : {"Tree ", " ", " Tree"}) {
        auto blanks = Root(name);
        AddVolumeLabelTag(blanks.Get(), anchor->Inspection.VolumeLabel);
        EXPECT_EQ(NameOf(*blanks), std::string("[DATA]") + name);
        RemoveVolumeLabelTag(blanks.Get());
        EXPECT_EQ(NameOf(*blanks), name);
    }

    auto several = Root("[a]b]c");
    RemoveVolumeLabelTag(several.Get());
    EXPECT_EQ(NameOf(*several), "c");
    anchor->Inspection.SetVolumeLabel(std::nullopt);
    EXPECT_FALSE(anchor->Inspection.VolumeLabel.has_value());
}
