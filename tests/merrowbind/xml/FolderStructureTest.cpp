// Folder trees of an exported document made below a target folder, and never outside it.
#include "SampleExport.h"

#include <climits>

using namespace xmltest;
namespace fs = std::filesystem;

namespace {

// Every path below a folder with its kind, so a test can tell that nothing changed there.
std::vector<std::string> TreeOf(const std::string& folder)
{
    std::vector<std::string> entries;
    // The iterator doesn't descend into directory links, while is_directory follows them, so a
    // link to a folder is listed as one entry ending in a slash, without its contents.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        entries.push_back(e.path().string() + (e.is_directory() ? "/" : ""));
    // Iteration order is unspecified, so only sorted lists can be compared. Sorting is by byte: a
    // blank comes before the slash, which puts "Tree /" ahead of "Tree/", and "tree/" last.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Builds a view with three nested folders, root, child and B, and a file f.txt beside the child
// that must never turn up on disk.
std::string FolderDocument(const std::string& rootName, const std::string& childName = "A")
{
    // Escapes a name so that the parser gives back exactly the bytes passed in. Unescaped, a name
    // such as "\"..\"" would break the document, and the refusal would come from loading it rather
    // than from the name check.
    const auto attribute = [](const std::string& value) {
        std::string out;
        for (const char c : value)
            out += c == '&' ? std::string("&amp;")
                : c == '<'  ? std::string("&lt;")
                : c == '"'  ? std::string("&quot;")
                            : std::string(1, c);
        return out;
    };
    return "<QuiddexFolders><Fields_XML/><Fields_Print/><Inspection Folder=\"/data/x\" ExportView=\"0\">"
           "<CustPropXML/><CustPropPrint/><CustPropType/><CustPropWidth/><AttPropType/><AttPropWidth/>"
           "<Folder Name=\""
        + attribute(rootName) + "\" FT=\"0\" level=\"0\"><Folder Name=\"" + attribute(childName)
        + "\" FT=\"0\" level=\"1\"><Folder Name=\"B\" FT=\"0\" level=\"2\"/></Folder><File Name=\"f.txt\" FT=\"1\" "
          "level=\"1\"/></Folder></Inspection></QuiddexFolders>";
}

// Each test writes a document, runs it through Create against target_ and then looks at the disk.
// The sentinel folder is filled beforehand and compared afterwards, to show that a run stayed
// inside the target.
class FolderStructureTest : public LibraryTest {
protected:
    void SetUp() override
    {
        // The sentinel lies beside the target, so "../../sentinel/evil" below target/Docs would
        // land in it. Its listing is taken last, once its contents are complete.
        LibraryTest::SetUp();
        target_ = temp_.File("target");
        sentinel_ = temp_.File("sentinel");
        fs::create_directories(target_);
        fs::create_directories(sentinel_ + "/inside");
        WriteAll(sentinel_ + "/keep.txt", "kept");
        sentinelTree_ = TreeOf(sentinel_);
    }
    // Uses a new object for each run, so no property carries over from an earlier one. The message
    // is kept in message_ until the next run replaces it.
    int16_t Create(const std::string& xml, const std::string& target)
    {
        auto object = NewObject();
        Put(object.Get(), u"pub_str_XMLDataFileName", xml);
        Put(object.Get(), u"pub_str_InFolderName", target);
        const int16_t result = Call(object.Get(), u"CreateFolderStructure");
        message_ = Get(object.Get(), u"pub_str_ErrorMessage");
        return result;
    }
    // Compares paths and kinds only; file contents are not read.
    void ExpectSentinelUnchanged(const std::string& what) { EXPECT_EQ(TreeOf(sentinel_), sentinelTree_) << what; }

    std::string target_, sentinel_, message_;
    std::vector<std::string> sentinelTree_;
    BoxRecorder boxes_;
};

} // namespace

TEST_F(FolderStructureTest, MakesTheFoldersOfAnExportOnceAndOnlyFolders)
{
    // The upper-case extension has to pass the same check that turns away view.xm in the next
    // test.
    const std::string xml = temp_.File("view.XML");
    WriteAll(xml, FolderDocument("Docs"));
    EXPECT_EQ(Create(xml, target_), 0);
    EXPECT_EQ(message_, "Folder Structure is successfully created !");
    EXPECT_EQ(TreeOf(target_),
              (std::vector<std::string>{target_ + "/Docs/", target_ + "/Docs/A/", target_ + "/Docs/A/B/"}));

    // A root whose name needs no cleaning and is already there gives 1, and the text arrives in a
    // message box.
    EXPECT_EQ(Create(xml, target_), 1);
    ASSERT_FALSE(boxes_.Boxes().empty());
    EXPECT_EQ(boxes_.Boxes().back().title, "\"");
    EXPECT_EQ(boxes_.Boxes().back().text,
              "The output of creation of folder structure ('Docs') is already exist in the path '" + target_
                  + "' !\r\nPlease delete the folder 'Docs'");

    // A name the cleaning changes: a?b is made as ab, and an ab already there makes nothing.
    const std::string cleaned = temp_.File("cleaned.xml");
    WriteAll(cleaned, FolderDocument("a?b"));
    EXPECT_EQ(Create(cleaned, target_), 0);
    EXPECT_TRUE(fs::is_directory(target_ + "/ab/A/B"));
    fs::remove_all(target_ + "/ab/A");
    // Here the whole tree of the cleaned name exists before the run. Unlike the second run for
    // Docs, this gives 0 and reports through the error message property.
    fs::create_directories(temp_.File("second"));
    fs::create_directories(temp_.File("second/ab/A/B"));
    EXPECT_EQ(Create(cleaned, temp_.File("second")), 0);
    EXPECT_EQ(message_, "Folder Structure is already Exists !");
}

TEST_F(FolderStructureTest, RefusesBadDocumentsAndTargets)
{
    const std::string xml = temp_.File("view.xml");
    WriteAll(xml, FolderDocument("Docs"));
    struct Case {
        std::string file, target, message;
    };
    // Each case has one thing wrong that the expected message names. The file view.xm is not on
    // disk either, yet the complaint is about its kind, so the extension is tested before
    // existence.
    const std::vector<Case> cases = {
        {temp_.File("view.xm"), target_, "This is not a XML Data file !"},
        {temp_.File("none.xml"), target_, "The XML Data file does not exist !"},
        {xml, temp_.File("missing"), "The folder " + temp_.File("missing") + " is not exits !"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Create(c.file, c.target), 1) << c.message;
        EXPECT_EQ(message_, c.message);
    }
    EXPECT_TRUE(fs::is_empty(target_));
}

TEST_F(FolderStructureTest, HostileNamesAndLinksLeaveEverythingOutsideTheTargetAlone)
{
    // The first seven entries have a bad root over the harmless child "A"; the last four have a
    // good root and a bad child. The \x7F literal is split because b is a hex digit and would be
    // read as part of the escape.
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"..", "A"},
        {"../x", "A"},
        {"/etc", "A"},
        {"a/b", "A"},
        {".", "A"},
        {"", "A"},
        {"a\x7F"
         "b",
         "A"},
        {"Docs", ".."},
        {"Docs", "../../sentinel/evil"},
        {"Docs", "\"..\""},
        {"Docs", "*"},
    };
    for (const auto& [root, child] : hostile) {
        const std::string xml = temp_.File("hostile.xml");
        WriteAll(xml, FolderDocument(root, child));
        EXPECT_EQ(Create(xml, target_), 1) << root << " / " << child;
        // The child "A" marks the rows where the root is at fault: {"a/b", "A"} expects 'a/b',
        // {"Docs", "*"} expects '*'. The message quotes the name as the document holds it, before
        // any cleaning.
        const std::string bad = child == "A" ? root : child;
        EXPECT_EQ(message_, "The folder name '" + bad + "' is not valid for Folder Structure Creation !");
        EXPECT_TRUE(fs::is_empty(target_)) << "checked before the first folder is made";
        ExpectSentinelUnchanged(root + " / " + child);
    }

    // A link inside the target is never followed: as the root it counts as there, below it the walk stops.
    fs::create_directory_symlink(sentinel_, target_ + "/Docs");
    const std::string xml = temp_.File("linked.xml");
    WriteAll(xml, FolderDocument("Docs", "inside"));
    EXPECT_EQ(Create(xml, target_), 1);
    ExpectSentinelUnchanged("a linked root");
    // Removes the link itself, not the folder it points to, so the sentinel stays whole for the
    // next check.
    fs::remove(target_ + "/Docs");
    fs::create_directory(target_ + "/Docs");
    fs::create_directory_symlink(sentinel_, target_ + "/Docs/inside");
    EXPECT_NE(Create(xml, temp_.File("target")), 0);
    ExpectSentinelUnchanged("a linked sub-folder");
    // Docs/inside/B would resolve to this path if the link were followed.
    EXPECT_FALSE(fs::exists(sentinel_ + "/B"));
}

