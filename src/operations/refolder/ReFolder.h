// The Tools > Re-Folder command: the folder tree of a file-system result rebuilt on disk under a
// target folder, every file moved, copied or linked into the folder of its node. It never loses
// or replaces a user's file: after any failure each file is at its old place or whole at its new
// one, and every folder, file and link it makes lies inside <target>/<root> (reverse links and the
// desktop link apart).
#pragma once

#include "model/tree/TreeNode.h"
#include "operations/refolder/ReFolderChoices.h"
#include "settings/records/FolderSettings.h"
#include "shared/boxes/UserInterface.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The dialog: edits the choices and the target and root name of the folder settings; true for
// "&Re-Folder".
using ReFolderEditor = std::function<bool(ReFolderChoices& choices, WindowHandle owner)>;

// 0 after a run that ended normally, else 1 (also when the user cancels or a check fails). The
// target and root name are read from `folders` once the dialog has set them; `mainWindow` owns
// the boxes of the files that failed.
int RunReFolder(TreeNode* root, int32_t inspectionKind, WindowHandle owner, FolderSettings& folders,
                const ReFolderEditor& edit, WindowHandle mainWindow = nullptr);

// What a run takes from the settings besides its target.
struct ReFolderRunSettings {
    // The root folder's name for the run; none or empty: the root's own.
    std::optional<std::string> RootName;
    // Named in the completion text when files took a new name; empty: not named.
    std::string ExceptionLogPath;
    // Owns the boxes of the files that failed and of the desktop link.
    WindowHandle MainWindow = nullptr;
};

class ReFolder {
public:
    // Does the whole run over the result below `root` into the target folder.
    ReFolder(TreeNode* root, std::string_view target, const ReFolderChoices& choices, WindowHandle owner,
             ReFolderRunSettings settings);
    ReFolder(const ReFolder&) = delete;
    ReFolder& operator=(const ReFolder&) = delete;

    bool Succeeded() const { return success_; }

private:
    class Progress;
    struct FolderFrame;

    void Run(Progress& progress);
    bool RootHoldsASource() const;
    void ProcessFolder(TreeNode& folder, const std::string& parentPath, Progress& progress);
    bool EnterFolder(const std::string& path, Progress& progress);
    void ProcessChildren(TreeNode& folder, const std::string& path, Progress& progress);
    void ProcessLeaf(const TreeNode& leaf, FolderFrame& frame, Progress& progress);
    void MoveLeaf(const std::string& source, const std::string& name, FolderFrame& frame);
    void CopyLeaf(const std::string& source, const std::string& name, FolderFrame& frame);
    void CreateLink(const std::string& file, const std::string& folder, FolderFrame* frame);
    template <typename Transfer>
    int PlaceUnderFreeName(FolderFrame& frame, const std::string& name, std::string& placed, Transfer transfer);
    void StopRun(std::string_view text, Progress& progress);
    void StopOnFullDisk(Progress& progress);
    bool KeptAsFullDisk(int error);
    void CleanBlankFolders() const;
    void CreateDesktopShortcut() const;
    std::string CompletionText() const;

    TreeNode* root_;
    std::string target_;
    std::string rootName_;
    ReFolderChoices choices_;
    WindowHandle owner_;
    ReFolderRunSettings settings_;
    bool success_ = false;
    bool continue_ = true;
    int fullDisk_ = 0;          // the first ENOSPC, EDQUOT or EROFS of the run
    int32_t placedFiles_ = 0;   // files moved or copied so far
    bool windowsNames_ = false; // the target keeps Windows' name rules (FAT, exFAT, NTFS, SMB)
    std::size_t renamed_ = 0;   // files placed under "name (n)" because their name was taken
    std::vector<std::string> emptiedFolders_;
};
