// Deletion of a folder tree. Symbolic links inside the tree are entries like files: the link is
// removed (or counted as content), never followed, so nothing outside the tree is touched.
#pragma once

#include <string_view>

namespace platform::fs {

enum class TreeDeleteMode {
    Everything = 0,       // files and folders
    BlankFoldersOnly = 1, // only folders that hold no file; files stay
};

// Walks the folder and its subfolders as the mode says; 0, or the errno code of the first failing
// listing, deletion or removal (which ends the walk).
int RemoveFolderTree(std::string_view folder, TreeDeleteMode mode);

} // namespace platform::fs