TEST_F(FolderStructureTest, AnExportedDocumentMakesItsTree)
{
    SampleExport().Write(temp_.Path());
    const std::string xml = temp_.File("export.xml");
    auto object = NewObject();
    PutDataExport(object.Get(), xml);
    // A first object writes the XML, and Create reads it back with another. The names then cover
    // an escaped ampersand, blanks and letters outside ASCII.
    ASSERT_EQ(Call(object.Get(), u"PrepareXmlDataExport"), 0);
    EXPECT_EQ(Create(xml, target_), 0);
    EXPECT_TRUE(fs::is_directory(target_ + "/my proj/a & b"));
    EXPECT_TRUE(fs::is_directory(target_ + "/my proj/Grüße"));
    EXPECT_FALSE(fs::exists(target_ + "/my proj/top.txt"));
}

// The system's limits are checked over the whole document before the first folder is made, and the
// refusal names the first path that can't be made.
TEST_F(FolderStructureTest, RefusesAPathTooLongForTheSystemBeforeMakingAnything)
{
    const std::string longName(NAME_MAX, 'n');
    // Enough names at the limit to pass PATH_MAX below the target, under a first tree that fits.
    const int depth = PATH_MAX / (NAME_MAX + 1) + 1;
    std::string deep;
    for (int level = 0; level < depth; ++level)
        deep += "<Folder Name=\"" + longName + "\" FT=\"0\" level=\"" + std::to_string(level + 1) + "\">";
    for (int level = 0; level < depth; ++level)
        deep += "</Folder>";
    // The folder "Fits" comes first and could be made, so an empty target afterwards shows that
    // the later path was checked before any work began.
    const std::string head = "<QuiddexFolders><Fields_XML/><Fields_Print/><Inspection Folder=\"/data/x\" "
                             "ExportView=\"0\"><CustPropXML/><CustPropPrint/><CustPropType/><CustPropWidth/>"
                             "<AttPropType/><AttPropWidth/><Folder Name=\"Fits\" FT=\"0\" level=\"0\"/>";
    const std::string tail = "</Inspection></QuiddexFolders>";
    struct Case {
        std::string what, body, firstTooLong;
    };
    // PATH_MAX counts the terminating null, so a path of exactly that many bytes is already too
    // long. The loop stops at the first such path, which is the one the message must name.
    std::string tooLongPath = target_ + "/Deep";
    while (tooLongPath.size() < PATH_MAX)
        tooLongPath += "/" + longName;
    const std::vector<Case> cases = {
        {"a name over NAME_MAX", "<Folder Name=\"" + longName + "x\" FT=\"0\" level=\"0\"/>",
         target_ + "/" + longName + "x"},
        {"a path over PATH_MAX", "<Folder Name=\"Deep\" FT=\"0\" level=\"0\">" + deep + "</Folder>", tooLongPath},
    };
    for (const Case& c : cases) {
        const std::string xml = temp_.File("long.xml");
        WriteAll(xml, head + c.body + tail);
        EXPECT_EQ(Create(xml, target_), 1) << c.what;
        // The closing quote matters: a deeper path would go on with a slash there and not match.
        EXPECT_NE(message_.find("'" + c.firstTooLong + "'"), std::string::npos) << c.what << ": " << message_;
        EXPECT_TRUE(fs::is_empty(target_)) << c.what << ": nothing is made";
    }
}

