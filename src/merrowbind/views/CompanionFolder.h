// The companion folder beside an exported XML document ("<name>_FILES"): the installed page
// scripts and images copied into it, and the impose edit page written there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace merrowbind::views {

// The document's file name with every ".xml" removed (exact case) and "_FILES" appended.
std::string CompanionFolderName(std::string_view xmlFileName);

// The eight page files, in the order they are copied.
inline constexpr std::string_view PageFileNames[] = {
    "scripts.js", "VBScripts.vbs", "scripts_editProp.js", "CF.gif", "col.gif", "exp.gif", "leaf.gif", "OF.gif"};

// Where the page files are installed: Home/Export/ of the folder the library was loaded from,
// ending with '/'. Tests that link the procedures directly point it elsewhere.
std::string PageFilesFolder();
// Replaces the folder (empty: the installed one) and returns the one it replaces.
std::string ReplacePageFilesFolder(std::string folder);

// Creates the companion folder of XMLDataFileName when it is missing and copies the page files
// into it; hands out the document's folder (ending with '/') and the companion folder name. Sets
// XmlFileName and, when done, CompanionFolderPath. 0 or the failure's number (after its box).
int32_t fnCopyFiles(std::string& folderPath, std::string& companionFolderName);

// Writes "editProperty.html" into CompanionFolderPath with the body colour of BackColorBody.
int32_t fnCreateEditDialog(std::string& pageFolderName);

// The body colour as the edit page writes it: "#" with up to six letters or digits, or one word of
// letters; anything else gives the default "#E4F8D3".
std::string EditPageColour(std::string_view colour);

} // namespace merrowbind::views
