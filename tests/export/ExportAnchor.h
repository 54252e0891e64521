// An Anchor over a fresh application layout and a small result to export: a folder with a
// virtual folder, a file whose name holds a quote, a TAB, an LF and non-ASCII letters, a document
// with a custom attribute named with ".", "(", "," and a quote, and a mail node (tree kind 2)
// with its attachment. The same result makes the golden files under tests/fixtures/export/.
#pragma once

#include "export/frame/ExportDocument.h"
#include "settings/ModelSettingsOf.h"
#include "model/attributes/CustomAttributeDefinition.h"
#include "model/objects/FileAttributesFactory.h"
#include "model/attributes/PropertyIds.h"
#include "settings/Anchor.h"
#include "support/ProgramLayout.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestEnvironment.h"
#include "support/AnchorKindSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <unistd.h>

// Gives export tests a ready Anchor, an attribute catalogue and, on request, a complete inspection
// result. SetUp lays out the temporary folders, creates the anchor over them and registers the
// custom attribute; BuildResult must come after it, because it fills that attribute and needs the
// catalogue for its nodes. BuildResult leaves its outcome in result and document, which derived
// fixtures share along with anchor and catalogue. A fixture that needs no tree can skip
// BuildResult and set the fields of document itself.
inline constexpr std::string_view CustomAttributeName = "Ver.1 (a,\"b\")";
// The literal is split because a hex escape takes in every hex digit that follows: joined up, \x9C
// would swallow the "be" of "ber". The bytes C3 9C form one letter in UTF-8.
inline constexpr std::string_view OddFileName = "say \"hi\"\tand\nmore \xC3\x9C"
                                                "ber.txt";

class ExportAnchorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folders come first, since the stream below creates a file but no missing
        // directories.
        testsupport::MakeProgramFolders(temp);
        anchor = testsupport::MakeTemporaryAnchor(temp, "Setup.isf", LogName());
        anchor->Inspection.CurrentFolder = "/data";
        anchor->Inspection.InspectionId = 7;
        std::ofstream(ExportFile("TimeStat.txt"))
            << std::string(36, ' ') << "ALL: Avg =     12.500  Cnt =      1  Min =     12.500  Max =     12.500\n";
        catalogue = CountedRef<AttributeTemplate>(new AttributeTemplate(DefaultTemplateName));
        // GetCount is evaluated before Add runs, so the definition receives the number of
        // attributes already in the catalogue.
        customId = catalogue->Add(CreateCustomAttributeDefinition(CustomAttributeName, VarType::Bstr,
                                                                  CustomTypeMode::Text, catalogue->GetCount()));
    }
    void TearDown() override
    {
        result.Reset();
        // The path is copied while the anchor still exists; the log is removed once the anchor is
        // gone.
        const std::string log = anchor->Folders.ExceptionLogPath;
        anchor.reset();
        std::filesystem::remove(log);
    }

    // The process id keeps test processes that run side by side from sharing one log.
    static std::string LogName() { return "ExportLog-" + std::to_string(::getpid()) + ".txt"; }
    std::string ExportFile(const std::string& name) const { return temp.File("Home/Export/" + name); }

    void Select(std::initializer_list<int32_t> ids)
    {
        catalogue->ClearSelected();
        for (int32_t id : ids)
            catalogue->AppendSelected(id);
    }

    // The node comes back as a released raw pointer, so the caller must link it into a tree or
    // hand it on. A size given for a folder is dropped, as only leaf and mail nodes store
    // FILE_SIZE.
    TreeNode* Node(int32_t nodeKind, int32_t attributeKind, const std::string& name, const std::string& location,
                   int64_t size = 0)
    {
        OwnedPtr<FATFile> attributes =
            CreateEmptyFileAttributes(attributeKind, catalogue.Get(), testsupport::AnchorKindSettings());
        attributes->SetAttribute(FILE_NAME, name.c_str(), false);
        attributes->SetAttribute(FILE_LOCATION, location.c_str(), false);
        if (nodeKind == NodeKind::Leaf || nodeKind == NodeKind::Mail)
            attributes->SetAttribute(FILE_SIZE, &size, false);
        return CreateTreeNode(nodeKind, std::move(attributes)).Release();
    }

    // The small result of the golden files, with its statistics, tree paths and index tags.
    void BuildResult(int32_t documentKind = InspectionKinds::FileSystem)
    {
        testsupport::FixedClock clock({2026, 12, 0, 15, 14, 5, 9, 0});
        TreeNode* root = Node(NodeKind::Folder, 4, "data", "/data");
        TreeNode* virtualFolder = Node(NodeKind::Folder, 3, "Virtual", "/data/Virtual");
        TreeNode* notes = Node(NodeKind::Leaf, 4, "notes.txt", "/data/Virtual/notes.txt", 12);
        TreeNode* odd = Node(NodeKind::Leaf, 4, std::string(OddFileName), "/data/odd.txt", 3);
        TreeNode* report = Node(NodeKind::Leaf, 5, "report.doc", "/data/report.doc", 20480);
        TreeNode* mail = Node(NodeKind::Mail, 4, "mail.eml", "/data/mail.eml", 700);
        TreeNode* attachment = Node(NodeKind::Leaf, 4, "part.pdf", "/data/mail.eml/part.pdf", 500);
        report->GetAttributes()->SetPropertyFromText(FILE_TYPE, "Microsoft Word Document");
        report->GetAttributes()->SetPropertyFromText(customId, "v\"2\", final");
        const uint8_t yes = 1;
        odd->GetAttributes()->SetAttribute(IS_READONLY, &yes, false);
        root->AddChild(virtualFolder);
        virtualFolder->AddChild(notes);
        root->AddChild(odd);
        root->AddChild(report);
        root->AddChild(mail);
        mail->AddChild(attachment);
        // Any kind other than Outlook gives a file system result. The settings come through the
        // global TheAnchor rather than the fixture's member, so it must be set by now.
        result = documentKind == InspectionKinds::Outlook
            ? NewOutlookInspectionResult(root, ResultOrigin::Inspection, ResultSettingsOf(*TheAnchor))
            : NewFileSystemInspectionResult(root, ResultOrigin::Inspection, ResultSettingsOf(*TheAnchor));
        {
            // The index tags print the names; keep them out of the test's output, also on a throw.
            struct QuietStdout {
                // Google Test permits one stdout capture at a time, so a test must not be
                // capturing when it calls BuildResult.
                QuietStdout() { testing::internal::CaptureStdout(); }
                ~QuietStdout() { testing::internal::GetCapturedStdout(); }
            } quiet;
            result->ComputeStatistics();
        }
        // The document holds plain pointers into catalogue and result, so it is usable only while
        // both live.
        document = ExportDocument{documentKind, catalogue.Get(), result.Get(), nullptr};
    }

    testsupport::ScopedTimeZone zone{"UTC"};
    // Members are destroyed in reverse order, so the folder outlasts the anchor declared below it.
    testsupport::TempFolder temp;
    testsupport::ScriptedUserInterface ui;
    std::unique_ptr<Anchor> anchor;
    CountedRef<AttributeTemplate> catalogue;
    int32_t customId = -1;
    OwnedPtr<InspectionResult> result;
    ExportDocument document;
};
