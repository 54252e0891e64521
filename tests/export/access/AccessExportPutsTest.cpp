// The ten properties the Access export puts, in their order, for the hyperlink modes and kinds.
#include "export/ExportAnchor.h"

#include "export/access/AccessExportPuts.h"

namespace {

// Checks the list of name and value pairs that AccessExportPuts derives from an exported document
// and the anchor's settings. Values writes one combination of settings into the shared anchor and
// document, then returns just the values in put order, so the tests can address them by index. No
// result tree is built, because the inspection kind is the only part of the document set here.
class AccessPutsTest : public ExportAnchorTest {
protected:
    // The two kinds are separate parameters so that a test can make them disagree. Each call
    // overwrites every setting it takes, so nothing carries over from an earlier call.
    std::vector<std::string> Values(int32_t anchorKind, int32_t documentKind, int32_t hyperlink, bool showType)
    {
        anchor->InspectionKind = anchorKind;
        document.InspectionKind = documentKind;
        anchor->AccessExport.AccessHyperlink = hyperlink;
        anchor->XmlExport.ShowInspectionType = showType;
        // A right of 1 is what makes the second put read "Append".
        anchor->AccessExport.AccessRight = 1;
        anchor->AccessExport.AccessFile = "/w/a.db";
        std::vector<std::string> values;
        for (const LibraryPut& put :
             AccessExportPuts(document, anchor->AccessExport, anchor->XmlExport, anchor->Folders))
            values.push_back(put.value);
        return values;
    }
};

TEST_F(AccessPutsTest, TenPutsInOrder)
{
    // The names are compared as a whole list, which pins both their number and their order; the
    // indexes used on the values below rely on that order.
    std::vector<std::u16string> names;
    for (const LibraryPut& put : AccessExportPuts(document, anchor->AccessExport, anchor->XmlExport, anchor->Folders))
        names.push_back(put.property);
    EXPECT_EQ(names,
              (std::vector<std::u16string>{u"DBFileName", u"AppOvrUpd", u"ExportParameterFileName", u"DetailFileName",
                                           u"FilePropMaster", u"HeaderFileName", u"ErrorMessage", u"pub_str_ShowHlink",
                                           u"pub_str_RHlink", u"pub_str_InspectionType"}));
    const std::vector<std::string> values = Values(InspectionKinds::FileSystem, InspectionKinds::FileSystem, 1, true);
    EXPECT_EQ(values[0], "/w/a.db");
    EXPECT_EQ(values[1], "Append");
    EXPECT_EQ(values[2], ExportFile("ExportParameters.txt"));
    EXPECT_EQ(values[4], ExportFile("ExportMaster.txt"));
    EXPECT_EQ(values[5], ExportFile("ExportFieldList.txt"));
    EXPECT_EQ(values[6], "");
}

TEST_F(AccessPutsTest, HyperlinksAndInspectionType)
{
    struct Case {
        int32_t anchorKind, documentKind, hyperlink;
        bool showType;
        std::string show, relative, type;
    };
    // For file system documents, hyperlink 1 gives show "0" and relative "1", 2 gives "0" and "0",
    // and 0 gives "1" and "0". An Outlook document gives "1" and "0" whether hyperlink is 1 or 2.
    // With showType off, even an Outlook document reports "File System".
    const Case cases[] = {
        {InspectionKinds::FileSystem, InspectionKinds::FileSystem, 1, true, "0", "1", "File System"},
        {InspectionKinds::FileSystem, InspectionKinds::FileSystem, 2, true, "0", "0", "File System"},
        {InspectionKinds::FileSystem, InspectionKinds::FileSystem, 0, true, "1", "0", "File System"},
        {InspectionKinds::Outlook, InspectionKinds::Outlook, 1, true, "1", "0", "Outlook Folder"},
        {InspectionKinds::Outlook, InspectionKinds::Outlook, 1, false, "1", "0", "File System"},
        // The last inspection's kind is another window's: the exported document's own kind decides.
        {InspectionKinds::Outlook, InspectionKinds::FileSystem, 1, true, "0", "1", "File System"},
        {InspectionKinds::FileSystem, InspectionKinds::Outlook, 2, true, "1", "0", "Outlook Folder"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> values = Values(c.anchorKind, c.documentKind, c.hyperlink, c.showType);
        EXPECT_EQ(values[7], c.show) << c.hyperlink << " " << c.documentKind;
        EXPECT_EQ(values[8], c.relative) << c.hyperlink << " " << c.documentKind;
        EXPECT_EQ(values[9], c.type) << c.hyperlink << " " << c.documentKind;
    }
}

} // namespace
