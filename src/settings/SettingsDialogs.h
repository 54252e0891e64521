// The windows that the Anchor's settings operations open: the file dialogs of the settings files,
// the settings sheet and the About box. The core only knows this interface; the windowed program
// installs its dialogs, tests their own. Without one every choice is cancelled and no window can
// be shown.
#pragma once

#include "settings/SettingsSheetRecords.h"
#include "shared/boxes/UserInterface.h"

#include <optional>
#include <string>
#include <string_view>

class SettingsDialogs {
public:
    virtual ~SettingsDialogs() = default;
    // "Select File To Save Inspection Settings": a name ("Setup" at first) in a folder that exists;
    // none on Cancel.
    virtual std::optional<std::string> ChooseSaveFile(std::string_view initialFolder, WindowHandle owner) = 0;
    // "Select File To Load Inspection Settings": a file name; none on Cancel.
    virtual std::optional<std::string> ChooseLoadFile(std::string_view initialFolder, WindowHandle owner) = 0;
    // The sheet "Settings" with its two pages over the records: 1 for OK, 0 for Cancel, -1 when it
    // could not be shown.
    virtual int RunSettingsSheet(WindowHandle parent, FilesFoldersRecord& files, OutlookMailsRecord& mails) = 0;
    // The About box of the older front end: 1 once closed, -1 when it could not be shown.
    virtual int RunAboutDialog(WindowHandle owner) = 0;
};

// The installed dialogs, or null.
SettingsDialogs* TheSettingsDialogs();
// Installs `dialogs` (not owned; null: none) and returns the ones installed before.
SettingsDialogs* SetSettingsDialogs(SettingsDialogs* dialogs);
