// The Data > Group and Tools > Re-Folder commands of the windowed program.
#pragma once

class CQuiddexDoc;
class QWidget;

// Groups the document's result; true when a grouped result is pending for a new document window.
bool GroupDocument(CQuiddexDoc* document, QWidget* owner);

// Re-folders the document's result on disk.
void ReFolderDocument(CQuiddexDoc* document, QWidget* owner);

// The Overwrite warning as the Warning dialog, and the stop pause; null parent clears them.
void InstallReFolderPrompts(bool install);
