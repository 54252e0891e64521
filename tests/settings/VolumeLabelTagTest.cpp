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
    {
        const VolumeLabelTagForRun tag(root.Get(), anchor->Inspection.VolumeLabel);
        EXPECT_EQ(NameOf(*root), "Documents"); // no label set
    }
    EXPECT_EQ(NameOf(*root), "Documents");

    anchor->Inspection.SetVolumeLabel("DATA");
    // Blanks at the ends of a folder's name and a "]" in it are its own: only the tag comes off.
    for (const char* name : {"Documents", "Tree ", " ", " Tree", "x]y", "[a]b]c"}) {
        auto folder = Root(name);
        {
            const VolumeLabelTagForRun tag(folder.Get(), anchor->Inspection.VolumeLabel);
            EXPECT_EQ(NameOf(*folder), std::string("[DATA]") + name);
        }
        EXPECT_EQ(NameOf(*folder), name);
    }
    // Without a label nothing is put on, so nothing is cut off a name holding a "]".
    anchor->Inspection.SetVolumeLabel(std::nullopt);
    EXPECT_FALSE(anchor->Inspection.VolumeLabel.has_value());
    auto bracketed = Root("x]y");
    {
        const VolumeLabelTagForRun tag(bracketed.Get(), anchor->Inspection.VolumeLabel);
    }
    EXPECT_EQ(NameOf(*bracketed), "x]y");
}
