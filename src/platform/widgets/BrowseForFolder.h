// The folder picker of every dialog with a folder field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class QWidget;

// Opens "Select a new Folder " on the start folder; the chosen folder, or nothing on cancel.
std::optional<std::string> BrowseForFolder(QWidget* owner, std::string_view startFolder);