// Only Folder elements whose parents are folders are made; a file where a folder belongs fails
// the run rather than passing for a folder that is there.
TEST_F(FolderStructureTest, OnlyNestedFolderElementsAreMadeAndAFileInTheWayFails)
{
    const std::string xml = temp_.File("nested.xml");
    // The folders no0, no1 and no2 sit in an AttPropType, a File and an Other element, so none is
    // made. The lower-case folder element counts, and neither FT nor level is needed.
    WriteAll(xml,
             "<QuiddexFolders><Inspection Folder=\"/data/x\"><AttPropType><Folder Name=\"no0\"/></AttPropType>"
             "<Folder Name=\"R?\"><File Name=\"f\"><Folder Name=\"no1\"/></File><Other><Folder Name=\"no2\"/>"
             "</Other><folder Name=\"yes\"><Folder Name=\"deep\"/></folder><Folder Name=\"leaf\"/></Folder>"
             "</Inspection></QuiddexFolders>");
    EXPECT_EQ(Create(xml, target_), 0);
    EXPECT_EQ(TreeOf(target_),
              (std::vector<std::string>{target_ + "/R/", target_ + "/R/leaf/", target_ + "/R/yes/",
                                        target_ + "/R/yes/deep/"}));

    // Cleaning changes "R?" to R, so the existing R doesn't stop the run at the root, as with a?b
    // above, and it gets as far as the file at leaf.
    fs::remove_all(target_ + "/R/leaf");
    WriteAll(target_ + "/R/leaf", "a file");
    EXPECT_NE(Create(xml, target_), 0);
    EXPECT_FALSE(fs::is_directory(target_ + "/R/leaf"));
}

