// File, folder and shell functions of the program: path tests, folder creation, moving and
// deletion, the write test of a folder, the in-use test of a file, the Desktop folder, shortcuts
// and opening a file with its associated program. None of them throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Modes of DeleteFolderTree.
enum FolderTreeDeleteMode : int32_t {
    DeleteEverything = 0,
    DeleteBlankFoldersOnly = 1,
};

// Modes of CheckFolderAccess.
enum FolderAccessMode : int32_t {
    FolderAccessExists = 0,
    FolderAccessNotWritable = 1,
    FolderAccessWritable = 2,
    FolderAccessNever = 3,
};

// The name of the probe file that CheckFolderAccess creates and deletes at a volume root.
inline constexpr std::string_view WriteTestFileName = "TestRW.txt";

// True when the entry exists, file or folder (one trailing separator removed first).
bool PathExists(std::string_view path);

// True when the path names an existing file or folder or a volume root; false for an empty path
// and for one that begins or ends with '.'.
bool FolderExists(std::string_view path);

// True when the path is the file-system root or a mount point; false for every ordinary file or
// folder, for an empty path and for one that begins or ends with '.'.
bool IsVolumeRoot(std::string_view path);

// Creates the folder (one trailing separator removed first; the parent must exist).
bool CreateFolder(std::string_view path);

// Moves or renames a file or folder (one trailing separator removed from the source); an existing
// target is not replaced.
bool MoveFolder(std::string_view source, std::string_view target);

// Walks the folder and its subfolders: mode 0 deletes everything, mode 1 removes only the folders
// that hold no file. 0, or the system error code of the first failure. Symbolic links are never
// followed: a link is removed itself (mode 0) or counts as a file (mode 1).
int32_t DeleteFolderTree(std::string_view folder, int32_t mode);

// Tests the folder as the mode asks: 0 exists, 1 not writable, 2 writable, 3 always false.
bool CheckFolderAccess(std::string_view folder, int32_t mode);

// True when the file exists but cannot be had for reading and writing without sharing.
bool IsFileInUse(std::string_view path);

// The path up to its last separator (excluded); nothing when it has no separator.
std::optional<std::string> GetParentFolder(std::string_view path);

// The text behind the last '.' of the path (a '.' in a folder name counts too); nothing when the
// path has no '.' or is shorter than two characters.
std::optional<std::string_view> GetFileExtension(std::string_view path);

// Replaces every character not allowed in file names (\ / : * ? " < > |) in place; returns the text.
std::string& ReplaceInvalidFileNameChars(std::string& text, char replacement);

// The current user's Desktop folder; nothing when it cannot be found.
std::optional<std::string> GetDesktopFolder();

// Creates the shortcut (a symbolic link named as the shortcut file without ".lnk"); 0 on success,
// a negative status on failure, which is also shown.
int32_t CreateShortcut(std::string_view target, std::string_view shortcutFile, std::string_view description);

// Asks the desktop to open the file with its associated program; 0 also when that fails (the
// opener's listener is told of the failure). An empty path does nothing. An XML document that
// names a text/xsl stylesheet is first rendered into "<name>.html" beside it, and that page is
// opened; when the render fails a box shows why and nothing is opened.
int32_t OpenWithShell(std::string_view path);

// Writes the rendered page "<name>.html" beside an XML document that names a text/xsl stylesheet,
// as OpenWithShell does, without opening it: a browser shows the page, not the document. Other
// files are left alone. 0, or ShellFailure after a box that says why.
int32_t WriteRenderedPage(std::string_view path);
