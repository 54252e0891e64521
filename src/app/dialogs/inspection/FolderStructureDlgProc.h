// Dialog 193 "Folder Structure ": the header lines and the buttons that the folder-view pages
// show. OK stores the boxes in the Anchor; a custom header is kept only when it has text.
#pragma once

class QWidget;

// IDOK or IDCANCEL.
int FolderStructureDlgProc(QWidget* owner);