// Appended inspections are one folder twice only when their paths agree byte for byte: folders
// that tell apart by case or a blank at the end each make their own tree.
TEST_F(FolderStructureTest, InspectionsOfTheSameFolderAreRefusedAndOfLookalikeFoldersMadeSideBySide)
{
    // The root's name is the last part of the inspection's path; filename() keeps a trailing
    // blank, so "/data/Tree " gives "Tree ".
    const auto document = [](const std::vector<std::string>& folders) {
        std::string xml = "<QuiddexFolders><Fields_XML/><Fields_Print/>";
        for (const std::string& folder : folders)
            xml += "<Inspection Folder=\"" + folder + "\" ExportView=\"0\"><AttPropType/><Folder Name=\""
                + fs::path(folder).filename().string() + "\" FT=\"0\" level=\"0\"><Folder Name=\"A\" FT=\"0\" "
                + "level=\"1\"/></Folder></Inspection>";
        return xml + "</QuiddexFolders>";
    };
    struct Case {
        std::vector<std::string> folders;
        std::vector<std::string> made; // below the target; none when refused
    };
    const std::vector<Case> cases = {
        {{"/data/Tree", "/data/tree", "/data/Tree "},
         {"/Tree /", "/Tree /A/", "/Tree/", "/Tree/A/", "/tree/", "/tree/A/"}},
        {{"/data/Tree", "/data/Tree"}, {}},
    };
    for (const Case& c : cases) {
        // Trees left by the case before would count as already there. The target must exist again
        // because TreeOf throws on a missing folder.
        fs::remove_all(target_);
        fs::create_directories(target_);
        const std::string xml = temp_.File("appended.xml");
        WriteAll(xml, document(c.folders));
        std::vector<std::string> made;
        for (const std::string& entry : c.made)
            made.push_back(target_ + entry);
        EXPECT_EQ(Create(xml, target_), c.made.empty() ? 1 : 0) << c.folders.size() << " inspections";
        // For the refused pair the expected list is empty, so not even the first inspection's tree
        // may be made.
        EXPECT_EQ(TreeOf(target_), made);
        if (c.made.empty()) {
            EXPECT_NE(message_.find("multiple root folders with same name"), std::string::npos) << message_;
        }
    }
}
