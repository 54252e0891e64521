// A small inspected result (folders, files, a mail with attachments), the Anchor's Word settings
// pointed into a temporary folder, and the tools that read the exported document.
#pragma once

#include <filesystem>
#include "export/frame/ExportCommandFrame.h"
#include "settings/ModelSettingsOf.h"
#include <fstream>
#include <string>

#include "export/frame/ExportDocument.h"
#include "export/word/WordExporter.h"
#include "inspection/InspectionAnchor.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/objects/FileAttributesFactory.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/TreeNode.h"
#include "platform/com/Apartment.h"
#include "platform/office/word/WordAutomation.h"
#include "platform/print/PageSetupConversion.h"
#include "shared/base/DateUtilities.h"
#include "support/RunTool.h"
#include "support/AnchorKindSettings.h"

// Builds a small tree of folders, files and a mail, wraps it in an inspection result, and runs the
// Word export on it with everything written below a temporary folder. SetUp prepares the settings
// and the catalogue, MakeResult fills `document`, and Export then runs on that document, so a test
// calls them in this order. `document` only borrows from `catalogue` and `result`. Report and
// PdfText read the exported file back through outside programs.
class WordExportTest : public InspectionAnchorTest {
protected:
    void SetUp() override
    {
        InspectionAnchorTest::SetUp();
        ASSERT_TRUE(platform::com::Succeeded(platform::com::CoInitialize(nullptr)));
        std::ofstream(ExportFile("TimeStat.txt"))
            << std::string(36, ' ') << "ALL: Avg =     12.500  Cnt =      1  Min =     12.500  Max =     12.500\n";
        catalogue = CountedRef<AttributeTemplate>(new AttributeTemplate(DefaultTemplateName));
        catalogue->ClearSelected();
        for (int32_t id : {FILE_NAME, FILE_TYPE, FILE_LOCATION, FILE_SIZE})
            catalogue->AppendSelected(id);
        anchor->WordExport.WordFile = temp.File("Work/out.docx");
        anchor->Inspection.InspectionId = 7;
    }
    void TearDown() override
    {
        // The tree goes first, while the catalogue its attributes were created with, the COM
        // apartment and the base fixture are still there.
        result.Reset();
        platform::com::CoUninitialize();
        InspectionAnchorTest::TearDown();
    }

    TreeNode* Node(int32_t kind, const std::string& name, const std::string& location, int64_t size = 0)
    {
        // The caller takes over the raw pointer returned below and must hand it to a parent node
        // or a result. Only leaves get a FILE_TYPE here; folders and mails are left without one.
        OwnedPtr<FATFile> attributes = CreateEmptyFileAttributes(4, catalogue.Get(), testsupport::AnchorKindSettings());
        attributes->SetAttribute(FILE_NAME, name.c_str(), false);
        attributes->SetAttribute(FILE_LOCATION, location.c_str(), false);
        attributes->SetAttribute(FILE_SIZE, &size, false);
        if (kind == NodeKind::Leaf)
            attributes->SetAttribute(FILE_TYPE, "Text Document", false);
        return CreateTreeNode(kind, std::move(attributes)).Release();
    }

