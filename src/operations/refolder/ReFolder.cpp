#include "operations/refolder/ReFolder.h"

#include "inspection/DownloadNames.h"
#include "model/kinds/FATFile.h"
#include "model/attributes/PropertyIds.h"
#include "operations/refolder/ReFolderNames.h"
#include "platform/fs/FileFingerprint.h"
#include "platform/fs/FullDisk.h"
#include "platform/fs/NameRules.h"
#include "platform/fs/NoReplaceTransfer.h"
#include "platform/registry/UserDirs.h"
#include "platform/shell/Shortcut.h"
#include "shared/log/Exception.h"
#include "shared/log/ExceptionLog.h"
#include "shared/base/FileUtilities.h"
#include "shared/boxes/InfoBox.h"
#include "shared/boxes/MemoBox.h"
#include "shared/boxes/MessageBoxes.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::string_view Caption = "Re-Folder";
constexpr int MaxNumberedNames = 100000;

template <typename... Args>
std::string Format(const char* pattern, const Args&... args)
{
    const int size = std::snprintf(nullptr, 0, pattern, args...);
    std::string text(static_cast<std::size_t>(std::max(size, 0)) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, args...);
    text.resize(static_cast<std::size_t>(std::max(size, 0)));
    return text;
}

void Report(WindowHandle mainWindow, const std::string& text)
{
    MemoBox box(Caption, text, mainWindow);
    LogError(text);
}

std::string Join(const std::string& folder, std::string_view name)
{
    return folder + "/" + std::string(name);
}

std::string_view ModeName(int32_t mode)
{
    return mode == ReFolderMode::Move ? "Move" : (mode == ReFolderMode::Copy ? "Copy" : "Link");
}

bool IsRealFolder(const std::string& path)
{
    struct stat facts {};
    return ::lstat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

// The Desktop folder for the shortcut: the one that exists, or the one the user's dirs file names,
// made now as a desktop session would make it; none when neither.
std::optional<std::string> DesktopFolderToUse()
{
    const platform::registry::DesktopLocation desktop = platform::registry::FindDesktopFolder();
    if (IsRealFolder(desktop.path))
        return desktop.path;
    if (!desktop.named)
        return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(desktop.path, error);
    if (IsRealFolder(desktop.path))
        return desktop.path;
    return std::nullopt;
}

bool Exists(const std::string& path)
{
    struct stat facts {};
    return ::lstat(path.c_str(), &facts) == 0;
}

struct FreeResolved {
    void operator()(char* resolved) const { std::free(resolved); }
};

// The path with its links, dots and repeated slashes resolved; none when it cannot be.
std::optional<std::string> RealPath(const std::string& path)
{
    const std::unique_ptr<char, FreeResolved> resolved(::realpath(path.c_str(), nullptr));
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

// The folder the path lies in, resolved, so that links in the path cannot hide an overlap.
std::string ResolvedFolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    return RealPath(folder).value_or(folder);
}

// A source is used only when it is still the file that was inspected: a plain absolute path that
// names a regular file or a link, not replaced by another file since.
bool IsUsableSource(const FATFile& attributes, const std::string& source)
{
    if (!IsPlainAbsolutePath(source))
        return false;
    struct stat facts {};
    if (::lstat(source.c_str(), &facts) != 0 || !(S_ISREG(facts.st_mode) || S_ISLNK(facts.st_mode)))
        return false;
    const std::optional<FileIdentity> taken = attributes.GetFileIdentity();
    if (!taken)
        return true;
    platform::fs::FileFingerprint now;
    if (platform::fs::ReadFingerprint(source, now) != platform::fs::FileIoStatus::Ok)
        return false;
    return now.Device == taken->device && now.Inode == taken->inode;
}

} // namespace

class ReFolder::Progress {
public:
    Progress() : box_(std::in_place, "Re-Folder in Progress", "") { box_->HideStopButton(); }
    void Show(std::string_view first, std::string_view second) { box_->Update(first, second); }
    void SecondLine(std::string_view text) { box_->Update(std::nullopt, text); }
    void Refresh() { box_->Update(std::nullopt, std::nullopt); }
    // The box goes before the run's last box, which must not open beneath it.
    void Close() { box_.reset(); }

private:
    std::optional<InfoBox> box_;
};

