// Settings files of the user's choice: the setup file's stored form under a name the user picks.
// A settings file is outside input: it is read through the same parser and tag rules as the
// setup file, and nothing is reset before it has been read.
#include "settings/Anchor.h"

#include "settings/Parser.h"
#include "settings/SettingsDialogs.h"
#include "model/attributes/AttributeTable.h"
#include "model/exportfields/ExportMaster.h"
#include "shared/log/Exception.h"
#include "shared/boxes/MemoBox.h"

namespace {

SettingsDialogs* installedDialogs = nullptr;

constexpr std::string_view SettingsExtension = ".isf";

bool EndsWithSettingsExtension(std::string_view name)
{
    if (name.size() < SettingsExtension.size())
        return false;
    const std::string_view tail = name.substr(name.size() - SettingsExtension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? char(tail[i] - 'A' + 'a') : tail[i];
        if (c != SettingsExtension[i])
            return false;
    }
    return true;
}

std::optional<std::string> Chosen(std::optional<std::string> name)
{
    if (name && name->empty())
        return std::nullopt;
    return name;
}

// The export flag of every field as the master sets it at construction for a fresh run: chosen
// are the attribute fields whose selection state is "shown".
void ResetExportFlags(ExportMaster* master)
{
    if (!master)
        return;
    for (auto& field : master->Fields) {
        if (field->State == AttributeState::Shown && (field->Flags & ExportFieldFlag::IsAttribute) != 0)
            field->Flags |= ExportFieldFlag::Chosen;
        else
            field->Flags &= ~ExportFieldFlag::Chosen;
    }
}

// Puts SetupFilePath back however the save ends.
class SetupPathSwap {
public:
    SetupPathSwap(std::string& path, std::string replacement) : path_(path), earlier_(std::move(path))
    {
        path_ = std::move(replacement);
    }
    ~SetupPathSwap() { path_ = std::move(earlier_); }
    SetupPathSwap(const SetupPathSwap&) = delete;
    SetupPathSwap& operator=(const SetupPathSwap&) = delete;

private:
    std::string& path_;
    std::string earlier_;
};

} // namespace

SettingsDialogs* TheSettingsDialogs()
{
    return installedDialogs;
}

SettingsDialogs* SetSettingsDialogs(SettingsDialogs* dialogs)
{
    SettingsDialogs* previous = installedDialogs;
    installedDialogs = dialogs;
    return previous;
}

int32_t Anchor::ExportSettings(WindowHandle owner)
{
    SettingsDialogs* dialogs = TheSettingsDialogs();
    const std::optional<std::string> chosen =
        Chosen(dialogs ? dialogs->ChooseSaveFile(WorkFolder, owner ? owner : PreviewWindow) : std::nullopt);
    if (!chosen)
        return 0;
    std::string path = *chosen;
    if (!EndsWithSettingsExtension(path))
        path += SettingsExtension;
    try {
        SetupPathSwap swap(SetupFilePath, path);
        SaveSetupFile();
    } catch (const Exception&) {
        throw Exception("Failed to Export Inspection Settings", ExceptionSeverity::Fatal, "Anchor", 1910);
    }
    return 1;
}

int32_t Anchor::ImportSettings(WindowHandle owner)
{
    SettingsDialogs* dialogs = TheSettingsDialogs();
    const WindowHandle shownOn = owner ? owner : PreviewWindow;
    const std::optional<std::string> chosen =
        Chosen(dialogs ? dialogs->ChooseLoadFile(WorkFolder, shownOn) : std::nullopt);
    if (!chosen)
        return 0;
    // The file is read first: one that cannot be read changes no setting.
    Parser parser(*this);
    if (parser.Load(*chosen) == 0) {
        MemoBox("Error", "\r\n\tInvalid path or file name", shownOn);
        return 0;
    }
    bool dispatched = false;
    try {
        ResetFilters();
        TraversalMode = 1;
        ExecutionMode = 0;
        IncludeBlankFolders = false;
        FolderSizeIndicator = false;
        OutlookTraversalMode = 1;
        MailDownload = false;
        ResetExportFlags(ExportMaster.get());
        // A rejected entry is skipped alone; the import is still told as not wholly done.
        dispatched = parser.Dispatch() != 0;
    } catch (const Exception&) {
        dispatched = false;
    }
    if (!dispatched)
        throw Exception("Failed to import inspection Settings. Application may lost some settings information",
                        ExceptionSeverity::Fatal, "Anchor", 1960);
    return 1;
}

void Anchor::ResetFilters()
{
    ClearExtensionFilter();
    AllFilesChecked = true;
    FileNameFilters.Clear();
    FolderNameFilters.Clear();
    FileNameFilterMode = NameFilterNone;
    FolderNameFilterMode = NameFilterNone;
    CreationDateFilterOn = false;
    CreationDateFilterType = DateFilterNone;
    ModifyDateFilterOn = false;
    ModifyDateFilterType = DateFilterNone;
    MinSizeFilterOn = false;
    MaxSizeFilterOn = false;
}
