// The commands of Tools > Options. The settings-file commands show a failure of their operation
// in a box captioned "Settings", so that a bad file never ends the program.
#pragma once

class QWidget;

// Folder Settings, owned by no window.
void FolderOptionsCommand();
// Export Settings... and Import Settings...: their file dialogs and boxes are owned by `owner`.
void ExportSettingsCommand(QWidget* owner);
void ImportSettingsCommand(QWidget* owner);
void FolderStructureOptionsCommand(QWidget* owner);
void VolumeLabelCommand(QWidget* owner);
