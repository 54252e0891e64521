// Files whose names other programs choke on (quotes, "&", "<", a TAB, a byte that is no UTF-8, a
// name of 255 bytes, a path over 300 bytes) through every export, each judged by a reader of its
// format, and back through both imports: every link leads to its file, every name and location
// comes back as the file system's bytes.
#include "NamesRoundTripFixture.h"
#include "support/AnchorImportContext.h"
#include "export/frame/ExportCommandFrame.h"

#include "export/word/WordExporter.h"
#include "model/attributes/PropertyIds.h"
#include "operations/import/ImportExcel.h"
#include "operations/import/ImportXML.h"
#include "platform/office/word/WordAutomation.h"
#include "platform/xml/PageRenderer.h"

#include <fstream>
#include <map>

namespace stdfs = std::filesystem;

namespace {

std::string Hex(std::string_view bytes)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 0xF];
    }
    return hex;
}

std::string Repeated(std::string_view piece, size_t times)
{
    std::string text;
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

class HostileNamesRoundTrip : public NamesRoundTripTest {
protected:
    void SetUp() override
    {
        NamesRoundTripTest::SetUp();
        const std::string tree = temp.File("Tree");
        // The longest name Linux takes is 255 bytes; here 250 of them are two-byte letters.
        const std::string longName = Repeated("\xC3\xBC", 125) + "x.txt";
        const std::string deep = tree + "/" + std::string(120, 'd') + "/" + std::string(120, 'e');
        stdfs::create_directories(deep);
        for (const std::string& name :
             {std::string("say \"hi\".txt"), std::string("O'Neil.txt"), std::string("R&D <b>.txt"),
              std::string("tab\there.txt"), std::string("bad\xFF.txt"), longName})
            files.push_back(tree + "/" + name);
        files.push_back(deep + "/" + longName);
        for (const std::string& file : files)
            std::ofstream(file) << "x";
        ASSERT_GT(files.back().size(), 300u);
        Inspect(tree);
        // Absolute links everywhere: file URIs of the whole path.
        anchor->ExcelExport.ExcelHyperlink = anchor->XmlExport.XmlHyperlink = anchor->AccessExport.AccessHyperlink = 2;
        Select({FILE_NAME, FILE_LOCATION, FILE_SIZE});
        std::ofstream hex(temp.File("paths.hex"));
        for (const std::string& file : files)
            hex << Hex(file) << "\n";
    }

    // The judge's problems and count for one written file.
    std::string Judge(const std::string& kind, const std::string& path) const
    {
        return NamesRoundTripTest::Judge("hostile_names_judge.py", kind, path, temp.File("paths.hex"));
    }
    std::string AllFound() const { return "checked " + std::to_string(files.size()) + "\n"; }

    std::string ExportWord()
    {
        std::ofstream(temp.File("Home/Export/TimeStat.txt"))
            << std::string(36, ' ') << "ALL: Avg =     12.500  Cnt =      1  Min =     12.500  Max =     12.500\n";
        anchor->WordExport.WordFile = temp.File("Work/export.docx");
        anchor->XmlExport.LocationOption = 2;
        ExportDocument document{anchor->InspectionKind, SourceCatalogue(), source.get(), nullptr};
        WordExporter exporter(&document, TheExportSettings());
        testing::internal::CaptureStdout();
        EXPECT_EQ(exporter.Run(), 1);
        testing::internal::GetCapturedStdout();
        return *anchor->WordExport.WordFile;
    }

    // Every imported file node's name and location, by location.
    std::map<std::string, std::string> Imported(bool excel)
    {
        // The imports take the location from the fixed columns, never as a chosen attribute.
        Select({FILE_NAME, FILE_SIZE});
        CountedRef<AttributeTemplate> catalogue;
        testing::internal::CaptureStdout();
        const std::string path = excel ? ExportExcel() : ExportXml();
        const int status = excel ? RunExcelImport(path, catalogue, testsupport::ImportContextOf(*anchor))
                                 : RunXmlImport(path, catalogue, testsupport::ImportContextOf(*anchor));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0) << (Boxes().empty() ? "" : Boxes().back());
        std::map<std::string, std::string> names;
        if (!anchor->PendingResult)
            return names;
        Collect(*anchor->PendingResult->GetRoot(), names);
        anchor->PendingResult.Reset();
        return names;
    }
    static void Collect(const TreeNode& node, std::map<std::string, std::string>& names)
    {
        const FATFile* attributes = node.GetAttributes();
        if (attributes && node.GetKind() == NodeKind::Leaf)
            names[std::string(attributes->GetTextValue(FILE_LOCATION))] =
                std::string(attributes->GetTextValue(FILE_NAME));
        for (const TreeNode* child = node.GetFirstChild(); child; child = child->GetNext())
            Collect(*child, names);
    }

    std::vector<std::string> files;
    platform::com::BuiltInClassRegistration word = platform::office::word::RegisterWordApplicationClass();
};

} // namespace

TEST_F(HostileNamesRoundTrip, EveryExportLinksEveryFileAndBothImportsGiveItsBytesBack)
{
    EXPECT_EQ(Judge("xlsx", ExportExcel()), AllFound());
    EXPECT_EQ(Judge("docx", ExportWord()), AllFound());
    EXPECT_EQ(Judge("db", ExportAccess()), AllFound());
    const std::string xml = ExportXml();
    EXPECT_EQ(Judge("xml", xml), AllFound());
    const platform::xml::RenderOutcome page = platform::xml::RenderPage(xml);
    ASSERT_TRUE(page.rendered) << page.message;
    EXPECT_EQ(Judge("page", page.htmlPath), AllFound());

    // A cell or attribute shows a byte that is no UTF-8 as U+FFFD; its link brings the bytes back.
    std::map<std::string, std::string> expected;
    for (const std::string& file : files)
        expected[file] = stdfs::path(file).filename().string();
    // Absolute links, then links relative to the inspected folder.
    for (const int32_t links : {2, 1}) {
        anchor->ExcelExport.ExcelHyperlink = anchor->XmlExport.XmlHyperlink = links;
        for (const bool excel : {true, false})
            EXPECT_EQ(Imported(excel), expected) << (excel ? "workbook import" : "XML import") << ", links " << links;
    }
}
