// The least Anchor the setup tags need: the records with their defaults, the export-field
// master and the known extensions, the folders in a temporary folder of the process's own (a tag
// may create its Debug folder there). It reads and writes no setup file, logs nothing, and starts
// no mutex. Only the setup file's fuzzer builds it, in place of the program's Anchor.
#include "settings/Anchor.h"

#include "settings/KnownExtensions.h"
#include "model/exportfields/ExportMaster.h"
#include "platform/sync/NamedMutex.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

Anchor* TheAnchor = nullptr;

namespace {

std::string MakeScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qdx-setup-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern + "/";
}

void RemoveScratchFolder();

const std::string& ScratchFolder()
{
    static const std::string folder = MakeScratchFolder();
    // Registered once the folder's name is made, so that it runs before the name goes.
    static const bool removedAtExit = std::atexit(&RemoveScratchFolder) == 0;
    (void)removedAtExit;
    return folder;
}

void RemoveScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder(), ignored);
}

} // namespace

Anchor::Anchor(std::optional<std::string_view>, std::optional<std::string_view>, std::optional<std::string_view>,
               std::optional<std::string_view>, std::optional<std::string_view>, std::optional<std::string_view>,
               std::optional<std::string_view>, std::optional<std::string_view>, std::optional<std::string_view>,
               std::optional<std::string_view>, std::optional<std::string_view>)
{
    TheAnchor = this;
    // The program's own file names; the folders as the folder rule leaves them.
    Folders.ApplicationFolder = Folders.HomeFolder = Folders.WorkFolder = ScratchFolder();
    Folders.RootFolder = ScratchFolder().substr(0, ScratchFolder().size() - 1);
    Folders.ImportFileName = "Import.txt";
    Folders.DebugFileName = "DebugReport.txt";
    SetExportFileName("Export.txt");
    SetHelpFileName("Quiddex.html");
    ExportMaster = std::make_unique<::ExportMaster>();
    ::FillKnownExtensions(Inspection.KnownExtensions, {});
}

Anchor::~Anchor()
{
    TheAnchor = nullptr;
}
