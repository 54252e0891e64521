// File > Inspect > Folder: the "Inspect A Folder" dialog, then the folder inspection.
#pragma once

// 0 when a new result is pending (the caller opens a document on it), 1 when the dialog was
// cancelled or the inspection failed.
int InspectFolder();
