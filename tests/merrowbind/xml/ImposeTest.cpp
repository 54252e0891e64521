// An exported document turned back into the import text files.
#include "SampleExport.h"

#include "merrowbind/xml/FileUrl.h"
#include "merrowbind/xml/ImposeTextFiles.h"

using namespace xmltest;

namespace {

// Splits at line feeds only, so a carriage return stays in its line, and a line feed inside a
// quoted field also starts a new entry. A missing file gives an empty list.
std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A test exports the sample to XML, may edit that text, and then has Impose turn it back into
// three text files. Impose also leaves the detected inspection type in kind_.
class ImposeTest : public LibraryTest {
protected:
    // With APPEND a second call on the same path adds another Inspection. A failed ASSERT here
    // leaves only this helper, not the calling test.
    void ExportSample(const std::string& xml, std::string_view insType = "File System",
                      std::string_view mode = "OVERWRITE")
    {
        SampleExport().Write(temp_.Path());
        auto object = NewObject();
        PutDataExport(object.Get(), xml, mode);
        Put(object.Get(), u"pub_str_InsType", insType);
        ASSERT_EQ(Call(object.Get(), u"PrepareXmlDataExport"), 0);
    }
    // The outputs have Import names, so they don't overwrite the Export files the sample was made
    // from.
    int16_t Impose(const std::string& xml)
    {
        auto object = NewObject();
        Put(object.Get(), u"pub_str_XMLDataFileName", xml);
        Put(object.Get(), u"pub_str_FilePropHdrMaster", temp_.File("ExportMaster.txt"));
        Put(object.Get(), u"pub_str_FilePropWholeMaster", MasterPath());
        Put(object.Get(), u"pub_str_ExportDataFile", temp_.File("Import.txt"));
        Put(object.Get(), u"pub_str_FilePropOrgMaster", temp_.File("ImportFieldList.txt"));
        Put(object.Get(), u"pub_str_ExportParameterFileName", temp_.File("ImportParameters.txt"));
        const int16_t result = Call(object.Get(), u"PrepareTextForImpose");
        kind_ = Get(object.Get(), u"pub_str_Out_Inspection_Type");
        return result;
    }
    std::string kind_;
    BoxRecorder boxes_;
};

} // namespace

TEST_F(ImposeTest, AnExportComesBackAsOneRecordPerNode)
{
    const std::string xml = temp_.File("export.xml");
    ExportSample(xml);
    ASSERT_EQ(Impose(xml), 0);
    EXPECT_EQ(kind_, "FS");
    const auto lines = Lines(temp_.File("Import.txt"));
    // Six records take seven lines, because the mail body of the third holds a line feed.
    ASSERT_EQ(lines.size(), 7u);
    // Pre-order: the root, then each child directly before its own children.
    EXPECT_EQ(lines[0],
              "\"2\"\t\"42\"\t\"0\"\t\"my proj\"\t\"P-0\"\t\"\"\t\"\"\t\"FLD\"\t\"/data/my proj\"\t\"my proj\"\t\"0\"");
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(lines[1].rfind("\"2\"\t\"42\"\t\"1\"\t\"a & b\"\t", 0), 0u) << lines[1];
    // The mail body keeps the line end the document holds inside its quotes.
    EXPECT_EQ(lines[2] + "\n" + lines[3],
              "\"3\"\t\"42\"\t\"2\"\t\"x<1>#.doc\"\t\"P-2\"\t\"1024\"\t\"first line\nsecond \"\"line\"\"\"\t\"DOC\"\t"
              "\"/data/my proj/a & b/x<1>#.doc\"\t\"my proj/a & b/x<1>#.doc\"\t\"0\"");
    EXPECT_EQ(lines[4].rfind("\"2\"\t\"42\"\t\"3\"\t\"Grüße\"", 0), 0u) << lines[4];
    EXPECT_EQ(lines[5].rfind("\"1\"\t\"42\"\t\"4\"\t\"ü.txt\"", 0), 0u) << lines[5];
    EXPECT_EQ(lines[6].rfind("\"1\"\t\"42\"\t\"5\"\t\"top.txt\"", 0), 0u) << lines[6];
    EXPECT_EQ(Lines(temp_.File("ImportFieldList.txt")),
              (std::vector<std::string>{"File Name\t9", "Project Code\t9", "Size\t3", "Body\t9"}));
    // The whole inspection takes one line. Its number is padded to ten digits here, while the node
    // records carry plain "42".
    EXPECT_EQ(Lines(temp_.File("ImportParameters.txt")),
              (std::vector<std::string>{
                  "\"0000000042\"\t\"15 Dec 2026\"\t\"15:00:00\"\t\"/data/my proj\"\t\"Recursive\"\t\"3\"\t"
                  "\"4\"\t\"1\"\t\"*.doc,*.txt\""}));
}

