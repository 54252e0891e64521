// What the XML export, its views and the folder structure pages show.
#pragma once

#include "settings/SettingsRecords.h"

#include <cstdint>
#include <optional>
#include <string>

// Most fields take their defaults from XmlExportSetupRows; the font and both header colours are
// set in the constructor body. XmlHyperlink and BrowserIsVersion6 have no row there and start as
// declared.
struct XmlExportSettings {
    XmlExportSettings();

    std::optional<std::string> XmlFile;
    int32_t XmlHyperlink = 0;
    bool ShowFilesInXml;
    bool ShowFileTypeInXml;
    bool ShowTableView;
    bool BrowserIsVersion6 = false;
    bool XmlDownloadFlag;
    // 0 omits the location, 1 is relative and 2 absolute, as the setup words name them.
    int32_t LocationOption;
    FontChoice XmlFont;
    ColourChoice XmlHeaderColourA;
    ColourChoice XmlHeaderColourB;
    bool ShowFolderName;
    bool ShowInspectionType;
    bool ShowInspectionDate;
    bool ShowFolderCount;
    bool ShowCustomHeader;
    std::optional<std::string> CustomHeader;
    bool ShowSaveButton;
    bool ShowPrintButton;
};
