// The impose's streamed walk holds to the walk over the loaded tree: the same three text files,
// byte for byte, the same status and the same boxes, for the exports and for the shapes a document
// may take that an export never writes.
#include "SampleExport.h"

#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/ImposeTextFiles.h"

#include <algorithm>
#include <regex>

using namespace xmltest;
using merrowbind::xml::ImposeWalk;

namespace {

struct Outcome {
    int32_t status = 0;
    std::string data, fieldList, parameters;
    std::vector<std::string> boxes;
};

class ImposeStreamTest : public LibraryTest {
protected:
    Outcome Impose(const std::string& xml, ImposeWalk walk)
    {
        for (const char* output : {"Import.txt", "ImportFieldList.txt", "ImportParameters.txt"})
            WriteAll(temp_.File(output), "before");
        BoxRecorder::Boxes().clear();
        merrowbind::xml::ResetState();
        merrowbind::xml::ExportToXMLState& s = merrowbind::xml::State();
        s.XMLDataFileName = xml;
        s.FilePropWholeMaster = MasterPath();
        s.ExportDataFilePath = temp_.File("Import.txt");
        s.FilePropOrgMaster = temp_.File("ImportFieldList.txt");
        s.ExportParameterFileName = temp_.File("ImportParameters.txt");
        Outcome outcome;
        outcome.status = merrowbind::xml::fnPrepareText_For_Impose(walk);
        outcome.data = ReadAll(temp_.File("Import.txt"));
        outcome.fieldList = ReadAll(temp_.File("ImportFieldList.txt"));
        outcome.parameters = ReadAll(temp_.File("ImportParameters.txt"));
        for (const Box& box : BoxRecorder::Boxes())
            outcome.boxes.push_back(box.text);
        merrowbind::xml::ResetState();
        return outcome;
    }
    void ExpectSameAsTheTreeWalk(const std::string& xml, const std::string& label)
    {
        const Outcome tree = Impose(xml, ImposeWalk::LoadedTree);
        const Outcome streamed = Impose(xml, ImposeWalk::Streamed);
        EXPECT_EQ(streamed.status, tree.status) << label;
        EXPECT_EQ(streamed.data, tree.data) << label;
        EXPECT_EQ(streamed.fieldList, tree.fieldList) << label;
        EXPECT_EQ(streamed.parameters, tree.parameters) << label;
        EXPECT_EQ(streamed.boxes, tree.boxes) << label;
    }
    BoxRecorder boxes_;
};

} // namespace

