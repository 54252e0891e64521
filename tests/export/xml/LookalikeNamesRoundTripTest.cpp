// Folders and files whose names tell apart only by blanks or letter case ("a ", " b", "c  ",
// beside "a" and "A"; files named " " and "  "), with children, below an inspected folder whose
// own name ends with a blank or is one: the XML and database exports name that folder whole and
// hold every node under its own parent with its name whole, judged by Python's XML parser and
// sqlite3; the XML import and Create Folder Structure give the same names back.
#include "NamesRoundTripFixture.h"
#include "support/AnchorImportContext.h"

#include "export/folderview/CreateFolderStructure.h"
#include "model/attributes/PropertyIds.h"
#include "operations/import/ImportXML.h"

#include <algorithm>
#include <fstream>

namespace stdfs = std::filesystem;

namespace {

// Below the tree: folders end with "/". Names told apart by blanks, by letter case, and names of
// blanks alone.
const std::vector<std::string> TreeEntries = {
    "a /",    "a /x.txt", "a / b/", "a / b/c  ", "a/",   "a/y",   " b/",  " b/a ", " b/c  /", " b/c  /d", "c  /",
    "c  / b", " e.txt ",  "A/",     "A/z",       "A/b/", "A/b/Y", "a/b/", "a/b/y", " ",       "A/ ",      " b/  ",
};

// The inspected folder's own name ends with a blank, or is one.
class LookalikeNamesRoundTrip : public NamesRoundTripTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        NamesRoundTripTest::SetUp();
        tree = temp.File(GetParam());
        for (const std::string& entry : TreeEntries) {
            if (entry.ends_with('/'))
                stdfs::create_directories(tree + "/" + entry);
            else
                std::ofstream(tree + "/" + entry) << "x";
        }
        Inspect(tree);
        anchor->XmlExport.XmlHyperlink = anchor->AccessExport.AccessHyperlink = 2;
        Select({FILE_NAME, FILE_LOCATION, FILE_SIZE});
    }

    // What a judge prints for a file that holds the whole tree as it is.
    static std::string EveryEntry()
    {
        std::vector<std::string> paths;
        for (std::string entry : TreeEntries) {
            if (entry.ends_with('/'))
                entry.pop_back();
            paths.push_back(entry);
        }
        std::ranges::sort(paths);
        std::string text;
        for (const std::string& path : paths)
            text += "<" + path + ">\n";
        return text;
    }

    std::string Judge(const std::string& kind, const std::string& path) const
    {
        return NamesRoundTripTest::Judge("lookalike_names_judge.py", kind, path, tree);
    }

    // The imported tree as the judges print it.
    std::string Imported(const std::string& xml)
    {
        CountedRef<AttributeTemplate> catalogue;
        testing::internal::CaptureStdout();
        const int status = RunXmlImport(xml, catalogue, testsupport::ImportContextOf(*anchor));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0) << (Boxes().empty() ? "" : Boxes().back());
        if (!anchor->PendingResult)
            return {};
        const std::string text = Listed(*anchor->PendingResult->GetRoot());
        anchor->PendingResult.Reset();
        return text;
    }
    // A result's tree as the judges print it, each node placed by its parents' FILE_NAME; a
    // location that disagrees is printed as a problem.
    std::string Listed(const TreeNode& root) const
    {
        std::vector<std::string> paths, problems;
        for (const TreeNode* child = root.GetFirstChild(); child; child = child->GetNext())
            Collect(*child, "", paths, problems);
        std::ranges::sort(paths);
        std::string text;
        for (const std::string& problem : problems)
            text += "! " + problem + "\n";
        for (const std::string& path : paths)
            text += "<" + path + ">\n";
        return text;
    }
    void Collect(const TreeNode& node, const std::string& above, std::vector<std::string>& paths,
                 std::vector<std::string>& problems) const
    {
        const FATFile* attributes = node.GetAttributes();
        const std::string path = above + std::string(attributes->GetTextValue(FILE_NAME));
        paths.push_back(path);
        if (attributes->GetTextValue(FILE_LOCATION) != tree + "/" + path)
            problems.push_back("location of " + path + " is " + std::string(attributes->GetTextValue(FILE_LOCATION)));
        for (const TreeNode* child = node.GetFirstChild(); child; child = child->GetNext())
            Collect(*child, path + "/", paths, problems);
    }

    std::string tree;
};

} // namespace

TEST_P(LookalikeNamesRoundTrip, ExportsKeepEveryNodeAndNameWholeAndTheImportGivesThemBack)
{
    EXPECT_EQ(Listed(*source->GetRoot()), EveryEntry()) << "the inspection";
    const std::string xml = ExportXml();
    EXPECT_EQ(Judge("xml", xml), EveryEntry());
    EXPECT_EQ(Judge("db", ExportAccess()), EveryEntry());

    // Create Folder Structure makes the folders under their own names.
    const std::string destination = temp.File("Made/");
    stdfs::create_directories(destination);
    anchor->Folders.StructureFolderName = destination;
    FolderStructureCreator creator;
    EXPECT_EQ(creator.Run(TheExportSettings().XmlExport, TheExportSettings().Folders), 0);
    std::vector<std::string> made, wanted;
    for (const auto& entry : stdfs::recursive_directory_iterator(destination + GetParam()))
        made.push_back(stdfs::relative(entry.path(), destination + GetParam()).string() + "/");
    for (const std::string& entry : TreeEntries)
        if (entry.ends_with('/'))
            wanted.push_back(entry);
    std::ranges::sort(made);
    std::ranges::sort(wanted);
    EXPECT_EQ(made, wanted);

    // The imports take the location from the fixed columns, never as a chosen attribute.
    Select({FILE_NAME, FILE_SIZE});
    EXPECT_EQ(Imported(ExportXml()), EveryEntry());
}

INSTANTIATE_TEST_SUITE_P(Roots, LookalikeNamesRoundTrip, testing::Values("Tree ", " "));
