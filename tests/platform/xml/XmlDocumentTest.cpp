/*
 * Exercises building, saving and loading XML documents, the checks on names and characters, and
 * attribute lookup. Saved text is judged by reading it back, by an outside parser or byte by byte,
 * so the writer isn't merely compared with itself. Where loading has to fail, both the error
 * details and the empty state of the document are checked. One test swaps the function that Save
 * writes through and must put it back before the next real save.
 */
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlError.h"
#include "platform/xml/XmlNames.h"

#include "support/RunTool.h"
#include "support/StandaloneTempFolder.h"

#include "FileText.h"

#include <gtest/gtest.h>

using namespace platform::xml;
using testsupport::RunTool;
using testsupport::ShellQuote;
using testsupport::TempFolder;

TEST(XmlDocument, SavesValuesLiterallyInOrderWithoutDeclaration)
{
    TempFolder temp;
    XmlDocument doc;
    doc.AppendChild(doc.CreateProcessingInstruction("xml-stylesheet", "type=\"text/xsl\" href=\"a_FILES/V.xsl\""));
    XmlNode root = doc.CreateElement("QuiddexFolders");
    doc.AppendChild(root);
    XmlNode folder = doc.CreateElement("Folder");
    root.AppendChild(folder);
    // A parser turns a raw line break or tab in an attribute into a space, so this value only
    // comes back unchanged if the writer puts such characters out as references.
    const std::string awkward = "a & b <c> \"q\" 'x' #1 Grüße\r\nline\ttab";
    folder.SetAttribute("Name", awkward);
    folder.SetAttribute("FT", "0");
    folder.SetAttribute("level", "0");
    folder.SetAttribute("FT", "1"); // replaced in place

    const std::string path = temp.File("out.xml");
    doc.Save(path);
    const std::string text = ReadAll(path);
    // A search backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(text.rfind("<?xml-stylesheet", 0), 0u) << text;
    EXPECT_EQ(text.find("<?xml "), std::string::npos);
    EXPECT_EQ(RunTool("xmllint --noout " + ShellQuote(path) + " 2>&1").exitCode, 0);

    XmlDocument back;
    ASSERT_TRUE(back.Load(path)) << back.LastParseError().reason;
    ASSERT_EQ(back.ChildNodes().size(), 2u);
    EXPECT_EQ(back.ChildNodes()[0].NodeName(), "xml-stylesheet");
    const auto attributes = back.DocumentElement().FirstChild().Attributes();
    ASSERT_EQ(attributes.size(), 3u);
    EXPECT_EQ(attributes[0].name, "Name");
    EXPECT_EQ(attributes[0].value, awkward);
    // FT was set twice and is still second, now with the later value: replacing neither moves nor
    // doubles an attribute.
    EXPECT_EQ(attributes[1].name, "FT");
    EXPECT_EQ(attributes[1].value, "1");
    EXPECT_EQ(attributes[2].name, "level");
}

TEST(XmlDocument, ChecksNamesItself)
{
    XmlDocument doc;
    XmlNode e = doc.CreateElement("E");
    // A colon is refused, so no prefix can be made this way, and the lone \xC3 is a UTF-8 sequence
    // cut short. The list of good names holds the same byte with its second half.
    for (const char* bad : {"", "1a", "a b", "a:b", "x&y", "-a", "a\"", "\xC3"})
        EXPECT_THROW(e.SetAttribute(bad, "v"), XmlError) << bad;
    for (const char* good : {"F_Nm", "C_P_1", "level", "\xC3\x84nderung", "a.b-c"})
        EXPECT_NO_THROW(e.SetAttribute(good, "v")) << good;
    EXPECT_THROW(doc.CreateElement("a b"), XmlError);
    doc.AppendChild(doc.CreateElement("Root"));
    // A document has one root element, so the second append throws.
    EXPECT_THROW(doc.AppendChild(doc.CreateElement("Second")), XmlError);
}