// One folder made on disk: its path and the names this run gave in it.
struct ReFolder::FolderFrame {
    std::string path;
    std::set<std::string> given;
    std::set<std::pair<dev_t, ino_t>> placed; // what the run put there, by identity
};

ReFolder::ReFolder(TreeNode* root, std::string_view target, const ReFolderChoices& choices, WindowHandle owner,
                   ReFolderRunSettings settings)
    : root_(root), target_(target), choices_(choices), owner_(owner), settings_(std::move(settings))
{
    if (root_ == nullptr) {
        ShowMessageBox(Caption, "Re-Folder has experienced some problem. ", nullptr);
        return;
    }
    if (target_.empty())
        throw Exception("No ReFolder Path found. No ReFolder will be done.", ExceptionSeverity::Warn, "ReFolder",
                        __LINE__);
    if (target_.size() >= PATH_MAX)
        throw Exception("ReFolder Path Too Long. No ReFolder will be done.", ExceptionSeverity::Warn, "ReFolder",
                        __LINE__);
    while (target_.size() > 1 && target_.back() == '/')
        target_.pop_back();
    if (std::optional<std::string> resolved = RealPath(target_))
        target_ = std::move(*resolved);

    Progress progress;
    progress.Show(Format("Preparing to Re-Folder Items from: %.*s", static_cast<int>(root_->GetName().size()),
                         root_->GetName().data()),
                  "");
    // The root's name is replaced for the run only and put back on every path out, as it was: the
    // blanks at its ends belong to it.
    const std::string savedName(root_->GetName());
    const bool renamed = settings_.RootName && !settings_.RootName->empty();
    struct NameRestore {
        TreeNode* node;
        const std::string& name;
        bool active;
        ~NameRestore()
        {
            if (active && node->GetAttributes())
                node->GetAttributes()->SetAttribute(FILE_NAME, name.c_str(), true);
        }
    } restore{root_, savedName, renamed};
    if (renamed)
        root_->SetPropertyFromText(FILE_NAME, *settings_.RootName);
    windowsNames_ = platform::fs::RefusesWindowsNameCharacters(target_);
    rootName_ = ReFolderName(root_->GetName(), windowsNames_);
    if (RootHoldsASource()) {
        ShowMessageBox(Caption,
                       Format("The Root Folder:\n\n\t\t%s\n\nis or holds a file or folder of this result.\n\n"
                              "No Re-Folder will be done.",
                              Join(target_, rootName_).c_str()),
                       owner_);
        return;
    }
    Run(progress);
}

bool ReFolder::RootHoldsASource() const
{
    const std::string newRoot = Join(target_ == "/" ? std::string() : target_, rootName_);
    std::vector<const TreeNode*> stack{root_};
    while (!stack.empty()) {
        const TreeNode* node = stack.back();
        stack.pop_back();
        const FATFile* attributes = node->GetAttributes();
        const std::string location = attributes != nullptr ? std::string(attributes->GetTextValue(FILE_LOCATION)) : "";
        if (!location.empty() && location.front() == '/') {
            const std::size_t slash = location.rfind('/');
            const std::string resolved = ResolvedFolderOf(location) + location.substr(slash);
            if (IsAtOrBelow(location, newRoot) || IsAtOrBelow(resolved, newRoot))
                return true;
        }
        for (const TreeNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext())
            stack.push_back(child);
    }
    return false;
}

void ReFolder::Run(Progress& progress)
{
    ProcessFolder(*root_, target_ == "/" ? std::string() : target_, progress);
    if (continue_ && choices_.Mode == ReFolderMode::Move && choices_.CleanBlankFolders)
        CleanBlankFolders();
    success_ = continue_;
    if (success_ && choices_.DesktopShortcut)
        CreateDesktopShortcut();
    if (!success_)
        return;
    progress.Close();
    ShowMessageBox(Caption, CompletionText(), owner_);
    if (choices_.ViewAfter)
        OpenWithShell(Join(target_ == "/" ? std::string() : target_, rootName_));
}

// The success text, with how many files took a new name because theirs was taken, and where the
// list of them is: a move that renamed files must not look like one that kept every name.
std::string ReFolder::CompletionText() const
{
    std::string text = Format("Re-Folder to \r\n\r\n\"%s\"\r\n\r\nhas been successfully completed.", target_.c_str());
    if (renamed_ == 0)
        return text;
    const std::string& log = settings_.ExceptionLogPath;
    text += Format(renamed_ == 1 ? "\r\n\r\n%zu file was given a new name, since its name was already taken."
                                 : "\r\n\r\n%zu files were given a new name, since their names were already taken.",
                   renamed_);
    if (!log.empty())
        text += Format("\r\nThe old and new names are listed in the exception log:\r\n%s", log.c_str());
    return text;
}

