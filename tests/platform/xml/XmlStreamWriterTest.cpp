/*
 * Checks a writer that sends XML out call by call instead of building a tree first. The same
 * content goes into a document in memory and through the writer, and the bytes must match; further
 * tests cover refused input, the commit and the outline built on the side. A start tag takes
 * attributes until a child starts or the element ends, and the target file changes only at the
 * commit, which must come before the file is read.
 */
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlError.h"
#include "platform/xml/XmlStreamWriter.h"

#include "support/RunTool.h"
#include "support/StandaloneTempFolder.h"

#include "FileText.h"

#include <gtest/gtest.h>

using namespace platform::xml;
using testsupport::RunTool;
using testsupport::ShellQuote;
using testsupport::TempFolder;

namespace {

// Values a file system hands us: markup, quotes, line ends, TABs, controls, broken UTF-8, letters.
const std::string_view Awkward[] = {
    "a & b <c> \"q\" 'x' #1",
    "Gr\xC3\xBC\xC3\x9F"
    "e\r\nline\ttab\n",
    "bad\xFF byte\x01 and \x7F",
    "]]> ?> --> &amp; &#10;",
    " ",
    "",
    "\xEF\xBF\xBE \xF0\x9F\x98\x80",
};

} // namespace

// The same tree made as a DOM and saved, and written as a stream: the bytes are the same, so a
// reader cannot tell how the export wrote it.
TEST(XmlStreamWriter, WritesTheBytesTheDomSaves)
{
    TempFolder temp;
    XmlDocument doc;
    doc.AppendChild(doc.CreateProcessingInstruction("xml-stylesheet", "type=\"text/xsl\" href=\"a b_FILES/V.xsl\""));
    const XmlNode root = doc.CreateElement("QuiddexFolders");
    doc.AppendChild(root);
    XmlStreamWriter out(temp.File("streamed.xml"));
    out.ProcessingInstruction("xml-stylesheet", "type=\"text/xsl\" href=\"a b_FILES/V.xsl\"");
    out.StartElement("QuiddexFolders");

    const XmlNode empty = doc.CreateElement("Fields_XML");
    root.AppendChild(empty);
    out.StartElement("Fields_XML");
    out.EndElement();

    const XmlNode folder = doc.CreateElement("Folder");
    root.AppendChild(folder);
    out.StartElement("Folder");
    for (size_t i = 0; i < std::size(Awkward); ++i) {
        folder.SetAttribute("A" + std::to_string(i), Awkward[i]);
        out.Attribute("A" + std::to_string(i), Awkward[i]);
    }
    // A1 exists already, so this changes its value and keeps its second place. The writer can do
    // the same because the start tag of Folder has not been finished yet.
    folder.SetAttribute("A1", "replaced in place");
    out.Attribute("A1", "replaced in place");
    // Enough elements that the writer's buffer is drained at many points of a tag.
    for (size_t i = 0; i < 60000; ++i) {
        const std::string_view value = Awkward[i % std::size(Awkward)];
        const XmlNode file = doc.CreateElement("File");
        file.SetAttribute("Name", value);
        folder.AppendChild(file);
        out.StartElement("File");
        out.Attribute("Name", value);
        out.EndElement();
    }
    const XmlNode deep = doc.CreateElement("Folder");
    folder.AppendChild(deep);
    deep.AppendChild(doc.CreateElement("Folder"));
    out.StartElement("Folder");
    out.StartElement("Folder");
    out.Commit(); // closes what is still open

    // The commit had four open elements to close: the two inner Folders, the outer one and the
    // document element. The tree needs no such step, so a missed end tag would show here.
    EXPECT_EQ(ReadAll(temp.File("streamed.xml")), doc.Xml());
    EXPECT_EQ(RunTool("xmllint --noout " + ShellQuote(temp.File("streamed.xml")) + " 2>&1").exitCode, 0);
}

TEST(XmlStreamWriter, RefusesWhatTheDomRefuses)
{
    TempFolder temp;
    XmlStreamWriter out(temp.File("x.xml"));
    EXPECT_THROW(out.StartElement("1st"), XmlError);
    EXPECT_THROW(out.ProcessingInstruction("xml", "v"), XmlError);
    EXPECT_THROW(out.ProcessingInstruction("p", "a ?> b"), XmlError);
    out.StartElement("R");
    // A refused call leaves the writer usable, as R, C and their ends still go through on the same
    // object. The name x:y is refused while no namespace is declared for x.
    EXPECT_THROW(out.Attribute("a b", "v"), XmlError);
    EXPECT_THROW(out.Attribute("x:y", "v"), XmlError);
    out.StartElement("C");
    out.EndElement();
    // By now C has started and ended, so an attribute could only belong to R, and the start tag of
    // R was finished when C began. After one more end nothing is open, and a further end is
    // refused.
    EXPECT_THROW(out.Attribute("late", "v"), XmlError) << "the start tag is written";
    out.EndElement();
    EXPECT_THROW(out.EndElement(), XmlError);
}

