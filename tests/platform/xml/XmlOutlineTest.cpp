/*
 * Checks loading an XML file as an outline, a tree cut down to its upper levels. Each test writes
 * small texts to a temporary folder, loads them and compares the nodes kept, the text split around
 * the end of the document element, or the parse error. One form of the load returns that split;
 * the other reads in blocks and can tell the elements to a handler as it goes. The handler used
 * here counts depth, so its start and end calls must balance.
 */
#include "platform/xml/XmlDocument.h"

#include "support/StandaloneTempFolder.h"

#include "FileText.h"

#include "platform/xml/ElementStream.h"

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
        // The tail is not always a piece of the file. In the last case the text is in ISO-8859-1,
        // so the head comes back in UTF-8 without its declaration (FC becomes C3 BC), and the tail
        // is a line end the file never had. The self-closed root of the second case is opened up,
        // so that a child fits between head and end tag.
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
    // An entity declared in the document, a wrong end tag, an empty file and a second document
    // element are each refused. A failed load leaves no document element behind, so a caller
    // cannot take half an outline for a whole one.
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

// Read a block at a time, an outline holds what the outline of the whole text holds, and refuses
// what it refuses with the same error, a document many blocks long included.
TEST(XmlDocument, AnOutlineReadABlockAtATimeIsTheOutlineOfTheWholeText)
{
    TempFolder temp;
    std::string large = "<R>";
    for (int i = 0; i < 40000; ++i)
        large += "<I n=\"" + std::to_string(i) + "\"><F a=\"&amp;&lt;\">text</F></I>\n";
    // The entities nest: c is eight times b, b eight times a, and a ten letters, so the one
    // reference would grow to 8 * 8 * 10 = 640 letters. The load refuses it.
    const std::string laughs = "<!DOCTYPE R [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><R>&c;</R>";
    const std::string read = temp.File("read.xml");
    for (const std::string& text :
         {std::string("<R><I UnkID=\"3\"><F><F/></F></I></R>\n"),
          std::string("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<R>\n  <I/>\n</R  >\n<!-- after -->\n"),
          std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R><I N=\"\xFC\"/></R>"), large + "</R>"}) {
        WriteAll(read, text);
        XmlDocument whole, blocks;
        DocumentSplit split;
        // The overload with a split gives the reference result; the one without it is under test.
        // Failures show 80 characters, as one text is over a million long.
        ASSERT_TRUE(whole.LoadOutline(read, split)) << text.substr(0, 80);
        ASSERT_TRUE(blocks.LoadOutline(read, OutlineShape{})) << blocks.LastParseError().reason;
        EXPECT_EQ(blocks.Xml(), whole.Xml()) << text.substr(0, 80);
    }
    for (const std::string& refused :
         {laughs, std::string("<!DOCTYPE R [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><R>&x;</R>"),
          std::string("<!DOCTYPE R SYSTEM \"http://example.com/r.dtd\"><R/>"), std::string("<R><I></R>"), std::string(),
          std::string("<R/><S/>"), large + "<I>", large + "</I></R>"}) {
        WriteAll(read, refused);
        XmlDocument whole, blocks;
        DocumentSplit split;
        EXPECT_FALSE(whole.LoadOutline(read, split));
        EXPECT_FALSE(blocks.LoadOutline(read, OutlineShape{})) << refused.substr(0, 80);
        EXPECT_FALSE(blocks.DocumentElement());
        EXPECT_EQ(blocks.LastParseError().reason, whole.LastParseError().reason) << refused.substr(0, 80);
        EXPECT_EQ(blocks.LastParseError().errorCode, whole.LastParseError().errorCode);
        EXPECT_EQ(blocks.LastParseError().line, whole.LastParseError().line);
    }
    XmlDocument missing;
    EXPECT_FALSE(missing.LoadOutline(temp.File("none.xml"), OutlineShape{}));
    EXPECT_EQ(missing.LastParseError().errorCode, -2146697210);
}

namespace {

// Each element told as "<depth>name a=value ...", with "+" for one the outline keeps, whose node
// then holds its attributes and nothing that follows it.
class Told : public ElementHandler {
public:
    void Start(std::string_view name, std::span<const StreamAttribute> attributes) override
    {
        lines.push_back(Line(name, attributes));
    }
    void StartKept(std::string_view name, std::span<const StreamAttribute> attributes, const XmlNode& kept) override
    {
        std::string line = "+" + Line(name, attributes);
        if (kept.Attributes().size() != attributes.size() || kept.NodeName() != name)
            line += " (the node differs)";
        // At the time of the call the node must be the last thing read, so no child and no sibling
        // may hang on it yet.
        if (kept.NextSibling() || kept.FirstChild())
            line += " (what follows it is read already)";
        lines.push_back(line);
    }
    void End() override { --depth_; }
    std::vector<std::string> lines;

private:
    std::string Line(std::string_view name, std::span<const StreamAttribute> attributes)
    {
        // The depth is written first and raised afterwards, so the document element is 0 and its
        // children 1. Each start must therefore call this once, and End lowers the depth again.
        // Names and values are copied, so the recorded lines outlive the views passed in.
        std::string line = std::to_string(depth_++) + std::string(name);
        for (const StreamAttribute& a : attributes)
            line += " " + std::string(a.name) + "=" + std::string(a.value);
        return line;
    }
    int depth_ = 0;
};

} // namespace

// An outline load tells every element as the stream of elements gives it, those it drops included,
// and tells nothing once the document turns out not to be well-formed.
TEST(XmlDocument, AnOutlineLoadTellsEveryElementAsTheStreamGivesIt)
{
    TempFolder temp;
    const std::string path = temp.File("told.xml");
    WriteAll(path,
             "<R xmlns:q=\"u\"><I a=\"x &amp; y\"><P/><Folder Name=\"r\"><File Name=\"f &#38; g\"/>"
             "<q:Folder q:n=\"1\">text<File/></q:Folder></Folder></I><I/></R>");
    OutlineShape shape;
    shape.fullLevels = 3;
    shape.keepElement = [](std::string_view) { return false; };
    XmlDocument outline;
    Told told;
    ASSERT_TRUE(outline.LoadOutline(path, shape, &told)) << outline.LastParseError().reason;
    // StartKept is not overridden and only Start and End are passed on, so the recorder gets plain
    // lines without a plus and its depth stays right.
    class Streamed : public ElementHandler {
    public:
        explicit Streamed(Told& into) : into_(into) {}
        void Start(std::string_view name, std::span<const StreamAttribute> attributes) override
        {
            into_.Start(name, attributes);
        }
        void End() override { into_.End(); }

    private:
        Told& into_;
    };
    Told streamed;
    Streamed forward(streamed);
    ParseError error;
    ASSERT_TRUE(StreamElements(path, forward, error));
    std::vector<std::string> expected = streamed.lines;
    // In document order the lines are R, I, P, Folder, File, q:Folder, File, I, numbered 0 to 7.
    // Levels 1 to 3 are kept whatever the shape says, which marks 0 to 3 and 7; the shape refuses
    // the three deeper ones.
    for (const size_t kept : {0u, 1u, 2u, 3u, 7u})
        expected[kept] = "+" + expected[kept];
    EXPECT_EQ(told.lines, expected);

    WriteAll(path, "<R><I><Folder/></I><I></R>");
    Told refused;
    EXPECT_FALSE(outline.LoadOutline(path, shape, &refused));
    EXPECT_EQ(refused.lines, (std::vector<std::string>{"+0R", "+1I", "+2Folder", "+1I"}));
}