void ReFolder::StopRun(std::string_view text, Progress& progress)
{
    continue_ = false;
    progress.SecondLine(text);
    CurrentReFolderPrompts().Pause();
    progress.Refresh();
}

void ReFolder::ProcessFolder(TreeNode& folder, const std::string& parentPath, Progress& progress)
{
    if (!continue_ || folder.GetFlag() != 0)
        return;
    const FATFile* attributes = folder.GetAttributes();
    if (attributes == nullptr) {
        StopRun("Internal Error. Stopping Re-Folder Operation.\n This may leave some files in the target folder.",
                progress);
        return;
    }
    if (folder.GetName().empty()) {
        // A folder without a name adds no level: its content goes into the current folder.
        ProcessChildren(folder, parentPath, progress);
        return;
    }
    const std::string name = ReFolderName(folder.GetName(), windowsNames_);
    if (parentPath.size() + name.size() + 1 >= PATH_MAX || name.size() > NAME_MAX) {
        Report(settings_.MainWindow,
               Format("Re-Folder:: Failed to create folder:\n\t\t%s/%s/.\nPath too long\n", parentPath.c_str(),
                      name.c_str()));
        return;
    }
    const std::string path = Join(parentPath, name);
    if (!EnterFolder(path, progress))
        return;
    ProcessChildren(folder, path, progress);
}

// Makes the folder (or takes the existing one as the write mode says); false when its subtree is
// to be skipped.
bool ReFolder::EnterFolder(const std::string& path, Progress& progress)
{
    if (Exists(path)) {
        if (!IsRealFolder(path)) {
            Report(settings_.MainWindow, Format("Re-Folder:: CreateDirectory failed for:\n\t\t%s.\n", path.c_str()));
            return false;
        }
        if (choices_.WriteMode == ReFolderWriteMode::Append)
            return true;
        const std::string warning =
            Format("Quiddex will overwrite the following folder for Re-Foldering.\n\n%s/\n\n", path.c_str())
            + "All current contents of this folder will be lost. \n"
              "It is also strongly recommended you do not move system files!\n\n"
              "Please press Ok to confirm overwrite.  "
              "Press Cancel to terminate Re-Folder.";
        if (!CurrentReFolderPrompts().ConfirmOverwrite(warning, owner_)) {
            StopRun("Stopping Re-Folder Operation. This may leave some files in the target folder.", progress);
            return false;
        }
        progress.SecondLine("Cleaning up Target Folder");
        // To the trash, never deleted: a second Move run of one result would otherwise delete the
        // only copies the first run made.
        const bool trashed = CurrentReFolderPrompts().MoveToTrash(path);
        progress.Refresh();
        if (!trashed) {
            Report(settings_.MainWindow, Format("Re-Folder:: Could not Remove Folder:\n\t\t%s.\n", path.c_str()));
            return true;
        }
    }
    if (::mkdir(path.c_str(), 0777) != 0) {
        Report(settings_.MainWindow, Format("Re-Folder:: CreateDirectory failed for:\n\t\t%s.\n", path.c_str()));
        return false;
    }
    return true;
}

void ReFolder::ProcessChildren(TreeNode& folder, const std::string& path, Progress& progress)
{
    FolderFrame frame{path, {}, {}};
    for (TreeNode* child = folder.GetFirstChild(); child != nullptr && continue_; child = child->GetNext()) {
        if (child->IsLeaf())
            ProcessLeaf(*child, frame, progress);
        else
            ProcessFolder(*child, path, progress);
    }
}