    // /data with a.txt, Sub/ with b.txt, and a mail whose two attachments get blocks of their own;
    // `extraFiles` more files in /data make the data part run over several pages.
    void MakeResult(int32_t kind = 1, int extraFiles = 0)
    {
        TreeNode* root = Node(NodeKind::Folder, "data", "/data");
        TreeNode* sub = Node(NodeKind::Folder, "Sub", "/data/Sub");
        TreeNode* mail = Node(NodeKind::Mail, "mail.eml", "/data/mail.eml", 30);
        root->AddChild(Node(NodeKind::Leaf, "a.txt", "/data/a.txt", 100));
        root->AddChild(sub);
        // The tab sits inside both name and location, so the export also meets a control character
        // within a value.
        sub->AddChild(Node(NodeKind::Leaf, "b\tc.txt", "/data/Sub/b\tc.txt", 50));
        root->AddChild(mail);
        mail->AddChild(Node(NodeKind::Leaf, "one.pdf", "/data/mail.eml/one.pdf", 10));
        mail->AddChild(Node(NodeKind::Leaf, "two.doc", "/data/mail.eml/two.doc", 20));
        // With extraFiles = 400 this adds file0.txt to file399.txt behind the mail, with sizes 0
        // to 399.
        for (int i = 0; i < extraFiles; ++i) {
            const std::string name = "file" + std::to_string(i) + ".txt";
            root->AddChild(Node(NodeKind::Leaf, name, "/data/" + name, i));
        }
        // Kind 2 wraps the same tree as an Outlook result; any other kind gives a file system
        // result.
        result = kind == 2
            ? NewOutlookInspectionResult(root, ResultOrigin::Inspection, ResultSettingsOf(*TheAnchor))
            : NewFileSystemInspectionResult(root, ResultOrigin::Inspection, ResultSettingsOf(*TheAnchor));
        // GoogleTest allows one stdout capture at a time, so this one ends before Export begins
        // its own.
        testing::internal::CaptureStdout();
        result->ComputeStatistics();
        testing::internal::GetCapturedStdout();
        // Filled last because it takes the bare pointer of the new result; a second MakeResult
        // call replaces both together.
        document = {kind, catalogue.Get(), result.Get()};
    }

    int Export()
    {
        // Each call makes a new exporter, so nothing kept inside one carries over to the next
        // export.
        WordExporter exporter(&document, TheExportSettings());
        testing::internal::CaptureStdout();
        const int done = exporter.Run();
        invokeErrors = testing::internal::GetCapturedStdout();
        return done;
    }

    void SetLandscape()
    {
        // Orientation and paper size are set together so that they agree: the width, 11000,
        // exceeds the height, 8500.
        platform::print::WriteDeviceModeOrientation(anchor->Print.PageSetup.DeviceMode,
                                                    platform::print::DMORIENT_LANDSCAPE);
        anchor->Print.PageSetup.PaperWidth = 11000;
        anchor->Print.PageSetup.PaperHeight = 8500;
    }

    std::string Report(const std::string& path) const
    {
        const std::string script = std::string(QDX_FIXTURES_DIR) + "/../platform/office/word/docx_report.py";
        return testsupport::RunTool("/usr/bin/python3 " + testsupport::ShellQuote(script) + " "
                                    + testsupport::ShellQuote(path))
            .output;
    }

    // The text LibreOffice lays out, page by page (pages end in a form feed).
    std::string PdfText(const std::string& docx) const
    {
        const std::string folder = temp.File("pdf");
        // A profile of its own keeps the conversion apart from the user's LibreOffice settings and
        // from an instance already running.
        const std::string profile = "file://" + temp.File("lo-profile");
        testsupport::RunTool("soffice -env:UserInstallation=" + testsupport::ShellQuote(profile)
                             + " --headless --convert-to pdf --outdir " + testsupport::ShellQuote(folder) + " "
                             + testsupport::ShellQuote(docx) + " >/dev/null 2>&1");
        // LibreOffice names the PDF after the document's stem, so out.docx becomes pdf/out.pdf.
        const std::string pdf = folder + "/" + std::filesystem::path(docx).stem().string() + ".pdf";
        // Runs of blanks and tabs read as one blank: the layout's spacing is not what is judged.
        const std::string text =
            testsupport::RunTool("pdftotext -layout " + testsupport::ShellQuote(pdf) + " -").output;
        std::string out;
        for (char c : text) {
            const bool blank = c == ' ' || c == '\t';
            // A blank is dropped only after another blank: "a \t b" becomes "a b". Line breaks and
            // form feeds pass unchanged, so lines and pages can still be told apart.
            if (!blank || out.empty() || out.back() != ' ')
                out += blank ? ' ' : c;
        }
        return out;
    }

    // Registered while the fixture is constructed, before SetUp runs; a registration held by a
    // derived fixture comes after this one.
    platform::com::BuiltInClassRegistration word = platform::office::word::RegisterWordApplicationClass();
    CountedRef<AttributeTemplate> catalogue;
    OwnedPtr<InspectionResult> result;
    ExportDocument document;
    // What the latest Export call printed to stdout; each call overwrites it.
    std::string invokeErrors;
};
