// The data export view through the registered library: each layout's stylesheet judged by
// xmllint, rendered by our renderer as xsltproc renders it and pinned by a golden file; the
// structure of the rendered pages by document and flags; the failures.
#include "DataViewSupport.h"

#include <filesystem>

using namespace viewtest;
using testsupport::RunTool;
using testsupport::ShellQuote;

namespace {

TEST_F(DataViewTest, EachLayoutPassesTheToolsAndRendersAsXsltproc)
{
    for (const std::string layout : {"1", "0"}) {
        const std::string xml = temp_.File("Data.xml");
        ASSERT_EQ(PrepareDataView(DataTree(), xml, {{u"pub_str_TableView", layout}}), 0);
        EXPECT_EQ(message_, "View is successfully prepared !");
        const std::string stylesheet = temp_.File("Data_FILES/QuiddexXSLT_Export.xsl");
        const auto lint = RunTool("xmllint --noout " + ShellQuote(stylesheet) + " 2>&1");
        EXPECT_EQ(lint.exitCode, 0) << lint.output;
        ExpectGolden(stylesheet, layout == "1" ? "data-view-table.xsl" : "data-view-records.xsl");
        const std::string page = Rendered(xml);
        const auto reference =
            RunTool("cd " + ShellQuote(temp_.Path()) + " && xsltproc --nonet Data_FILES/QuiddexXSLT_Export.xsl Data.xml");
        ASSERT_EQ(reference.exitCode, 0);
        EXPECT_EQ(WithoutDocumentCopy(xmltest::ReadAll(page)), reference.output);
    }
}

} // namespace
