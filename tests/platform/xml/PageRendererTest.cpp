// The page renderer: a styled document becomes "<name>.html" beside it; the stylesheet may read
// and write nothing outside the document's folder, and every refusal says why.
#include "platform/xml/PageRenderer.h"

#include "support/RunTool.h"
#include "support/StandaloneTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace platform::xml;

namespace {

// A file that can't be opened reads as an empty string, so a missing page shows up as a failed
// comparison.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the parent folders first, so tests can name files in subfolders that don't exist yet.
void WriteAll(const std::string& path, std::string_view text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The href goes in unescaped, so it must not hold a double quote or an ampersand. The default body
// has an escaped ampersand, to show that a value survives decoding and being written again.
std::string Styled(std::string_view href, std::string_view body = "<r n='x &amp; y'/>")
{
    return "<?xml-stylesheet type=\"text/xsl\" href=\"" + std::string(href) + "\"?>" + std::string(body);
}

constexpr std::string_view NameSheet =
    "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='1.0'><xsl:output method='html'/>"
    "<xsl:template match='/'><html><body><p><xsl:value-of select='/r/@n'/></p></body></html></xsl:template>"
    "</xsl:stylesheet>";

// The ending is replaced whatever its case, so Data.XML gives Data.html, while a name with another
// ending keeps it: a.b gives a.b.html. The braces in the folder name must come through the href
// unchanged.
TEST(PageRenderer, RendersBesideTheDocumentAndReplacesAnOldPage)
{
    testsupport::TempFolder temp;
    WriteAll(temp.File("a{1}_FILES/s.xsl"), NameSheet);
    WriteAll(temp.File("Data.XML"), Styled("a{1}_FILES/s.xsl"));
    WriteAll(temp.File("Data.html"), "old");
    EXPECT_EQ(StylesheetHref(temp.File("Data.XML")), "a{1}_FILES/s.xsl");
    const RenderOutcome page = RenderPage(temp.File("Data.XML"));
    ASSERT_TRUE(page.rendered) << page.message;
    EXPECT_EQ(page.htmlPath, temp.File("Data.html"));
    EXPECT_NE(ReadAll(page.htmlPath).find("<p>x &amp; y</p>"), std::string::npos) << ReadAll(page.htmlPath);
    EXPECT_EQ(RenderedPagePath("/f/a.b"), "/f/a.b.html");
    EXPECT_EQ(StylesheetHref(temp.File("missing.xml")), std::nullopt);
}

TEST(PageRenderer, CarriesAnInertCopyOfTheDocumentBeforeTheLastBodyEnd)
{
    testsupport::TempFolder temp;
    WriteAll(temp.File("s.xsl"), NameSheet);
    // Every length modulo three, a byte above 127 and text that would close a script.
    for (const std::string body : {"<r n='x'/>", "<r n='\xC3\xA9'/>", "<r n='&lt;/script&gt;x'/>"}) {
        const std::string document = Styled("s.xsl", body);
        WriteAll(temp.File("d.xml"), document);
        const RenderOutcome page = RenderPage(temp.File("d.xml"));
        ASSERT_TRUE(page.rendered) << page.message;
        const std::string html = ReadAll(page.htmlPath);
        const std::string open = "<script type=\"text/plain\" id=\"qdxDocument\">";
        const size_t at = html.find(open);
        ASSERT_NE(at, std::string::npos) << html;
        // Base64 has no "<", so the first closing tag after the opening one ends the copy, even
        // when the document itself contains the text of a closing script tag.
        const size_t end = html.find("</script>", at);
        // Nine characters of "</script>" and a newline make ten, so the copy stands directly
        // before the body end.
        EXPECT_EQ(html.find("</body>", end), end + 10) << html;
        const std::string encoded = html.substr(at + open.size(), end - at - open.size());
        // Decoded by an outside tool, so an error shared by the encoder and a decoder of our own
        // couldn't hide.
        const auto decoded = testsupport::RunTool("printf %s '" + encoded + "' | base64 -d");
        EXPECT_EQ(decoded.output, document);
    }
    // Of two body ends the last one counts. Without any, the copy goes at the end of the page, and
    // an empty document still gets its empty element.
    EXPECT_EQ(WithDocumentCopy("<p>a</p></BODY>x</body>", "ab"),
              "<p>a</p></BODY>x<script type=\"text/plain\" id=\"qdxDocument\">YWI=</script>\n</body>");
    EXPECT_EQ(WithDocumentCopy("<p/>", "abc"), "<p/><script type=\"text/plain\" id=\"qdxDocument\">YWJj</script>\n");
    EXPECT_EQ(WithDocumentCopy("", ""), "<script type=\"text/plain\" id=\"qdxDocument\"></script>\n");
    // Every byte value, at every length modulo three, is encoded as base64(1) encodes it.
    for (const int length : {256, 257, 258}) {
        std::string bytes;
        // 151 is odd, so the first 256 steps reach every byte value exactly once. The lengths 256,
        // 257 and 258 leave remainders 1, 2 and 0 when divided by three, which covers both kinds
        // of padding and none.
        for (int i = 0; i < length; ++i)
            bytes += static_cast<char>((i * 151 + length) % 256);
        WriteAll(temp.File("bytes"), bytes);
        // -w0 turns off the tool's line breaks, which the page's copy doesn't have.
        const auto reference = testsupport::RunTool("base64 -w0 " + testsupport::ShellQuote(temp.File("bytes")));
        EXPECT_EQ(WithDocumentCopy("", bytes),
                  "<script type=\"text/plain\" id=\"qdxDocument\">" + reference.output + "</script>\n");
    }

    // A large document comes in parts of whole base64 groups that decode together to its bytes.
    std::string large;
    for (int i = 0; i < 120'000; ++i)
        large += static_cast<char>('a' + i % 26);
    // 120,000 bytes become 160,000 base64 characters, which are expected to fill three parts.
    const std::string parted = WithDocumentCopy("</body>", large);
    const std::string part = "</script><script type=\"text/plain\" class=\"qdxDocumentPart\">";
    // Cuts off the first opening tag and all from the last closing tag on, leaving the encoded
    // text with only the separators between parts in it.
    std::string encoded = parted.substr(parted.find('>') + 1);
    encoded.erase(encoded.rfind("</script>"));
    // Starts at one because the first part has no separator before it.
    size_t parts = 1;
    // Each separator is erased where it was found, so the next position counts encoded characters
    // alone and must be a multiple of the part size. The search goes on from the same place, as
    // the text has moved up.
    for (size_t at = encoded.find(part); at != std::string::npos; at = encoded.find(part, at), ++parts) {
        EXPECT_EQ(at % DocumentPartChars, 0u);
        encoded.erase(at, part.size());
    }
    EXPECT_EQ(parts, 3u);
    WriteAll(temp.File("parts.b64"), encoded);
    EXPECT_EQ(testsupport::RunTool("base64 -d " + testsupport::ShellQuote(temp.File("parts.b64"))).output, large);
}

// The page is streamed to its file with the copy put in as it goes: byte for byte what xsltproc
// writes with WithDocumentCopy applied, wherever the body ends fall in the serialiser's pieces, in
// another output encoding, without a body, and with a document of several parts. The progress
// counts the document read and the page written, and ticks in every step.
TEST(PageRenderer, StreamedPageIsTheSerialisedPageWithItsCopy)
{
    testsupport::TempFolder temp;
    // Wraps an output element and a template body into a full stylesheet, so the cases below
    // differ only in those two.
    const auto sheet = [](std::string_view output, std::string_view body) {
        return "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='1.0'>" + std::string(output)
            + "<xsl:template match='/'>" + std::string(body) + "</xsl:template></xsl:stylesheet>";
    };
    const std::string rows = "<xsl:for-each select='/r/i'><tr><td><xsl:value-of select='@n'/></td></tr></xsl:for-each>";
    // Text output puts body ends where the test says, around the serialiser's 4,000-byte pieces.
    const std::string endsInText = "<xsl:for-each select='/r/i'>"
                                   "<xsl:value-of select='@n'/><xsl:if test='position() mod 97 = 0'>"
                                   "<xsl:text>&lt;/BoDy&gt;</xsl:text></xsl:if></xsl:for-each>"
                                   "<xsl:text>&lt;/body&gt;tail</xsl:text>";
    // The euro sign doesn't exist in ISO-8859-1, so the serialiser has to write it as a reference,
    // while the other letter becomes a single byte. The last sheet produces no text, which leaves
    // a page made of the copy alone.
    const std::vector<std::string> sheets = {
        sheet("<xsl:output method='html'/>", "<html><body><table>" + rows + "</table></body></html>"),
        sheet("<xsl:output method='html' encoding='ISO-8859-1'/>", "<html><body><p>&#233;&#8364;</p></body></html>"),
        sheet("<xsl:output method='text'/>", endsInText),
        sheet("<xsl:output method='xml'/>", "<page>" + rows + "</page>"),
        sheet("<xsl:output method='text'/>", ""),
    };
    std::string items;
    for (int i = 0; i < 9000; ++i)
        items += "<i n='" + std::to_string(i) + " &#233;'/>";
    const std::string document = Styled("s.xsl", "<r>" + items + "</r>");
    // Base64 grows the text by a third, so a document above twice the part size surely needs a
    // third part.
    ASSERT_GT(document.size(), 2 * DocumentPartChars); // three parts at least
    WriteAll(temp.File("d.xml"), document);
    for (const std::string& text : sheets) {
        WriteAll(temp.File("s.xsl"), text);
        // Fresh for each stylesheet, so counts from the page before can't satisfy the checks
        // below.
        RenderProgress progress;
        std::set<int> ticked;
        // A set, because the number of ticks in a step doesn't matter, only that each step had
        // one.
        progress.tick = [&ticked](const RenderProgress& now) { ticked.insert(now.step); };
        const RenderOutcome page = RenderPage(temp.File("d.xml"), &progress);
        ASSERT_TRUE(page.rendered) << page.message;
        EXPECT_TRUE(page.styled);
        // Run from inside the folder so that the reference is made from the same two files by
        // their relative names.
        const auto reference =
            testsupport::RunTool("cd " + testsupport::ShellQuote(temp.Path()) + " && xsltproc --nonet s.xsl d.xml");
        ASSERT_EQ(reference.exitCode, 0) << text;
        const std::string html = ReadAll(page.htmlPath);
        const std::string expected = WithDocumentCopy(reference.output, document);
        // Compared inside EXPECT_TRUE so that a failure prints the stylesheet and not two very
        // long pages.
        EXPECT_TRUE(html == expected) << text;
        EXPECT_EQ(progress.step, RenderProgress::Writing);
        EXPECT_EQ(progress.documentBytes, document.size());
        EXPECT_EQ(progress.read, document.size());
        // The written count includes the inserted copy, not just the serialiser's own output.
        EXPECT_EQ(progress.written, html.size());
        EXPECT_EQ(ticked, (std::set<int>{RenderProgress::Reading, RenderProgress::Styling, RenderProgress::Writing}));
    }
    // What is not a styled document says so, for the caller to open it as it is.
    WriteAll(temp.File("plain.xml"), "<r/>");
    // A document that can't be parsed counts as not styled even though its stylesheet line is
    // fine. A missing stylesheet is the other case: the document is styled, but no page is
    // rendered.
    WriteAll(temp.File("broken.xml"), Styled("s.xsl", "<r"));
    WriteAll(temp.File("absent.xml"), Styled("absent.xsl"));
    EXPECT_FALSE(RenderPage(temp.File("plain.xml")).styled);
    EXPECT_FALSE(RenderPage(temp.File("broken.xml")).styled);
    EXPECT_FALSE(RenderPage(temp.File("missing.xml")).styled);
    const RenderOutcome absent = RenderPage(temp.File("absent.xml"));
    EXPECT_TRUE(absent.styled);
    EXPECT_FALSE(absent.rendered);
}

TEST(PageRenderer, RefusesWhatReachesOutsideTheFolder)
{
    testsupport::TempFolder temp;
    const std::string folder = temp.File("doc/");
    // The files outside really exist and the stylesheet would work, so a refusal can't be put down
    // to a missing file.
    WriteAll(temp.File("outside.xsl"), NameSheet);
    WriteAll(temp.File("secret.xml"), "<s>secret</s>");
    WriteAll(folder + "in.xsl", NameSheet);
    // The link's name lies inside the folder and only its target is outside, so comparing the path
    // text wouldn't notice it.
    std::filesystem::create_symlink(temp.File("outside.xsl"), folder + "link.xsl");
    const std::string reads = "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='1.0'>"
                              "<xsl:template match='/'><p><xsl:value-of "
                              "select=\"document('../secret.xml')\"/></p></xsl:template></xsl:stylesheet>";
    // Here the stylesheet itself is inside the folder but asks for a second output file. Even a
    // target beside the document is refused, and no page is left behind.
    const std::string writes =
        "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:exsl='http://exslt.org/common' "
        "extension-element-prefixes='exsl' version='1.0'><xsl:template match='/'>"
        "<exsl:document href='written.html'><p/></exsl:document><p/></xsl:template></xsl:stylesheet>";
    const std::string imports = "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='1.0'>"
                                "<xsl:import href='../outside.xsl'/></xsl:stylesheet>";
    WriteAll(folder + "reads.xsl", reads);
    WriteAll(folder + "writes.xsl", writes);
    WriteAll(folder + "imports.xsl", imports);
    // Nine levels of ten references in an attribute, which the parser expands even without
    // entity substitution: read as large documents are, only the refused DOCTYPE stops it.
    const auto BillionLaughs = [] {
        std::string dtd = "<!DOCTYPE r [<!ENTITY l0 'lol'>";
        // Each level refers ten times to the one below, so l9 would expand to 10^9 copies of
        // "lol", three billion characters.
        for (int level = 1; level <= 9; ++level) {
            dtd += "<!ENTITY l" + std::to_string(level) + " '";
            for (int i = 0; i < 10; ++i)
                dtd += "&l" + std::to_string(level - 1) + ";";
            dtd += "'>";
        }
        return dtd + "]><r n='&l9;'/>";
    };
    // The last entries are plain failures and not attempts to reach out: a stylesheet of another
    // type, one that is absent, and a document cut off in its root element. They too must give a
    // message and no page.
    const std::vector<std::string> documents = {
        Styled("../outside.xsl"),
        Styled(temp.File("outside.xsl")),
        Styled("file:///" + temp.File("outside.xsl")),
        Styled("http://example.invalid/s.xsl"),
        Styled("link.xsl"),
        Styled("reads.xsl"),
        Styled("writes.xsl"),
        Styled("imports.xsl"),
        Styled("in.xsl", "<!DOCTYPE r [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><r n='&e;'/>"),
        Styled("in.xsl", BillionLaughs()),
        "<?xml-stylesheet type=\"text/css\" href=\"in.xsl\"?><r/>",
        Styled("absent.xsl"),
        Styled("in.xsl", "<r"),
    };
    for (const std::string& document : documents) {
        WriteAll(folder + "d.xml", document);
        // Removed before each run, so a page found afterwards can only come from this document.
        std::filesystem::remove(folder + "d.html");
        const RenderOutcome page = RenderPage(folder + "d.xml");
        EXPECT_FALSE(page.rendered) << document;
        EXPECT_FALSE(page.message.empty()) << document;
        EXPECT_FALSE(std::filesystem::exists(folder + "d.html")) << document;
        EXPECT_FALSE(std::filesystem::exists(folder + "written.html")) << document;
    }
}

} // namespace