// Nothing reaches the target before the commit, and a commit that fails leaves it as it was.
TEST(XmlStreamWriter, TheTargetChangesOnlyWhenCommitted)
{
    TempFolder temp;
    const std::string path = temp.File("keep.xml");
    WriteAll(path, "<old/>");
    {
        XmlStreamWriter abandoned(path);
        abandoned.StartElement("New");
        abandoned.Attribute("big", std::string(3 << 20, 'x')); // past the buffer: written on the way
        // Starting Child completes the tag of New with its value of 3 * 1048576 bytes. The writer
        // is then destroyed without a commit, and the old file must still be there.
        abandoned.StartElement("Child");
    }
    EXPECT_EQ(ReadAll(path), "<old/>");

    // This hook is not tied to one writer, so it has to be put back before the last commit below,
    // which must succeed.
    const SaveWriter old = ReplaceSaveWriter([](const std::string&, std::string_view) { throw XmlError("disk full"); });
    {
        XmlStreamWriter failing(path);
        failing.StartElement("New");
        EXPECT_THROW(failing.Commit(), XmlError);
    }
    ReplaceSaveWriter(old);
    EXPECT_EQ(ReadAll(path), "<old/>");

    // Neither the constructor nor StartElement throws for a folder that is missing, so a caller
    // must not take their success as proof that the file can be written.
    XmlStreamWriter nowhere(temp.File("no/such/folder.xml"));
    nowhere.StartElement("New");
    EXPECT_THROW(nowhere.Commit(), XmlError) << "an open that failed is told at the commit";

    XmlStreamWriter good(path);
    good.StartElement("New");
    good.Commit();
    EXPECT_EQ(ReadAll(path), "<New/>\n");
}

// The outline built while writing is the one an outline read of the written file gives, for a new
// document and for one written on after an existing document's head.
TEST(XmlStreamWriter, MirrorsTheOutlineAReadOfTheFileGives)
{
    TempFolder temp;
    OutlineShape shape;
    shape.fullLevels = 3;
    shape.keepElement = [](std::string_view name) { return name == "Folder"; };
    shape.keepAttribute = [](std::string_view name) { return name == "level"; };
    const auto writeInspection = [](XmlStreamWriter& out, int n) {
        out.StartElement("Inspection");
        out.Attribute("UnkID", std::to_string(n));
        out.Attribute("Odd", Awkward[static_cast<size_t>(n) % std::size(Awkward)]);
        // Setting UnkID again after Odd must replace the first value in both the file and the
        // mirrored tree, without moving the attribute.
        out.Attribute("UnkID", "replaced " + std::to_string(n));
        out.StartElement("AttPropType");
        out.Attribute("F_Nm", "Text");
        out.EndElement();
        out.StartElement("Folder");
        out.Attribute("Name", "root");
        out.Attribute("level", "0");
        for (int i = 0; i < 3; ++i) {
            out.StartElement("Folder");
            out.Attribute("level", "1");
            out.Attribute("Name", Awkward[static_cast<size_t>(i)]);
            out.StartElement("File"); // left out, and what is below it
            out.Attribute("level", "2");
            out.StartElement("Folder");
            out.EndElement();
            out.EndElement();
            out.StartElement("Folder");
            out.Attribute("level", "2");
            out.EndElement();
            out.EndElement();
        }
        out.EndElement();
        out.EndElement();
    };
    const auto outlineOfFile = [&shape](const std::string& path) {
        XmlDocument read;
        DocumentSplit split;
        EXPECT_TRUE(read.LoadOutline(path, split, shape));
        return read.Xml();
    };

    const std::string path = temp.File("mirrored.xml");
    XmlDocument mirrored;
    {
        XmlStreamWriter out(path);
        out.MirrorInto(mirrored, shape);
        out.ProcessingInstruction("xml-stylesheet", "href=\"v.xsl\"");
        out.StartElement("QuiddexFolders");
        out.StartElement("Fields_XML");
        out.Attribute("F_Nm", "Name");
        out.EndElement();
        writeInspection(out, 1);
        out.Commit();
    }
    EXPECT_EQ(mirrored.Xml(), outlineOfFile(path));

    DocumentSplit split;
    XmlDocument appended;
    ASSERT_TRUE(appended.LoadOutline(path, split, shape));
    {
        XmlStreamWriter out(path);
        // The head is taken as text already written, with the document element open, and the
        // outline loaded from the same file grows alongside. The old end tag and tail are then
        // added as raw text. Reading and writing one path works because the split was loaded in
        // full and the target stays as it is until the commit.
        out.ResumeInside(split.head);
        out.MirrorInto(appended, shape);
        writeInspection(out, 2);
        out.Raw(split.endTag + split.tail);
        out.Commit();
    }
    EXPECT_EQ(appended.Xml(), outlineOfFile(path));
    // Two outlines that both lack the new Inspection would be equal too; this rules that out.
    EXPECT_NE(appended.Xml().find("replaced 2"), std::string::npos);
}