TEST(XmlDocument, CharactersXmlCannotHoldBecomeReplacements)
{
    // The literal is split because "\x01b" would be read as one longer hex escape, taking the b
    // with it.
    EXPECT_EQ(XmlSafeText("a\x01"
                          "b\xFF"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    XmlDocument doc;
    XmlNode root = doc.CreateElement("R");
    doc.AppendChild(root);
    // The explicit length of 5 carries the text past the zero byte; without it the string would
    // end after the y.
    root.SetAttribute("v", std::string("x\x08y\0z", 5));
    XmlDocument back;
    EXPECT_TRUE(back.LoadXml(doc.Xml())) << back.LastParseError().reason;
}

TEST(XmlDocument, LoadRefusesDoctypesAndPullsInNoEntity)
{
    TempFolder temp;
    const std::string secret = temp.File("secret.txt");
    WriteAll(secret, "SECRET-CONTENT");
    // Not all of these have a DOCTYPE: an undeclared entity, an unclosed element and an empty file
    // must leave the same state behind, an error code with a reason and no root element.
    const std::vector<std::string> hostile = {
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret + "\">]><r a=\"&x;\">&x;</r>",
        "<!DOCTYPE r [<!ENTITY x \"boom\"><!ENTITY y \"&x;&x;&x;&x;\">]><r>&y;</r>",
        "<!DOCTYPE r SYSTEM \"file://" + secret + "\"><r/>",
        "<r>&x;</r>",
        "<r><unclosed></r>",
        "",
    };
    for (const std::string& text : hostile) {
        const std::string path = temp.File("h.xml");
        WriteAll(path, text);
        XmlDocument doc;
        EXPECT_FALSE(doc.Load(path)) << text;
        EXPECT_NE(doc.LastParseError().errorCode, 0);
        EXPECT_FALSE(doc.LastParseError().reason.empty());
        EXPECT_FALSE(doc.DocumentElement());
        EXPECT_EQ(doc.Xml().find("SECRET"), std::string::npos);
    }
    XmlDocument missing;
    EXPECT_FALSE(missing.Load(temp.File("none.xml")));
}

TEST(XmlDocument, AFailedSaveLeavesTheOldFileWhole)
{
    TempFolder temp;
    const std::string path = temp.File("keep.xml");
    WriteAll(path, "<old/>");
    XmlDocument doc;
    doc.AppendChild(doc.CreateElement("New"));
    const SaveWriter old = ReplaceSaveWriter([](const std::string&, std::string_view) { throw XmlError("disk full"); });
    EXPECT_THROW(doc.Save(path), XmlError);
    ReplaceSaveWriter(old);
    EXPECT_EQ(ReadAll(path), "<old/>");
    doc.Save(path);
    EXPECT_EQ(ReadAll(path), "<New/>\n");
    EXPECT_THROW(doc.Save(temp.File("no/such/folder.xml")), XmlError);
}

TEST(XmlNames, AnyTextMadeAName)
{
    EXPECT_EQ(ToXmlName("CUST_PROP_Ver.1_(a,b)"), "CUST_PROP_Ver.1__a_b_");
    // The leading digit is replaced, not kept behind an added underscore, so "1st" and "2st" give
    // the same name.
    EXPECT_EQ(ToXmlName("1st"), "_st");
    EXPECT_EQ(ToXmlName(""), "_");
    EXPECT_EQ(ToXmlName("\xC3\x9C"
                        "ber\xFF"),
              "\xC3\x9C"
              "ber_");
    EXPECT_TRUE(IsValidXmlName(ToXmlName("a:b c<d>")));
}

// The attributes of many names at once are what each name's own lookup gives, whatever the
// order of the names: repeated, missing, a prefix of another and one only a namespace holds.
TEST(XmlNode, AttributesOfManyNamesAreEachNamesOwn)
{
    TempFolder temp;
    const std::string path = temp.File("a.xml");
    WriteAll(path, "<r xmlns:n='urn:x'><e a='1' ab='2' b='3' n:c='4' d='5 &amp; 6'/></r>");
    XmlDocument doc;
    ASSERT_TRUE(doc.Load(path));
    const XmlNode element = doc.DocumentElement().FirstChild();
    // Covers names in document order, reversed, repeated, absent and empty, and an empty list,
    // which must give an empty result.
    const std::vector<std::string> orders[] = {
        {"a", "ab", "b", "d"}, {"d", "b", "ab", "a"}, {"a", "a", "x", "c", "ab", ""}, {"ab", "a", "b", "b", "d"}, {}};
    for (const std::vector<std::string>& names : orders) {
        const std::vector<std::optional<std::string>> values = element.GetAttributes(names);
        ASSERT_EQ(values.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(values[i], element.GetAttribute(names[i])) << names[i];
    }
    // The c in the element belongs to a namespace as n:c, so the plain name finds nothing, and the
    // found value comes back decoded.
    EXPECT_EQ(element.GetAttributes(std::vector<std::string>{"d", "c"}),
              (std::vector<std::optional<std::string>>{"5 & 6", std::nullopt}));
    // The name is three characters long with a zero byte inside. Cut at that byte it would be "a",
    // which exists, so the lookup must respect the length.
    EXPECT_EQ(element.GetAttribute(std::string_view("a\0b", 3)), std::nullopt);
}
