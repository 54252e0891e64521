// The round trips of trees whose names readers get wrong: the import tests' program and library
// with the attributes a test chooses, the database export, and the judges of tests/export/scripts,
// which read a written file by a reader of its own format.
#pragma once

#include "ImportSupport.h"

#include "export/access/AccessExporter.h"
#include "support/RunTool.h"

#include <initializer_list>

class NamesRoundTripTest : public ImportTest {
protected:
    // The source's chosen attributes, in this order.
    void Select(std::initializer_list<int32_t> ids) const
    {
        AttributeTemplate& catalogue = *SourceCatalogue();
        catalogue.ClearSelected();
        for (const int32_t id : ids)
            catalogue.AppendSelected(id);
    }

    std::string ExportAccess()
    {
        RegisterLibrary();
        std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/ExportMaster.txt",
                                   temp.File("Home/Export/ExportMaster.txt"),
                                   std::filesystem::copy_options::skip_existing);
        anchor->AccessExport.AccessFile = temp.File("Work/export.db");
        anchor->AccessExport.AccessRight = 0;
        const ExportDocument document{anchor->InspectionKind, SourceCatalogue(), source.get(), nullptr};
        AccessExporter exporter(document, TheExportSettings());
        EXPECT_EQ(exporter.Run(nullptr, "help"), 0) << exporter.LibraryMessage();
        return *anchor->AccessExport.AccessFile;
    }

    // What the judge `script` prints of one written file of `kind`, given `context` (what it
    // needs to know of the tree); its exit status must be 0.
    static std::string Judge(const char* script, const std::string& kind, const std::string& path,
                             const std::string& context)
    {
        using testsupport::ShellQuote;
        const auto result = testsupport::RunTool(
            "/usr/bin/python3 " + ShellQuote(std::string(QDX_EXPORT_TEST_DIR) + "/scripts/" + script) + " " + kind + " "
            + ShellQuote(path) + " " + ShellQuote(context) + " 2>&1");
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result.output;
    }
};
