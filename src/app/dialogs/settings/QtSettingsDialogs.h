// The windows of the Anchor's settings operations in the windowed program.
#pragma once

#include "settings/SettingsDialogs.h"

class QtSettingsDialogs : public SettingsDialogs {
public:
    std::optional<std::string> ChooseSaveFile(std::string_view initialFolder, WindowHandle owner) override;
    std::optional<std::string> ChooseLoadFile(std::string_view initialFolder, WindowHandle owner) override;
    int RunSettingsSheet(WindowHandle parent, FilesFoldersRecord& files, OutlookMailsRecord& mails) override;
    int RunAboutDialog(WindowHandle owner) override;
};
