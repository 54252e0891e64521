// Dialog 126 "Folder Settings": the Root and Work folders with their folder browsers (the Home
// folder's controls are there but hidden), Apply, Reset, OK and Cancel. It edits the Anchor's
// folders directly; Cancel and Reset go back to the folders remembered at opening or at the last
// Apply, which live as long as the program.
#pragma once

class QWidget;

// IDOK or IDCANCEL.
int FolderSettingsProc(QWidget* owner);
