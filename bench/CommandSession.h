// What every command bench starts from, as the running program has it when a user picks a
// command: an Anchor over the bench tree's application folder, the tree inspected once with MD5
// on and the General attributes chosen as the columns, the export library's classes and the office
// automation objects registered, the page stylesheets in place, and the dialogs answered: the
// export options with Export (the bench has put its choices in the Anchor) and Create Folder
// Structure's with OK. Each command runs under the scripted box interface the tests use, which
// answers every box with its first button and keeps what was shown, so a failure box ends the
// bench instead of passing for a fast run.
#pragma once

#include "CommandTree.h"
#include "TraceToNull.h"

#include "export/folderview/FolderStructurePrompts.h"
#include "export/frame/ExportCommandFrame.h"
#include "inspection/FolderInspection.h"
#include "merrowbind/database/ClsExportAppend.h"
#include "merrowbind/views/CompanionFolder.h"
#include "merrowbind/views/FolderViews.h"
#include "merrowbind/xml/ClsExportToXML.h"
#include "model/attributes/AttributeTable.h"
#include "model/attributes/InspectionKinds.h"
#include "model/results/InspectionResult.h"
#include "model/tree/TreeNode.h"
#include "platform/box/MessageBox.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassRegistry.h"
#include "platform/fs/Path.h"
#include "platform/office/excel/ExcelAutomation.h"
#include "platform/office/word/WordAutomation.h"
#include "platform/registry/RegistryFile.h"
#include "settings/Anchor.h"
#include "shared/boxes/UserInterface.h"
#include "shared/log/ExceptionLog.h"
#include "shared/log/TraceOutput.h"
#include "support/ScriptedUserInterface.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace commandbench {

// Nothing of the inspection reaches the terminal: the walk reports every folder.
class SilentUserInterface : public ConsoleUserInterface {
public:
    BoxAnswer ShowBox(std::string_view, std::string_view, WindowHandle, BoxButtons, BoxIcon) override
    {
        return BoxAnswer::Ok;
    }
    void ReportMessage(std::string_view, const char*, int) override {}
};

// The export options dialog answered with Export.
class ExportAnswer : public ExportOptionsAsker {
public:
    bool AskExportOptions(ExportKind, const ExportDocument&, ExportOptionsState&) override { return true; }
};

// Create Folder Structure's dialog answered with OK: the bench has set the document and the
// destination in the Anchor. The other dialogs are cancelled.
class FolderStructureAnswer : public FolderStructurePrompts {
public:
    std::optional<bool> ChooseFolderStructureKind(WindowHandle) override { return std::nullopt; }
    bool AskStaticFolderView() override { return false; }
    bool AskDynamicFolderView() override { return false; }
    bool AskCreateFolderStructure(WindowHandle) override { return true; }
};

inline std::unique_ptr<Anchor> MakeBenchAnchor(const CommandTree& tree)
{
    const std::string app = tree.app.string();
    auto anchor = std::make_unique<Anchor>(platform::fs::JoinPath(app, "Setup.isf"), "DefaultSetup.txt", app,
                                           platform::fs::JoinPath(app, "Home"), platform::fs::JoinPath(app, "Work"),
                                           "Export.txt", "Import.txt", "Quiddex Folder View.htm", "DebugReport.txt",
                                           "ExceptionLog.txt", "Quiddex.hlp");
    anchor->Inspection.InspectHomeFolder = false;
    anchor->Inspection.TraversalMode = 2;
    anchor->Inspection.ComputeMd5 = true;
    anchor->Inspection.ComputeCrc = false;
    anchor->Inspection.CurrentFolder = tree.tree.string();
    // The log of the files the walk could not read (the tree's .pdf files of plain text) stays in
    // the bench's folder, not beside the executable.
    anchor->Folders.ExceptionLogPath = platform::fs::JoinPath(app, "ExceptionLog.txt");
    SetExceptionLogPath(anchor->Folders.ExceptionLogPath);
    return anchor;
}

struct Session {
    const CommandTree& tree = TheTree();
    TraceToNull trace;
    SilentUserInterface silent;
    UserInterface* previous = SetUserInterface(&silent);
    std::unique_ptr<Anchor> anchor;
    platform::com::BuiltInClassRegistration excel = platform::excel::RegisterExcelApplicationClass();
    platform::com::BuiltInClassRegistration word = platform::office::word::RegisterWordApplicationClass();
    platform::com::BuiltInClassRegistration xml =
        platform::com::RegisterBuiltInClass(merrowbind::xml::ExportToXMLServerClass());
    platform::com::BuiltInClassRegistration database =
        platform::com::RegisterBuiltInClass(merrowbind::database::ExportAppendServerClass());
    ExportAnswer exportAnswer;
    FolderStructureAnswer structureAnswer;
    std::unique_ptr<InspectionResult> result;
    AttributeTemplate* catalogue = nullptr;

