// What the automation helpers read of the program's settings: whether COM problems are reported
// in boxes, and the window that owns those boxes. The settings' owner installs the source while it
// exists; without one COM problems are not reported and boxes have no owner.
#pragma once

#include "shared/boxes/UserInterface.h"

struct ComReportSettings {
    bool VerboseCom = false;
    WindowHandle OwnerWindow = nullptr;
};

using ComReportSettingsSource = ComReportSettings (*)();

// The settings as the installed source gives them now.
ComReportSettings CurrentComReportSettings();
// Installs the source (null: none) and gives back the one it replaces.
ComReportSettingsSource SetComReportSettingsSource(ComReportSettingsSource source);