TEST_F(ImposeStreamTest, WritesTheLinesOfTheTreeWalk)
{
    const std::string sample = temp_.File("sample.xml");
    SampleExport().Write(temp_.Path());
    auto object = NewObject();
    PutDataExport(object.Get(), sample, "OVERWRITE");
    Put(object.Get(), u"pub_str_InsType", "File System");
    ASSERT_EQ(Call(object.Get(), u"PrepareXmlDataExport"), 0);
    const std::string fixture = ReadAll(std::string(QDX_FIXTURES_DIR) + "/xml/fuzz/data-export.xml");
    const std::string file = "<File Name=\"f\" FT=\"1\"";
    ASSERT_NE(fixture.find(file), std::string::npos);
    const std::string folderEnd = "</Folder></Folder></Inspection>";
    ASSERT_NE(fixture.find(folderEnd), std::string::npos);
    const std::string line = " F_Nm=\"f\" C_P_1=\"v\" Ml_Bd=\" \" F_T_H=\"TXT\" F_L_H=\"/data/p/a/f\" T_P_H=\"p/a/f\" "
                             "O_T_H=\"1\" F_L_ORG=\"file:///data/p/a/f\" Idx_Tag=\"2\" ED=\"0\"";
    const struct {
        std::string label, text;
    } documents[] = {
        {"the sample export", ReadAll(sample)},
        {"the fuzzing corpus's export", fixture},
        {"the edited data view", ReadAll(std::string(QDX_FIXTURES_DIR) + "/views/impose-edited.xml")},
        // A field in a namespace is no field; a name without its prefix is the element's.
        {"prefixed names",
         ReplaceAll(ReplaceAll(fixture, "<QuiddexFolders>", "<QuiddexFolders xmlns:q=\"urn:q\">"), file,
                    "<q:File q:F_Nm=\"shadow\" Name=\"f\" FT=\"1\"")},
        // A field list below a node is passed over with all it holds; comments, text and instructions
        // are no nodes; an element outside the Inspection gets no line.
        {"passed-over content",
         ReplaceAll(ReplaceAll(fixture, folderEnd,
                               "<AttPropType><File" + line
                                   + "/></AttPropType><!-- c --><?pi x?>text</Folder></Folder>"
                                     "</Inspection><Other><File"
                                   + line + "/></Other>"),
                    "<Fields_XML", "<Before><File" + line + "/></Before><Fields_XML")},
        // The location shows a byte that is no UTF-8, which its link keeps.
        {"a location from its link",
         ReplaceAll(ReplaceAll(fixture, "F_L_H=\"/data/p/a/f\"", "F_L_H=\"/data/p/a/\xEF\xBF\xBD\""),
                    "F_L_ORG=\"file:///data/p/a/f\"", "F_L_ORG=\"file:///data/p/a/%FF\"")},
        // A chosen Index Tag column holds the index tag where the column stands: F_L_ORG is
        // followed by ED alone, and the lines take the one attribute twice.
        {"the index tag among the fields",
         std::regex_replace(fixture, std::regex(R"re(( F_T_H="[^"]*"[^>]*?) Idx_Tag="([^"]*)")re"),
                            " Idx_Tag=\"$2\"$1")},
        // With a field list fewer, a second root Folder gives the Inspection its names: the lines
        // made while the first one was read are not taken.
        {"names from a later root Folder",
         ReplaceAll(ReplaceAll(fixture, "<CustPropWidth CUST_PROP_x1=\"0004\"/>", ""),
                    "</Folder></Folder></Inspection>",
                    "</Folder></Folder><Folder Name=\"q\" FT=\"0\" level=\"0\" F_Nm=\"q\" Ml_Bd=\"\" F_T_H=\"FLD\" "
                    "F_L_H=\"/data/q\" T_P_H=\"q\" O_T_H=\"2\" F_L_ORG=\"file:///data/q\" Idx_Tag=\"0\" "
                    "ED=\"0\"/></Inspection>")},
        // A missing field ends the lines after the ones before it.
        {"a missing field", ReplaceAll(fixture, " ED=\"1\"", "")},
        {"two Inspections",
         ReplaceAll(fixture, "</QuiddexFolders>",
                    fixture.substr(fixture.find("<Inspection"),
                                   fixture.find("</QuiddexFolders>") - fixture.find("<Inspection"))
                        + "</QuiddexFolders>")},
        {"not well-formed", fixture.substr(0, fixture.size() - 5)},
    };
    for (const auto& d : documents) {
        const std::string xml = temp_.File("document.xml");
        WriteAll(xml, d.text);
        ExpectSameAsTheTreeWalk(xml, d.label);
    }
    // The cases above took the paths they name.
    WriteAll(temp_.File("document.xml"), documents[8].text);
    EXPECT_EQ(Impose(temp_.File("document.xml"), ImposeWalk::Streamed).status, 94);
    // Each line holds a value for every name of the field list and the seven it leaves out.
    WriteAll(temp_.File("document.xml"), documents[6].text);
    const Outcome moved = Impose(temp_.File("document.xml"), ImposeWalk::Streamed);
    EXPECT_EQ(moved.status, 0);
    EXPECT_NE(moved.fieldList.find("Index Tag\t"), std::string::npos) << moved.fieldList;
    const auto count = [](const std::string& text, char c) { return std::count(text.begin(), text.end(), c); };
    const std::string firstLine = moved.data.substr(0, moved.data.find('\n'));
    EXPECT_EQ(count(firstLine, '\t') + 1, count(moved.fieldList, '\n') + 7) << firstLine;
    WriteAll(temp_.File("document.xml"), documents[5].text);
    EXPECT_NE(Impose(temp_.File("document.xml"), ImposeWalk::Streamed).data.find("/data/p/a/\xFF\""),
              std::string::npos);
}
