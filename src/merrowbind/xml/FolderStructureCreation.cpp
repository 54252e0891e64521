#include "merrowbind/xml/FolderStructureCreation.h"

#include "merrowbind/xml/ExportToXMLState.h"
#include "merrowbind/xml/FolderStructureReading.h"
#include "merrowbind/xml/ModuleConvention.h"
#include "merrowbind/xml/XmlValidation.h"

#include "platform/box/Heartbeat.h"
#include "platform/fso/FileTests.h"
#include "platform/fso/FolderHandle.h"
#include "platform/fso/FsoError.h"

#include <climits>
#include <optional>

namespace merrowbind::xml {

using platform::box::Icon;
using platform::fso::FolderHandle;

namespace {

int32_t RefuseCreation(std::string_view message)
{
    ExportToXMLState& s = State();
    s.ErrorLevel = 1;
    s.ErrorMessage = std::string(message);
    ShowBox(message, "", Icon::Critical);
    return 1;
}

const std::string& NameOf(const PlannedFolder& folder)
{
    if (!folder.name)
        throw RunTimeError(ErrObjectNotSet);
    return *folder.name;
}

// The first name in the document's trees that can't be one folder, if any.
std::optional<std::string> FirstInvalidName(const std::vector<PlannedFolder>& folders)
{
    for (const PlannedFolder& folder : folders)
        if (!IsValidFolderName(NameOf(folder)))
            return NameOf(folder);
    return std::nullopt;
}

// The first folder path below `base` that the system can't hold: a name of more than NAME_MAX
// bytes or a path of PATH_MAX bytes or more (PATH_MAX counts the closing NUL).
std::optional<std::string> FirstTooLongPath(const std::vector<PlannedFolder>& folders, const std::string& base)
{
    std::vector<std::string> paths{base}; // paths[d]: the parent of a folder at depth d
    for (const PlannedFolder& folder : folders) {
        const std::string cleaned = CleanFolderName(NameOf(folder));
        paths.resize(folder.depth + 1);
        std::string path = paths[folder.depth] + "/" + cleaned;
        if (cleaned.size() > NAME_MAX || path.size() >= PATH_MAX)
            return path;
        paths.push_back(std::move(path));
    }
    return std::nullopt;
}

FolderHandle OpenFolder(const FolderHandle& parent, const std::string& name)
{
    auto child = parent.OpenChild(name);
    if (!child)
        throw platform::fso::FsoError(platform::fso::PathNotFound, "Path not found");
    return std::move(*child);
}

// Makes one folder below its parent unless it is there, and opens it when sub-folders follow:
// one mkdirat for a new folder without sub-folders. An existing root folder is refused; below
// it an existing folder is walked into, by its own name when the cleaning would change it.
int32_t fnMakeDir(const FolderHandle& parent, const PlannedFolder& folder, bool opens,
                  std::optional<FolderHandle>& made)
{
    return RunProcedure("fnMakeDir", [&] {
        ExportToXMLState& s = State();
        const std::string& name = NameOf(folder);
        const std::string cleaned = CleanFolderName(name);
        if (folder.depth == 0 && parent.HasEntry(name)) {
            ShowBox("The output of creation of folder structure ('" + name + "') is already exist in the path '"
                        + s.InFolderName + "' !\r\nPlease delete the folder '" + name + "'",
                    "\"", Icon::Information);
            return 1;
        }
        if (name != cleaned && parent.HasEntry(name)) {
            made.emplace(OpenFolder(parent, name));
            return 0;
        }
        const FolderHandle::Made result = parent.MakeChildIfMissing(cleaned);
        if (result == FolderHandle::Made::Failed)
            throw platform::fso::FsoError(platform::fso::PathFileAccessError, "Path/File access error");
        if (result == FolderHandle::Made::New)
            s.FolderCreated = 1;
        if (opens)
            made.emplace(OpenFolder(parent, cleaned));
        return 0;
    });
}

// The folders in tree order, each made through its parent's open handle, so no path is resolved
// again; a folder is opened only when sub-folders follow it.
int32_t fnCreateNestedFolderStructure(const FolderHandle& target, const std::vector<PlannedFolder>& folders)
{
    return RunProcedure("fnCreateNestedFolderStructure", [&] {
        std::vector<std::optional<FolderHandle>> opened; // opened[d]: the open folder at depth d
        for (size_t i = 0; i < folders.size(); ++i) {
            platform::box::Beat();
            const PlannedFolder& folder = folders[i];
            const FolderHandle& parent = folder.depth == 0 ? target : *opened.at(folder.depth - 1);
            const bool opens = i + 1 < folders.size() && folders[i + 1].depth > folder.depth;
            std::optional<FolderHandle> made;
            if (const int32_t status = fnMakeDir(parent, folder, opens, made); status != 0)
                return status;
            if (opens) {
                opened.resize(folder.depth + 1);
                opened[folder.depth] = std::move(made);
            }
        }
        return 0;
    });
}

int32_t CreateTrees(ExportToXMLState& s, const std::vector<PlannedFolder>& folders)
{
    if (const auto invalid = FirstInvalidName(folders))
        return RefuseCreation("The folder name '" + *invalid + "' is not valid for Folder Structure Creation !");
    if (s.InFolderName.empty() || s.InFolderName.front() != '/') {
        const std::string drive = s.InFolderName.substr(0, s.InFolderName.find('/'));
        ShowBox(drive + "Dirve not exits !", DefaultTitle, Icon::Critical);
        return 1;
    }
    auto target = FolderHandle::Open(s.InFolderName);
    if (!target)
        throw platform::fso::FsoError(platform::fso::PathNotFound, "Path not found");
    std::string targetPath = s.InFolderName;
    while (targetPath.size() > 1 && targetPath.back() == '/')
        targetPath.pop_back();
    if (const auto tooLong = FirstTooLongPath(folders, targetPath == "/" ? std::string() : targetPath))
        return RefuseCreation("The path '" + *tooLong + "' is longer than the system allows (a folder name of at most "
                              + std::to_string(NAME_MAX) + " bytes, a path of at most " + std::to_string(PATH_MAX - 1)
                              + ") !");
    return fnCreateNestedFolderStructure(*target, folders);
}

} // namespace

std::string CleanFolderName(std::string_view name)
{
    std::string out;
    for (const char c : name)
        if (std::string_view("/\\:*?<>|\"").find(c) == std::string_view::npos)
            out += c;
    return out;
}

bool IsValidFolderName(std::string_view name)
{
    for (const char c : name)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    const std::string cleaned = CleanFolderName(name);
    return FolderHandle::IsSingleComponent(name) && FolderHandle::IsSingleComponent(cleaned);
}

int32_t fnCreateFolderStructure()
{
    return RunProcedure("fnCreateFolderStructure", [] {
        ExportToXMLState& s = State();
        s.FolderCreated = 0;
        const std::string& file = s.XMLDataFileName;
        if (file.size() < 4 || ToUpperAscii(file.substr(file.size() - 4)) != ".XML")
            return RefuseCreation("This is not a XML Data file !");
        if (!FileExists(file))
            return RefuseCreation("The XML Data file does not exist !");
        // Only the folders are read, as the parser meets them; the files are passed over.
        s.XmlDocument.reset();
        const FolderPlan plan = ReadFolderPlan(file);
        if (const int32_t status = fnValidXMLForFolderCreation(plan.facts); status != 0)
            return status;
        if (!platform::fso::FolderExists(s.InFolderName))
            return RefuseCreation("The folder " + s.InFolderName + " is not exits !");
        const int32_t status = CreateTrees(s, plan.folders);
        if (status != 0)
            return status;
        s.ErrorMessage = s.FolderCreated == 1 ? "Folder Structure is successfully created !"
                                              : "Folder Structure is already Exists !";
        return 0;
    });
}

} // namespace merrowbind::xml
