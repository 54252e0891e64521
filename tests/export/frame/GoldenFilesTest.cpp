// The export text files of one small result, compared byte for byte with the golden files that
// the library's readers load as well. QDX_UPDATE_GOLDEN=1 rewrites them from the current writers.
#include "export/access/AccessExporter.h"
#include "export/frame/ExportCommandFrame.h"
#include "export/folderview/DynamicFolderViewExporter.h"
#include "export/frame/ExportTextFiles.h"
#include "export/xml/XmlExporter.h"
#include "export/ExportAnchor.h"
#include "export/ExportRowWalk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an empty
// string, so a missing golden file shows up as a difference from the written text.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// In update mode the golden file is written first and then read back for the same comparison. The
// variable only has to exist; its value is not looked at. The temporary stream is closed before
// the read.
void ExpectGolden(const std::string& writtenPath, const std::string& goldenName)
{
    const std::string written = ReadWhole(writtenPath);
    const std::string golden = std::string(QDX_FIXTURES_DIR) + "/export/" + goldenName;
    if (std::getenv("QDX_UPDATE_GOLDEN"))
        std::ofstream(golden, std::ios::binary) << written;
    EXPECT_EQ(written, ReadWhole(golden)) << goldenName;
}

class GoldenFiles : public ExportAnchorTest {
protected:
    void SetUp() override
    {
        ExportAnchorTest::SetUp();
        BuildResult();
        // The selection sets the columns of the field lists and rows, so changing it changes the
        // golden files.
        Select({FILE_NAME, FILE_TYPE, FILE_SIZE, customId, IS_READONLY});
    }

    template <class Exporter>
    void WriteData(Exporter& exporter, bool skipMailNodes)
    {
        // WriteExportDataFile supplies the stream, and the walk calls WriteRow for the nodes it
        // visits from the root.
        WriteExportDataFile(anchor->Folders, [&](std::FILE* stream) {
            ExportRowWalk(
                document.Root(), [&](FATFile& attributes) { exporter.WriteRow(attributes, stream); }, skipMailNodes)
                .Run();
        });
    }
};

} // namespace

TEST_F(GoldenFiles, AccessRowsAndCommaFieldList)
{
    AccessExporter exporter(document, TheExportSettings());
    WriteExportParametersFile(TheExportSettings(), document, CommaSeparator);
    exporter.WriteFieldList();
    // The Access rows are written with mail nodes skipped; the XML and dynamic view rows pass
    // false.
    WriteData(exporter, true);
    ExpectGolden(ExportFile("ExportParameters.txt"), "ExportParameters-comma.txt");
    ExpectGolden(ExportFile("ExportFieldList.txt"), "ExportFieldList-comma.txt");
    ExpectGolden(ExportFile("Export.txt"), "Export-access.txt");
}

TEST_F(GoldenFiles, XmlAndDynamicViewRowsWithShowFilesOnAndOff)
{
    WriteExportParametersFile(TheExportSettings(), document, TabSeparator);
    ExpectGolden(ExportFile("ExportParameters.txt"), "ExportParameters-tab.txt");
    // Both exporters write the same two file names, so each file must be compared before the next
    // write replaces it. The field list golden is shared by both, while the rows have one golden
    // each.
    for (const bool showFiles : {true, false}) {
        // Set before either exporter is built, so both see this round's value.
        anchor->XmlExport.ShowFilesInXml = showFiles;
        const std::string suffix = showFiles ? "-files-on.txt" : "-files-off.txt";
        XmlExporter xml(document, TheExportSettings());
        xml.WriteFieldList();
        ExpectGolden(ExportFile("ExportFieldList.txt"), "ExportFieldList-tab" + suffix);
        WriteData(xml, false);
        ExpectGolden(ExportFile("Export.txt"), "Export-xml" + suffix);
        DynamicFolderViewExporter view(document, TheExportSettings());
        view.WriteFieldList();
        ExpectGolden(ExportFile("ExportFieldList.txt"), "ExportFieldList-tab" + suffix);
        WriteData(view, false);
        ExpectGolden(ExportFile("Export.txt"), "Export-dynamic-view" + suffix);
    }
}
