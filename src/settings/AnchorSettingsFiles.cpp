// Settings files of the user's choice: the setup file's stored form under a name the user picks.
// A settings file is outside input: it is read through the same parser and tag rules as the
// setup file, and nothing is reset before it has been read.
#include "settings/Anchor.h"

#include "settings/Parser.h"
#include "settings/setup/SetupSchema.h"
#include "settings/SettingsDialogs.h"
#include "model/attributes/AttributeTable.h"
#include "model/exportfields/ExportMaster.h"
#include "shared/log/Exception.h"
#include "shared/boxes/MemoBox.h"
#include "platform/text/AsciiCase.h"

namespace {

SettingsDialogs* installedDialogs = nullptr;

constexpr std::string_view SettingsExtension = ".isf";

bool EndsWithSettingsExtension(std::string_view name)
{
    if (name.size() < SettingsExtension.size())
        return false;
    const std::string_view tail = name.substr(name.size() - SettingsExtension.size());
    return platform::text::EqualsIgnoreAsciiCase(tail, SettingsExtension);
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

// Puts the setup file's path back however the save ends.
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

bool Anchor::ExportSettings(WindowHandle owner)
{
    SettingsDialogs* dialogs = TheSettingsDialogs();
    const std::optional<std::string> chosen =
        Chosen(dialogs ? dialogs->ChooseSaveFile(Folders.WorkFolder, owner ? owner : PreviewWindow) : std::nullopt);
    if (!chosen)
        return false;
    std::string path = *chosen;
    if (!EndsWithSettingsExtension(path))
        path += SettingsExtension;
    try {
        SetupPathSwap swap(Folders.SetupFilePath, path);
        SaveSetupFile();
    } catch (const Exception&) {
        throw Exception("Failed to Export Inspection Settings", ExceptionSeverity::Fatal, "Anchor", 1910);
    }
    return true;
}

bool Anchor::ImportSettings(WindowHandle owner)
{
    SettingsDialogs* dialogs = TheSettingsDialogs();
    const WindowHandle shownOn = owner ? owner : PreviewWindow;
    const std::optional<std::string> chosen =
        Chosen(dialogs ? dialogs->ChooseLoadFile(Folders.WorkFolder, shownOn) : std::nullopt);
    if (!chosen)
        return false;
    // The file is read first: one that cannot be read changes no setting.
    Parser parser(*this);
    if (!parser.Load(*chosen)) {
        MemoBox("Error", "\r\n\tInvalid path or file name", shownOn);
        return false;
    }
    bool dispatched = false;
    try {
        ResetBeforeSettingsFile();
        // A rejected entry is skipped alone; the import is still told as not wholly done.
        dispatched = parser.Dispatch();
    } catch (const Exception&) {
        dispatched = false;
    }
    if (!dispatched)
        throw Exception("Failed to import inspection Settings. Application may lost some settings information",
                        ExceptionSeverity::Fatal, "Anchor", 1960);
    return true;
}

void Anchor::ResetFilters()
{
    Inspection.ClearExtensionFilter();
    PreFilter.FileNameFilters.Clear();
    PreFilter.FolderNameFilters.Clear();
    ResetSettings(*this, ResetGroup::Filters);
}

void Anchor::ResetBeforeSettingsFile()
{
    ResetFilters();
    ResetSettings(*this, ResetGroup::SettingsFile);
    ResetExportFlags(ExportMaster.get());
}