void ReFolder::ProcessLeaf(const TreeNode& leaf, FolderFrame& frame, Progress& progress)
{
    if (leaf.GetFlag() != 0)
        return;
    const FATFile* attributes = leaf.GetAttributes();
    if (attributes == nullptr) {
        StopRun("Internal Error. Stopping Re-Folder Operation.\n This may leave some files in the target folder.",
                progress);
        return;
    }
    const std::string source(attributes->GetTextValue(FILE_LOCATION));
    if (leaf.GetName().empty()) {
        LogError(Format("Re-Folder:: Missing Name for File = %s", source.c_str()));
        return;
    }
    const std::string name = ReFolderName(leaf.GetName(), windowsNames_);
    progress.Show(Format("Re-Foldering to (using %s mode): %s/", std::string(ModeName(choices_.Mode)).c_str(),
                         frame.path.c_str()),
                  Format("File to Re-Folder: %s", source.c_str()));
    const bool usable = IsUsableSource(*attributes, source);
    switch (choices_.Mode) {
    case ReFolderMode::Move:
        if (usable)
            MoveLeaf(source, name, frame);
        else
            Report(settings_.MainWindow,
                   Format("Re-Folder:: Failed to Move file \"%s\" from\n\n\t\t\"%s\" to\n\n\t\t\"%s\"\n", name.c_str(),
                          source.c_str(), Join(frame.path, name).c_str()));
        break;
    case ReFolderMode::Copy:
        if (usable)
            CopyLeaf(source, name, frame);
        else
            Report(settings_.MainWindow,
                   Format("Re-Folder:: Failed to Copy file \"%s\" from\n\n\t\t\"%s\" to\n\n\t\t\"%s\"\n", name.c_str(),
                          source.c_str(), Join(frame.path, name).c_str()));
        break;
    default:
        if (usable)
            CreateLink(source, frame.path, &frame);
        else
            Report(settings_.MainWindow,
                   Format("Re-Folder:: Failed to create a link for:\n\t\t%s from\n\t\t%s at\n\t\t%s\n", name.c_str(),
                          source.c_str(), frame.path.c_str()));
        break;
    }
    if (fullDisk_ != 0)
        StopOnFullDisk(progress);
}

// No later file fits either: one box names the cause, instead of one box a file.
void ReFolder::StopOnFullDisk(Progress& progress)
{
    const std::string text = "Re-Folder stopped: " + platform::fs::FullDiskCause(fullDisk_) + " at \"" + target_
        + "\".\n" + std::to_string(placedFiles_) + " files were "
        + (choices_.Mode == ReFolderMode::Move ? "moved" : "copied") + "; the others are where they were.";
    LogError(text);
    StopRun(text, progress);
    ShowMessageBox(Caption, text, owner_);
}

// A full-disk failure is kept for the one box of the run; true when the failure is told so.
bool ReFolder::KeptAsFullDisk(int error)
{
    if (!platform::fs::IsFullDiskError(error))
        return false;
    fullDisk_ = error;
    return true;
}

namespace {

using Identity = std::pair<dev_t, ino_t>;

std::optional<Identity> IdentityOf(const std::string& path)
{
    struct stat facts {};
    if (::lstat(path.c_str(), &facts) != 0)
        return std::nullopt;
    return Identity{facts.st_dev, facts.st_ino};
}

} // namespace

// Gives the file a name in the frame's folder through `transfer` (0 or an errno code). A name
// this run gave already (also one a case-folding file system takes for it) is never used again:
// the next free "name (n).ext" is taken and logged. A name held by an entry that was there before
// is left to that entry.
template <typename Transfer>
int ReFolder::PlaceUnderFreeName(FolderFrame& frame, const std::string& name, std::string& placed, Transfer transfer)
{
    placed = name;
    int error = EEXIST;
    for (int number = 2; number <= MaxNumberedNames; ++number) {
        const std::string path = Join(frame.path, placed);
        const std::optional<Identity> there = IdentityOf(path);
        const bool ours = frame.given.count(placed) != 0 || (there && frame.placed.count(*there) != 0);
        if (!ours) {
            error = transfer(path);
            if (error != EEXIST || !(IdentityOf(path) && frame.placed.count(*IdentityOf(path)) != 0))
                break;
        }
        placed = NumberedName(name, number);
    }
    if (error != 0)
        return error;
    frame.given.insert(placed);
    if (const std::optional<Identity> made = IdentityOf(Join(frame.path, placed)))
        frame.placed.insert(*made);
    if (placed != name) {
        ++renamed_;
        LogError(
            Format("Re-Folder:: The name \"%s\" is already taken in\n\t\t%s\nThe file was given the name \"%s\".\n",
                   name.c_str(), frame.path.c_str(), placed.c_str()));
    }
    return 0;
}

