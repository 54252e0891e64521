#include "shared/base/FileUtilities.h"

#include "platform/fs/Entries.h"
#include "platform/fs/FileUse.h"
#include "platform/fs/FolderTree.h"
#include "platform/fs/Path.h"
#include "platform/registry/UserDirs.h"
#include "platform/shell/Opener.h"
#include "platform/shell/Shortcut.h"
#include "platform/text/AsciiCase.h"
#include "platform/xml/PageRenderer.h"
#include "shared/boxes/MessageBoxes.h"
#include "shared/boxes/PageRenderingProgress.h"

#include <cstdlib>

namespace {

// Paths that begin or end with '.' are refused by the folder tests.
bool IsRefusedFolderPath(std::string_view path)
{
    return path.empty() || path.front() == '.' || path.back() == '.';
}

// The shell's generic failure status.
constexpr int32_t ShellFailure = static_cast<int32_t>(0x80004005u);

// An .xml file (any case): browsers no longer run XSLT over file addresses, so the page of one that
// names a text/xsl stylesheet is rendered here.
bool IsXmlDocument(std::string_view path)
{
    return path.size() >= 4 && platform::text::EqualsIgnoreAsciiCase(path.substr(path.size() - 4), ".xml");
}

// The render of an XML document, beside the event loop; a styled document whose page can't be
// made is not rendered (after a box that says why).
platform::xml::RenderOutcome RenderedPageOf(std::string_view path)
{
    platform::xml::RenderOutcome page = RenderPageShowingProgress(path);
    if (page.styled && !page.rendered)
        ShowMessageBox("Open Page", "The page could not be made from " + std::string(path) + ":\n" + page.message);
    return page;
}

} // namespace

bool PathExists(std::string_view path)
{
    return platform::fs::EntryExists(platform::fs::WithoutTrailingSeparator(path));
}

bool FolderExists(std::string_view path)
{
    if (IsRefusedFolderPath(path))
        return false;
    return platform::fs::TargetExists(path);
}

bool IsVolumeRoot(std::string_view path)
{
    if (IsRefusedFolderPath(path))
        return false;
    return platform::fs::IsMountRoot(path);
}

bool CreateFolder(std::string_view path)
{
    if (path.empty())
        return false;
    return platform::fs::MakeFolder(platform::fs::WithoutTrailingSeparator(path)) == 0;
}

bool MoveFolder(std::string_view source, std::string_view target)
{
    return platform::fs::MoveEntry(platform::fs::WithoutTrailingSeparator(source), target) == 0;
}

int32_t DeleteFolderTree(std::string_view folder, int32_t mode)
{
    const auto treeMode = mode == DeleteBlankFoldersOnly ? platform::fs::TreeDeleteMode::BlankFoldersOnly
                                                         : platform::fs::TreeDeleteMode::Everything;
    return platform::fs::RemoveFolderTree(folder, treeMode);
}

bool CheckFolderAccess(std::string_view folder, int32_t mode)
{
    if (mode == FolderAccessNever || folder.empty())
        return false;
    // A volume root is tested by writing into it, as its own attributes say nothing.
    if (platform::fs::IsMountRoot(folder)) {
        if (mode == FolderAccessExists)
            return true;
        const bool writable = platform::fs::CanCreateFileIn(folder, WriteTestFileName);
        return mode == FolderAccessWritable ? writable : mode == FolderAccessNotWritable && !writable;
    }
    if (!platform::fs::IsFolder(folder))
        return false;
    switch (mode) {
    case FolderAccessExists: return true;
    case FolderAccessNotWritable: return platform::fs::IsOwnerReadOnly(folder);
    case FolderAccessWritable: return !platform::fs::IsOwnerReadOnly(folder);
    default: return false;
    }
}

bool IsFileInUse(std::string_view path)
{
    return !path.empty() && platform::fs::IsFileHeldElsewhere(path);
}

std::optional<std::string> GetParentFolder(std::string_view path)
{
    const auto last = path.rfind(platform::fs::PathSeparator);
    if (last == std::string_view::npos)
        return std::nullopt;
    return std::string(path.substr(0, last));
}

std::optional<std::string_view> GetFileExtension(std::string_view path)
{
    if (path.size() < 2)
        return std::nullopt;
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    return path.substr(dot + 1);
}

std::string& ReplaceInvalidFileNameChars(std::string& text, char replacement)
{
    constexpr std::string_view invalid = "\\/:*?\"<>|";
    for (char& c : text) {
        if (invalid.find(c) != std::string_view::npos)
            c = replacement;
    }
    return text;
}

std::optional<std::string> GetDesktopFolder()
{
    std::string desktop = platform::registry::DesktopFolder();
    if (desktop.empty())
        return std::nullopt;
    return desktop;
}

int32_t OpenWithShell(std::string_view path)
{
    // A failure reaches the opener's listener, which tells the user.
    if (path.empty())
        return 0;
    if (IsXmlDocument(path)) {
        const platform::xml::RenderOutcome page = RenderedPageOf(path);
        if (page.styled && !page.rendered)
            return ShellFailure;
        if (page.rendered) {
            platform::shell::OpenWithDefaultProgram(page.htmlPath);
            return 0;
        }
    }
    platform::shell::OpenWithDefaultProgram(path);
    return 0;
}

int32_t WriteRenderedPage(std::string_view path)
{
    if (!IsXmlDocument(path))
        return 0;
    const platform::xml::RenderOutcome page = RenderedPageOf(path);
    return page.styled && !page.rendered ? ShellFailure : 0;
}

int32_t CreateShortcut(std::string_view target, std::string_view shortcutFile, std::string_view)
{
    // A symbolic link carries no description; the link itself is the whole shortcut.
    const std::string link = platform::shell::ShortcutLinkPath(shortcutFile);
    if (platform::shell::CreateSymbolicLink(target, link) != 0) {
        ShowStorageError(static_cast<uint32_t>(ShellFailure));
        return ShellFailure;
    }
    return 0;
}
