// The dynamic branch of Publish > Folder Structure.
#include "export/folderview/DynamicFolderViewExporter.h"
#include "export/frame/ExportCommandFrame.h"
#include "export/frame/ExportTextFiles.h"
#include "export/folderview/FolderStructurePrompts.h"
#include "export/folderview/PublishFolderStructure.h"
#include "export/xml/XmlExportPuts.h"
#include "settings/ComInitialization.h"
#include "settings/VolumeLabelTag.h"
#include "shared/log/Exception.h"
#include "shared/base/FileUtilities.h"
#include "shared/automation/InitializeCom.h"
#include "shared/boxes/MemoBox.h"
#include "shared/boxes/MessageBoxes.h"

namespace {

constexpr std::string_view Caption = "Dynamic Folder View";

// COM stays initialised only for the run, whatever way it ends.
class ComForRun {
public:
    explicit ComForRun(bool verbose) { InitializeComOrThrow(verbose); }
    ~ComForRun() { UninitializeComForThread(); }
    ComForRun(const ComForRun&) = delete;
    ComForRun& operator=(const ComForRun&) = delete;
};

} // namespace

// The dynamic view puts the first twenty properties of the XML export, with the same values.
std::vector<XmlPut> DynamicFolderViewPuts(const ExportDocument& document, const ExportSettings& settings)
{
    std::vector<XmlPut> puts = XmlExportPuts(document, settings.XmlExport, settings.AccessExport, settings.Folders);
    puts.resize(DynamicFolderViewPutCount);
    return puts;
}

int PublishDynamicFolderView(const ExportDocument* document, const ExportSettings& settings)
{
    // An imported result, or one made from an import, or none at all, has no folders to show.
    if (document != nullptr && document->IsImport()) {
        MemoBox(Caption, "Dynamic Folder View is Currently not supported with Import. Please inspect before view.");
        return 1;
    }
    if (document == nullptr) {
        MemoBox(Caption, "No inspection result is found. Please inspect before view.");
        return 1;
    }
    // The dynamic view needs a browser of version 6 or later.
    if (!CheckBrowserVersion6(Caption, "Publish Dynamic Folder Structure", document->Window))
        return 1;
    const ComForRun com(settings.VerboseCom);
    // The user confirms the run.
    FolderStructurePrompts* prompts = TheFolderStructurePrompts();
    if (!prompts || !prompts->AskDynamicFolderView())
        return 1;
    // The view written with the volume label in front of the root, then opened.
    const VolumeLabelTagForRun tag(document->Root(), settings.Inspection.VolumeLabel);
    try {
        DynamicFolderViewExporter exporter(*document, settings);
        if (exporter.Run() == 0) {
            ShowMessageBox("Dynamic Folder Structure", "Dynamic Folder Structure Created Successfully",
                           document->Window);
            OpenWithShell(settings.XmlExport.XmlFile.value_or(""));
        }
    } catch (const Exception& exception) {
        ShowMessageBox("Dynamic Folder Structure", exception.Message(), document->Window);
    }
    return 0;
}

int PublishFolderStructure(const ExportDocument* document, const ExportSettings& settings)
{
    FolderStructurePrompts* prompts = TheFolderStructurePrompts();
    if (!prompts)
        return 1;
    const std::optional<bool> chosen = prompts->ChooseFolderStructureKind(document ? document->Window : nullptr);
    if (!chosen)
        return 1;
    return *chosen ? PublishStaticFolderView(document, settings) : PublishDynamicFolderView(document, settings);
}
