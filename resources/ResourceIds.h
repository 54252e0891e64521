// Dialog and control ids of the program's windows. Dialog classes, tests and the shell name
// widgets by these numbers (QObject::objectName is the decimal id), so a control keeps one
// identity from the dialog that builds it to the code that drives it.
#pragma once

// Buttons every dialog understands.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Application icon, the small icon of every dialog.
inline constexpr int IDR_APP_ICON = 101;

// About box.
inline constexpr int IDC_ABOUT_OK = 1155;
inline constexpr int IDC_ABOUT_NOTICE = 1164;

// Inspect A Folder (also the document template's resource).
inline constexpr int IDD_INSPECT_FOLDER = 139;
inline constexpr int IDC_INSPECT_FOLDER_EDIT = 1243;
inline constexpr int IDC_INSPECT_FOLDER_BROWSE = 1003;
inline constexpr int IDC_INSPECT_FOLDER_SETTINGS = 1487;

// Two-button confirmation.
inline constexpr int IDD_CONFIRM = 141;
inline constexpr int IDC_CONFIRM_TEXT = 1179;
inline constexpr int IDC_CONFIRM_SECOND = 1180;
inline constexpr int IDC_CONFIRM_FIRST = 1181;

// Inspection Settings.
inline constexpr int IDD_INSPECTION_SETTINGS = 142;
inline constexpr int IDC_INCLUDE_SUBFOLDERS = 1281;
inline constexpr int IDC_INCLUDE_BLANK_FOLDERS = 1282;
inline constexpr int IDC_EXTRACT_MD5 = 1465;
inline constexpr int IDC_COMPUTE_CRC = 1474;
inline constexpr int IDC_SETTINGS_OK = 1004;
inline constexpr int IDC_SETTINGS_CANCEL = 1005;

// Notice window ("... Please Wait").
inline constexpr int IDD_MSG_INFO = 186;
inline constexpr int IDC_MSG_INFO_TEXT = 1299;

// Progress box of the walks.
inline constexpr int IDD_INSPECTION_PROGRESS = 204;
inline constexpr int IDC_PROGRESS_FIRST_LINE = 1100;
inline constexpr int IDC_PROGRESS_SECOND_LINE = 1114;
inline constexpr int IDC_PROGRESS_STOP = 1298;

// Compute File Digest? of the inspections.
inline constexpr int IDD_COMPUTE_DIGEST = 209;
// Compute File Digest? of the older front end.
inline constexpr int IDD_COMPUTE_MD5_CRC = 222;
// Apply pre- or post-inspection filter.
inline constexpr int IDD_APPLY_FILTER = 223;
inline constexpr int IDC_APPLY_FILTER_TEXT = 1105;
// Shared by the three: the answer box and the Continue button of the procedures.
inline constexpr int IDC_CHECK_FOR_YES = 1523;
inline constexpr int IDC_CONTINUE = 1521;

// Warning.
inline constexpr int IDD_WARNING = 252;
inline constexpr int IDI_WARNING_ICON = 254;
inline constexpr int IDC_WARNING_TEXT = 1100;
inline constexpr int IDC_WARNING_OK = 1162;
inline constexpr int IDC_WARNING_CANCEL = 1163;


// Export options (the dialog every export specializes).
inline constexpr int IDD_EXPORT_OPTIONS = 144;
inline constexpr int IDC_EXPORT_DESCRIPTION = 1015;
inline constexpr int IDC_EXPORT_FILE_LABEL = 1016;
inline constexpr int IDC_EXPORT_FILE = 1012;
inline constexpr int IDC_EXPORT_BROWSE = 1371;
inline constexpr int IDC_EXPORT_MODE_GROUP = 1347;
inline constexpr int IDC_EXPORT_OVERWRITE = 1368;
inline constexpr int IDC_EXPORT_APPEND = 1370;
inline constexpr int IDC_EXPORT_LINK_NONE = 1009;
inline constexpr int IDC_EXPORT_LINK_ABSOLUTE = 1010;
inline constexpr int IDC_EXPORT_LINK_RELATIVE = 1011;
inline constexpr int IDC_EXPORT_VIEW = 1364;
inline constexpr int IDC_EXPORT_VOLUME_LABEL = 1484;
inline constexpr int IDC_EXPORT_VOLUME = 1013;
inline constexpr int IDC_EXPORT_MORE = 1014;
inline constexpr int IDC_EXPORT_EXPORT = 1219;
inline constexpr int IDC_EXPORT_CANCEL = 4;

// Print (the print job's dialog) and its preview's toolbar commands.
inline constexpr int IDD_PRINT = 134;
inline constexpr int IDC_PRINT_AVAILABLE = 1137;
inline constexpr int IDC_PRINT_SELECTED = 1138;
inline constexpr int IDC_PRINT_ADD = 1149;
inline constexpr int IDC_PRINT_REMOVE = 1056;
inline constexpr int IDC_PRINT_UP = 1142;
inline constexpr int IDC_PRINT_DOWN = 1143;
inline constexpr int IDC_PRINT_WIDTH = 1151;
inline constexpr int IDC_PRINT_MAX_WIDTH = 1178;
inline constexpr int IDC_PRINT_PRINTER = 1171;
inline constexpr int IDC_PRINT_PAGE_SETTINGS = 1174;
inline constexpr int IDC_PRINT_FONT_SETTINGS = 1170;
inline constexpr int IDC_PRINT_PREVIEW = 1191;
inline constexpr int IDC_PRINT_NOW = 1126;
inline constexpr int IDC_PRINT_CLOSE = 1127;
inline constexpr int IDC_PRINT_PAGE_WIDTH_LABEL = 1184;
inline constexpr int IDC_PRINT_PAGE_WIDTH = 1185;
inline constexpr int IDC_PRINT_PAGE_HEIGHT_LABEL = 1209;
inline constexpr int IDC_PRINT_PAGE_HEIGHT = 1190;
inline constexpr int IDC_PRINT_USED_LABEL = 1188;
inline constexpr int IDC_PRINT_USED = 1189;
inline constexpr int IDC_PRINT_DELIMITERS_LABEL = 1186;
inline constexpr int IDC_PRINT_DELIMITERS = 1187;
inline constexpr int IDC_PRINT_REMAINING_LABEL = 1212;
inline constexpr int IDC_PRINT_REMAINING = 1168;
inline constexpr int ID_PREVIEW_PRINT = 144;
inline constexpr int ID_PREVIEW_HELP = 145;
inline constexpr int ID_PREVIEW_NEXT = 146;
inline constexpr int ID_PREVIEW_PREV = 147;
inline constexpr int ID_PREVIEW_CLOSE = 148;
