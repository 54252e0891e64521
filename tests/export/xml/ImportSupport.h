// The program's folders, a registered export library and "Excel.Application" for the import
// tests: a folder inspection of real fixture files, exported both ways and imported back.
#pragma once

#include "export/excel/ExcelExporter.h"
#include "export/frame/ExportCommandFrame.h"
#include "export/excel/ExcelOptionsAnswer.h"
#include "export/frame/ExportDocument.h"
#include "export/excel/RunExcelExport.h"
#include "export/xml/XmlExporter.h"
#include "inspection/FolderInspection.h"
#include "model/results/InspectionResult.h"
#include "model/tree/TreeNode.h"
#include "platform/com/Apartment.h"
#include "platform/office/excel/ExcelAutomation.h"
#include "platform/registry/RegistryFile.h"
#include "settings/Anchor.h"
#include "support/ProgramLayout.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

// Gives each test a temporary program home and the steps of a round trip: inspect a folder, then
// export the result as a workbook or as XML. SetUp prepares folders, anchor, registry file and
// COM, and TearDown undoes this with the results released first, while COM and the anchor still
// exist. Both exports read `source`, so Inspect, or a derived fixture's own inspection, has to run
// before them.
class ImportTest : public testing::Test {
protected:
    explicit ImportTest(const char* zone = "America/New_York") : zone_(zone) {}

    void SetUp() override
    {
        testsupport::MakeProgramFolders(temp);
        // The process id keeps the logs of test programs running side by side apart.
        anchor =
            testsupport::MakeTemporaryAnchor(temp, "Setup.isf", "ImportLog-" + std::to_string(::getpid()) + ".txt");
        // Comes after the folders are made, since copy_file creates none.
        std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/ExportFieldMaster_XML.txt",
                                   temp.File("Home/Export/ExportFieldMaster_XML.txt"));
        platform::registry::SetRegistryFilePath(temp.File("Registry.txt"));
        ASSERT_TRUE(platform::com::Succeeded(platform::com::CoInitialize(nullptr)));
    }
    void TearDown() override
    {
        anchor->PendingResult.Reset();
        source.reset();
        platform::com::CoUninitialize();
        platform::registry::SetRegistryFilePath("");
        // Copied out because the anchor that holds the path is destroyed before the file is
        // removed.
        const std::string log = anchor->Folders.ExceptionLogPath;
        anchor.reset();
        std::filesystem::remove(log);
    }

    // Writes the library's entry into this test's registry file, not a shared one. The tool's
    // output is discarded, so its exit status is the one sign of failure.
    void RegisterLibrary() const
    {
        const std::string command = std::string("'") + QDX_REGSVR + "' --registry '" + temp.File("Registry.txt") + "' '"
            + QDX_MERROWBIND + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // A folder inspection of `tree`, kept as the source of the exports.
    void Inspect(const std::string& tree)
    {
        anchor->Inspection.InspectHomeFolder = false;
        anchor->Inspection.CurrentFolder = tree;
        anchor->Inspection.TraversalMode = 2;
        testing::internal::CaptureStdout();
        {
            // The constructor does the whole inspection. The inner scope destroys the object
            // before the capture ends, so output from its destructor is caught too.
            FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        }
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(anchor->PendingResult);
        // Takes the result over from the anchor, whose empty slot then shows whether a later
        // import delivered one.
        source.reset(anchor->PendingResult.Release());
        anchor->InspectionKind = 1;
    }
    AttributeTemplate* SourceCatalogue() const { return source->GetRoot()->GetAttributes()->GetTemplate(); }

    std::string ExportExcel()
    {
        anchor->ExcelExport.ExcelFile = temp.File("Work/export.xlsx");
        anchor->AccessExport.AccessRight = 0;
        anchor->AccessExport.ViewAfterExport = false;
        ExcelOptionsAnswer dialog;
        const ExportDocument document{anchor->InspectionKind, SourceCatalogue(), source.get(), nullptr};
        ExcelExportOptionsState options;
        EXPECT_EQ(RunExcelExport(document, options, TheExportSettings(), nullptr), 0);
        return *anchor->ExcelExport.ExcelFile;
    }

    std::string ExportXml()
    {
        // Registered on each export, so a test need not do it; the entry stays in Registry.txt for
        // the import that follows.
        RegisterLibrary();
        anchor->XmlExport.XmlFile = temp.File("Work/export.xml");
        anchor->XmlExport.BrowserIsVersion6 = true;
        anchor->XmlExport.ShowFilesInXml = true;
        const ExportDocument document{anchor->InspectionKind, SourceCatalogue(), source.get(), nullptr};
        XmlExporter exporter(document, TheExportSettings());
        EXPECT_TRUE(exporter.Run(nullptr, "help"));
        return *anchor->XmlExport.XmlFile;
    }

    std::vector<std::string> Boxes() const { return ui.TextsOf("box"); }

    // Members are destroyed in reverse order: the time zone, set before the rest is built, is
    // restored last, and the anchor and source go before the temporary folder.
    testsupport::ScopedTimeZone zone_;
    testsupport::TempFolder temp;
    testsupport::ScriptedUserInterface ui;
    std::unique_ptr<Anchor> anchor;
    std::unique_ptr<InspectionResult> source;
    platform::com::BuiltInClassRegistration excel = platform::excel::RegisterExcelApplicationClass();
};
