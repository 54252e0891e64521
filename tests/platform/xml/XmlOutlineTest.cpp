#include "platform/xml/XmlDocument.h"

#include "support/StandaloneTempFolder.h"

#include "FileText.h"

#include <gtest/gtest.h>

using namespace platform::xml;
using testsupport::TempFolder;

// An outline keeps the document element and its children, and cuts the text where the document
// element ends; the head, a new child and the rest read as the old document with one more child.
TEST(XmlDocument, AnOutlineCutsTheDocumentWhereItsElementEnds)
{
    TempFolder temp;
    const struct {
        const char* text;
        const char* head;
        const char* endTag;
        const char* tail;
    } cases[] = {
        {"<R><I UnkID=\"3\"><F><F/></F></I></R>\n", "<R><I UnkID=\"3\"><F><F/></F></I>", "</R>", "\n"},
        {"<R a=\"1\"/>", "<R a=\"1\">", "</R>", ""},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<R>\n  <I/>\n</R  >\n<!-- after -->\n",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<R>\n  <I/>\n", "</R  >", "\n<!-- after -->\n"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R><I N=\"\xFC\"/></R>", "<R><I N=\"\xC3\xBC\"/>", "</R>",
         "\n"},
    };
    for (const auto& c : cases) {
        const std::string path = temp.File("old.xml");
        WriteAll(path, c.text);
        XmlDocument outline;
        DocumentSplit split;
        ASSERT_TRUE(outline.LoadOutline(path, split)) << c.text;
        EXPECT_EQ(split.head, c.head) << c.text;
        EXPECT_EQ(split.endTag, c.endTag) << c.text;
        EXPECT_EQ(split.tail, c.tail) << c.text;
        ASSERT_EQ(outline.DocumentElement().NodeName(), "R");
        if (const XmlNode first = outline.DocumentElement().FirstChild()) {
            EXPECT_TRUE(first.IsElement()) << c.text;
            EXPECT_FALSE(first.HasChildNodes()) << "the levels below are not kept";
        }

        WriteAll(path, split.head + "<New/>" + split.endTag + split.tail);
        XmlDocument whole;
        ASSERT_TRUE(whole.Load(path)) << whole.LastParseError().reason;
        EXPECT_EQ(whole.DocumentElement().ChildNodes().back().NodeName(), "New");
    }
    const std::string bad = temp.File("bad.xml");
    for (const char* refused : {"<!DOCTYPE R [<!ENTITY e \"x\">]><R>&e;</R>", "<R><I></R>", "", "<R/><S/>"}) {
        WriteAll(bad, refused);
        XmlDocument outline;
        DocumentSplit split;
        EXPECT_FALSE(outline.LoadOutline(bad, split)) << refused;
        EXPECT_FALSE(outline.DocumentElement()) << refused;
    }
    XmlDocument missing;
    DocumentSplit split;
    EXPECT_FALSE(missing.LoadOutline(temp.File("none.xml"), split));
}

// A shape keeps chains of the elements it names below the whole levels, with the attributes it
// names; what it refuses goes with everything below it.
TEST(XmlDocument, AnOutlineKeepsTheShapeItIsGiven)
{
    TempFolder temp;
    const std::string path = temp.File("tree.xml");
    WriteAll(path,
             "<R><I a=\"1\"><L x=\"2\"/><Folder level=\"0\" Name=\"r\"><Folder level=\"1\" Name=\"a\">"
             "<File level=\"2\"><Folder level=\"9\"/></File><Folder LEVEL=\"2\" Name=\"b\"/></Folder>"
             "<File level=\"1\"/></Folder></I></R>");
    OutlineShape shape;
    shape.fullLevels = 3;
    shape.keepElement = [](std::string_view name) { return name == "Folder"; };
    shape.keepAttribute = [](std::string_view name) { return name == "level" || name == "LEVEL"; };
    XmlDocument outline;
    DocumentSplit split;
    ASSERT_TRUE(outline.LoadOutline(path, split, shape));
    const XmlNode inspection = outline.DocumentElement().FirstChild();
    const std::vector<XmlNode> kept = inspection.ChildNodes();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].GetAttribute("x"), "2") << "the whole levels keep every attribute";
    EXPECT_EQ(kept[1].GetAttribute("Name"), "r");
    const std::vector<XmlNode> below = kept[1].ChildNodes();
    ASSERT_EQ(below.size(), 1u) << "the File is dropped";
    EXPECT_EQ(below[0].Attributes().size(), 1u);
    EXPECT_EQ(below[0].GetAttribute("level"), "1");
    const std::vector<XmlNode> deepest = below[0].ChildNodes();
    ASSERT_EQ(deepest.size(), 1u) << "the Folder inside a File goes with it";
    EXPECT_EQ(deepest[0].GetAttribute("LEVEL"), "2");
}
