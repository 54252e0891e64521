// The command ids of the older front end's window, and the main frame's command that opens it.
#pragma once

namespace PreviewCommand {
// The values double as object names of the menu items, so each must be unique within the window.
// Zero is not available, since BuildMenus takes it for a disabled entry.
inline constexpr int Impose = 14078;
inline constexpr int CreateFolderStructure = 14079;
inline constexpr int Help = 14081;
inline constexpr int About = 40082;
// Filters the rows of the result already listed, unlike the option filters from ExtensionFilter to
// SizeFilter.
inline constexpr int Filter = 40084;
// This one and the next three need the preview list.
inline constexpr int Attributes = 40085;
inline constexpr int AllFiles = 40087;
inline constexpr int ShowResult = 40088;
inline constexpr int Refresh = 40089;
inline constexpr int InspectFolder = 40092;
inline constexpr int InspectOutlook = 40093;
inline constexpr int ImportExcel = 40095;
inline constexpr int ImportXml = 40096;
inline constexpr int Close = 40097;
inline constexpr int Print = 40099;
inline constexpr int SettingsSheet = 40100;
inline constexpr int FolderSettings = 40101;
inline constexpr int ExportSettings = 40102;
inline constexpr int ImportSettings = 40103;
inline constexpr int FolderStructure = 40105;
inline constexpr int OutlookPrompt = 40106;
inline constexpr int SecurityInfo = 40107;
inline constexpr int VolumeLabel = 40108;
// The only option filter whose notice asks for a new inspection.
inline constexpr int ExtensionFilter = 40111;
inline constexpr int FileNameFilter = 40112;
inline constexpr int FolderNameFilter = 40113;
inline constexpr int DateFilter = 40114;
inline constexpr int SizeFilter = 40115;
inline constexpr int RemoveAllFilters = 40116;
// Flips between the two held results.
inline constexpr int SwitchResult = 40122;
inline constexpr int ExtraCommand = 40125;
} // namespace PreviewCommand

// Tools > Inspection Preview... of the main frame's menus.
inline constexpr int ID_TOOLS_INSPECTION_PREVIEW = 40131;