TEST_F(ImposeTest, OutlookExportsAndRefusedDocuments)
{
    const std::string outlook = temp_.File("outlook.xml");
    ExportSample(outlook, "Outlook Folder");
    // An Outlook document is told apart by the result 2 as well as by the kind.
    EXPECT_EQ(Impose(outlook), 2);
    EXPECT_EQ(kind_, "OL");

    const std::string twice = temp_.File("twice.xml");
    ExportSample(twice, "File System", "APPEND");
    ExportSample(twice, "File System", "APPEND");
    // Old content shows whether the output was touched: the refusal has to come before the file is
    // opened for writing.
    WriteAll(temp_.File("Import.txt"), "old");
    EXPECT_EQ(Impose(twice), 1);
    EXPECT_TRUE(boxes_.Showed("There are appended data in this XML file. This is not a Valid XML file ! "));
    EXPECT_EQ(ReadAll(temp_.File("Import.txt")), "old") << "nothing is written for a refused document";

    const std::string view = temp_.File("view.xml");
    ExportSample(view);
    // Only this attribute changes, so the refusal can rest on nothing else.
    WriteAll(view, ReplaceAll(ReadAll(view), "ExportView=\"1\"", "ExportView=\"0\""));
    EXPECT_EQ(Impose(view), 1);
    EXPECT_TRUE(boxes_.Showed("This option is not applicable for Non Export file ! "));
}

TEST_F(ImposeTest, AMissingAttributeEndsTheWalkAfterTheLinesBeforeIt)
{
    const std::string xml = temp_.File("broken.xml");
    ExportSample(xml);
    std::string text = ReadAll(xml);
    // The search for ED starts at top.txt, so the nodes before it keep theirs. That node is the
    // last of six, which leaves five records; the seven erased characters are the blank, ED, the
    // equals sign and the quoted 0.
    const size_t top = text.find("Name=\"top.txt\"");
    const size_t ed = text.find(" ED=\"0\"", top);
    text.erase(ed, 7);
    WriteAll(xml, text);
    // The walk reports 94, but the lines made before the gap stay in the output.
    EXPECT_EQ(Impose(xml), 94);
    // Five records, the mail body's on two lines.
    EXPECT_EQ(Lines(temp_.File("Import.txt")).size(), 6u);
}

TEST_F(ImposeTest, AnExternalEntityPullsNothingIn)
{
    // The file exists and can be read, so its text would show up in an output if the entity were
    // resolved.
    const std::string secret = temp_.File("secret.txt");
    WriteAll(secret, "SECRET-CONTENT");
    const std::string xml = temp_.File("entity.xml");
    WriteAll(
        xml,
        "<!DOCTYPE QuiddexFolders [<!ENTITY s SYSTEM \"file://" + secret
            + "\">]><QuiddexFolders><Inspection ID=\"&s;\" ExportView=\"1\"><Folder Name=\"&s;\" O_T_H=\"1\" ED=\"0\"/>"
              "</Inspection></QuiddexFolders>");
    EXPECT_NE(Impose(xml), 0);
    EXPECT_TRUE(boxes_.Showed("You have error "));
    for (const char* output : {"Import.txt", "ImportFieldList.txt", "ImportParameters.txt"})
        EXPECT_EQ(ReadAll(temp_.File(output)).find("SECRET"), std::string::npos) << output;

    // The append check and the folder creation load it the same way.
    auto object = NewObject();
    // APPEND has to load the existing document before adding to it, so it meets the same entity
    // and must fail without writing the content back.
    PutDataExport(object.Get(), xml, "APPEND");
    SampleExport().Write(temp_.Path());
    EXPECT_EQ(Call(object.Get(), u"PrepareXmlDataExport"), 1);
    EXPECT_EQ(Get(object.Get(), u"pub_str_ErrorMessage"), "Error in XML File !");
    EXPECT_EQ(ReadAll(xml).find("SECRET"), std::string::npos);
}

// The value goes between double quotes, so a quote inside is the only character that needs
// changing; tabs and line ends stay as they are. The byte \xff shows that the text needn't be
// valid UTF-8.
TEST(ImposeFieldText, KeepsEveryByteAndDoublesTheQuotes)
{
    const struct {
        std::string value, field;
    } cases[] = {
        {"say \"hi\"", "say \"\"hi\"\""},
        {"a\tb & 'c' </script> \xff", "a\tb & 'c' </script> \xff"},
        {"one\r\ntwo\nthree\rfour", "one\r\ntwo\nthree\rfour"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(merrowbind::xml::ImposeFieldText(c.value), c.field) << c.value;
}

TEST(LinkedPath, GivesTheBytesOfEveryFormOfLinkTheExportWrites)
{
    // Percent escapes become single bytes, so %FF gives \xff. A relative link is joined to the
    // folder and resolved: "../Tree" from /t/Tree/ is /t/Tree. An absolute one ignores the folder.
    // No path comes back for a relative link without a folder or for a host other than localhost.
    const struct {
        std::string link, folder;
        std::optional<std::string> path;
    } cases[] = {
        {"file:///t/bad%FF%09x.txt", "", "/t/bad\xff\tx.txt"},
        {"file://localhost/t/a%20b", "", "/t/a b"},
        {"sub/bad%FF.txt", "/t/Tree/", "/t/Tree/sub/bad\xff.txt"},
        {"../Tree", "/t/Tree/", "/t/Tree"},
        {"/elsewhere/%25.txt", "/t/Tree/", "/elsewhere/%.txt"},
        {"sub/x.txt", "", std::nullopt},
        {"file://server/share/x", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(merrowbind::xml::LinkedPath(c.link, c.folder), c.path) << c.link;
}
