// Documents read element by element: the values a DOM load gives, and its refusals.
#include "platform/xml/ElementStream.h"

#include "support/StandaloneTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace platform::xml;

namespace {

// Each element as "<depth>name a=value ..." in document order.
class Recorder : public ElementHandler {
public:
    // The depth is written before it is raised, so the root is 0 and its children 1. A missed or
    // doubled End would show as a wrong depth on the elements that follow.
    void Start(std::string_view name, std::span<const StreamAttribute> attributes) override
    {
        std::string line = std::to_string(depth_++) + std::string(name);
        for (const StreamAttribute& a : attributes)
            line += " " + std::string(a.name) + "=" + std::string(a.value);
        lines.push_back(line);
    }
    void End() override { --depth_; }
    std::vector<std::string> lines;

private:
    int depth_ = 0;
};

struct Streamed {
    bool read = false;
    ParseError error;
    std::vector<std::string> lines;
};

// StreamElements takes a path, so the text goes through a temporary file that is gone on return.
// Lines recorded before a failure are kept.
Streamed Stream(std::string_view text)
{
    testsupport::TempFolder temp;
    const std::string path = temp.File("doc.xml");
    std::ofstream(path, std::ios::binary) << text;
    Recorder recorder;
    Streamed out;
    out.read = StreamElements(path, recorder, out.error);
    out.lines = recorder.lines;
    return out;
}

} // namespace

TEST(ElementStream, GivesNamesAndValuesAsALoadDoes)
{
    // Character references come out as UTF-8, so &#xFF; is the two bytes C3 BF. Text, the comment
    // and the xmlns declaration leave no trace in the lines, while the prefix in x:File stays.
    const Streamed s = Stream("<r><Folder Name=\"a &amp; b &#38; &lt;c&gt; &quot;q&quot; &#xFF; &#10;\" FT=\"0\">"
                              "text<x:File xmlns:x=\"u\" Name=\"f\"/></Folder><!-- c --></r>");
    ASSERT_TRUE(s.read) << s.error.reason;
    EXPECT_EQ(s.lines,
              (std::vector<std::string>{"0r", "1Folder Name=a & b & <c> \"q\" \xC3\xBF \n FT=0", "2x:File Name=f"}));
}

// A document many of the parser's reads long: every element in order.
TEST(ElementStream, ReadsADocumentOfManyBlocksWhole)
{
    std::string text = "<r>";
    for (int i = 0; i < 30000; ++i)
        text += "<File Name=\"f" + std::to_string(i) + " &amp; more of the name\"/>";
    const Streamed s = Stream(text + "</r>");
    ASSERT_TRUE(s.read) << s.error.reason;
    // The root and its 30,000 children.
    ASSERT_EQ(s.lines.size(), 30001u);
    EXPECT_EQ(s.lines.back(), "1File Name=f29999 & more of the name");
    // The fault comes only at the very end, after every complete element has been handed over, and
    // must still make the read fail.
    EXPECT_FALSE(Stream(text + "<File>").read);
}

TEST(ElementStream, RefusesWhatALoadRefuses)
{
    // The three documents with a DOCTYPE share one code, whether or not an entity is used;
    // malformed, undeclared and empty input share the other.
    const struct {
        std::string text;
        int32_t code;
    } cases[] = {
        {"<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r a=\"&e;\"/>", -1072898035},
        {"<!DOCTYPE r [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><r>&b;</r>", -1072898035},
        {"<!DOCTYPE r SYSTEM \"http://example.com/r.dtd\"><r/>", -1072898035},
        {"<r><a></r>", -1072896760},
        {"<r a=\"&undeclared;\"/>", -1072896760},
        {"", -1072896760},
    };
    for (const auto& c : cases) {
        const Streamed s = Stream(c.text);
        EXPECT_FALSE(s.read) << c.text;
        EXPECT_EQ(s.error.errorCode, c.code) << c.text << ": " << s.error.reason;
    }
    Recorder recorder;
    ParseError error;
    EXPECT_FALSE(StreamElements("/no/such/file.xml", recorder, error));
}
