// The label lines the Word export writes into the export data file, against golden files.
#include "WordExportSupport.h"
#include "export/frame/ExportCommandFrame.h"

namespace {

std::string Golden(const std::string& name)
{
    return testsupport::ReadFile(std::string(QDX_FIXTURES_DIR) + "/export/" + name);
}

} // namespace

class WordLabelLines : public WordExportTest {
protected:
    // The data file as the export leaves it; no Word is started, so the insert itself fails.
    std::string LabelLines(bool showFileType, int32_t location)
    {
        anchor->WordExport.ShowWordFileType = showFileType;
        anchor->XmlExport.LocationOption = location;
        WordExporter exporter(&document, TheExportSettings());
        testing::internal::CaptureStdout();
        EXPECT_FALSE(exporter.InsertDataFile());
        testing::internal::GetCapturedStdout();
        return testsupport::ReadFile(ExportFile("Export.txt"));
    }
};

TEST_F(WordLabelLines, OneBlockPerNodeButMailsWithAttachments)
{
    MakeResult();
    EXPECT_EQ(LabelLines(true, 2), Golden("word_label_lines_type_location.txt"));
    EXPECT_EQ(LabelLines(true, 1), Golden("word_label_lines_type_location.txt"));
    EXPECT_EQ(LabelLines(false, 0), Golden("word_label_lines_plain.txt"));
}