void ReFolder::MoveLeaf(const std::string& source, const std::string& name, FolderFrame& frame)
{
    std::string placed;
    const int error = PlaceUnderFreeName(frame, name, placed, [&](const std::string& target) {
        return platform::fs::MoveWithoutReplacing(source, target);
    });
    if (error != 0) {
        if (!KeptAsFullDisk(error))
            Report(settings_.MainWindow,
                   Format("Re-Folder:: Failed to Move file \"%s\" from\n\n\t\t\"%s\" to\n\n\t\t\"%s\"\n", name.c_str(),
                          source.c_str(), Join(frame.path, placed).c_str()));
        return;
    }
    ++placedFiles_;
    const std::size_t slash = source.rfind('/');
    emptiedFolders_.push_back(source.substr(0, slash));
    if (choices_.ReverseLink)
        CreateLink(Join(frame.path, placed), source.substr(0, slash), nullptr);
}

void ReFolder::CopyLeaf(const std::string& source, const std::string& name, FolderFrame& frame)
{
    std::string placed;
    const int error = PlaceUnderFreeName(frame, name, placed, [&](const std::string& target) {
        return platform::fs::CopyWithoutReplacing(source, target);
    });
    if (error == 0)
        ++placedFiles_;
    else if (!KeptAsFullDisk(error))
        Report(settings_.MainWindow,
               Format("Re-Folder:: Failed to Copy file \"%s\" from\n\n\t\t\"%s\" to\n\n\t\t\"%s\"\n", name.c_str(),
                      source.c_str(), Join(frame.path, placed).c_str()));
}

// "Shortcut to <file name>" in the folder, a symbolic link to the file; an old link of that name
// is replaced, never a file or folder.
void ReFolder::CreateLink(const std::string& file, const std::string& folder, FolderFrame* frame)
{
    const std::string fileName = file.substr(file.rfind('/') + 1);
    const std::string linkName = "Shortcut to " + fileName;
    int error = 0;
    if (frame != nullptr) {
        std::string placed;
        error = PlaceUnderFreeName(*frame, linkName, placed, [&](const std::string& link) {
            return platform::shell::CreateSymbolicLink(file, link);
        });
    } else {
        error = platform::shell::CreateSymbolicLink(file, Join(folder, linkName));
    }
    if (error != 0)
        Report(settings_.MainWindow,
               Format("Re-Folder:: Failed to create a link for:\n\t\t%s from\n\t\t%s at\n\t\t%s\n", fileName.c_str(),
                      file.c_str(), folder.c_str()));
}

// Removes only what the run emptied: the folders moved files came from and the result's located
// folders, deepest first, each only when it is empty now (a reverse link keeps it).
void ReFolder::CleanBlankFolders() const
{
    std::vector<std::string> folders = emptiedFolders_;
    std::vector<const TreeNode*> stack{root_};
    while (!stack.empty()) {
        const TreeNode* node = stack.back();
        stack.pop_back();
        if (node->IsLeaf())
            continue;
        const FATFile* attributes = node->GetAttributes();
        const std::string location = attributes != nullptr ? std::string(attributes->GetTextValue(FILE_LOCATION)) : "";
        if (IsPlainAbsolutePath(location))
            folders.push_back(location);
        for (const TreeNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext())
            stack.push_back(child);
    }
    std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
        const auto depth = [](const std::string& path) { return std::count(path.begin(), path.end(), '/'); };
        return depth(a) != depth(b) ? depth(a) > depth(b) : a < b;
    });
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const std::string& folder : folders)
        if (IsRealFolder(folder))
            ::rmdir(folder.c_str());
}

void ReFolder::CreateDesktopShortcut() const
{
    const WindowHandle owner = settings_.MainWindow;
    const std::optional<std::string> desktop = DesktopFolderToUse();
    if (!desktop) {
        MemoBox(Caption, "No Desktop link was made: there is no Desktop folder.", owner);
        return;
    }
    const std::string target = Join(target_ == "/" ? std::string() : target_, rootName_);
    std::string folder = *desktop;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::string description = "[Qdx] Shortcut to " + rootName_;
    if (CreateShortcut(target, Join(folder, description + ".lnk"), description) < 0)
        MemoBox(Caption, Format("Failed to create a Desktop link for :\n\t\t%s\n", target.c_str()), owner);
}
