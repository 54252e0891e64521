// The commands of the front-end window's menus, by id; an id it does not know does nothing.
#pragma once

class CPreviewWindow;

void DispatchPreviewCommand(CPreviewWindow& window, int id);