    Session()
    {
        platform::box::InstallHandler([](std::string_view, std::string_view, platform::box::Icon) {});
        // No registry file: the browser version is the default one, which the XML export takes.
        platform::registry::SetRegistryFilePath((tree.app / "Registry.txt").string());
        platform::com::CoInitialize(nullptr);
        merrowbind::views::InstallFolderViews();
        merrowbind::views::ReplacePageFilesFolder(std::string(QDX_HOME_SOURCE) + "/Export/");
        for (const char* file : {"ExportFieldMaster_XML.txt", "ExportMaster.txt"})
            std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/" + file,
                                       tree.app / "Home" / "Export" / file,
                                       std::filesystem::copy_options::overwrite_existing);
        SetExportOptionsAsker(&exportAnswer);
        SetFolderStructurePrompts(&structureAnswer);
        anchor = MakeBenchAnchor(tree);
        {
            FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        }
        result.reset(anchor->PendingResult.Release());
        if (!result) {
            std::fprintf(stderr, "The inspection of the bench tree left no result\n");
            std::abort();
        }
        catalogue = result->GetRoot()->GetAttributes()->GetTemplate();
        catalogue->ClearSelected();
        for (const AttributeTableRow& row : AttributeTable)
            if (row.Category == AttributeCategory::General)
                catalogue->AppendSelected(row.Id);
        anchor->InspectionKind = InspectionKinds::FileSystem;
        anchor->AccessExport.ViewAfterExport = false;
        anchor->XmlExport.ShowFilesInXml = true;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ExportDocument Document() const
    {
        return ExportDocument{InspectionKinds::FileSystem, catalogue, result.get(), nullptr};
    }
    std::string WorkFile(const std::string& name) const { return (tree.app / "Work" / name).string(); }
    int Nodes() const { return tree.Nodes(); }
};

// The process's session, made on first use. It is never destroyed: its Anchor would save the
// setup file while the exit tears down, after statics the save uses are gone. The tree's folder is
// still removed at exit.
inline Session& TheSession()
{
    static Session& session = *std::make_unique<Session>().release();
    return session;
}

// The nodes of a tree, its root included.
inline int CountNodes(const TreeNode* node)
{
    int nodes = 1;
    for (const TreeNode* child = node->GetFirstChild(); child; child = child->GetNext())
        nodes += CountNodes(child);
    return nodes;
}

// The nodes of the result an import left pending (0: none); the result goes, as the document
// window would take it.
inline int TakePendingNodes()
{
    HeldObject<InspectionResult>& pending = TheSession().anchor->PendingResult;
    const int nodes = pending && pending->GetRoot() ? CountNodes(pending->GetRoot()) : 0;
    pending.Reset();
    return nodes;
}

// Empty when no box of the run told of a failure, else that box's caption and text.
inline std::string FailureShown(const testsupport::ScriptedUserInterface& boxes)
{
    for (const testsupport::ShownText& shown : boxes.Shown()) {
        if (shown.kind != "box")
            continue;
        std::string lower = shown.caption + ": " + shown.text;
        for (char& c : lower)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower.find("fail") != std::string::npos || lower.find("error") != std::string::npos
            || lower.find("problem") != std::string::npos || shown.icon == BoxIcon::Error)
            return shown.caption + ": " + shown.text;
    }
    return {};
}

// QDX_BENCH_BOXES=1 prints every box a command showed, to see how a run ended.
inline void PrintBoxes(const testsupport::ScriptedUserInterface& boxes)
{
    if (const char* print = std::getenv("QDX_BENCH_BOXES"); !print || std::string(print) != "1")
        return;
    for (const testsupport::ShownText& shown : boxes.Shown())
        if (shown.kind == "box")
            std::fprintf(stderr, "box %s: %s\n", shown.caption.c_str(), shown.text.c_str());
}

// Runs the command under a fresh scripted box interface: empty when it returned `wanted` and no
// box told of a failure, else what went wrong.
template <typename Command>
std::string RunScripted(Command&& command, int wanted = 0)
{
    testsupport::ScriptedUserInterface boxes;
    const int status = command();
    PrintBoxes(boxes);
    if (std::string shown = FailureShown(boxes); !shown.empty())
        return shown;
    if (status != wanted)
        return "it ended with " + std::to_string(status);
    return {};
}

} // namespace commandbench
