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

// View > Attributes... and its sheet "Attribute Selection": the pages, the buttons of the check-box
// pages (the boxes are named by their attributes' control ids), and the two lists of the Media and
// Custom pages with their buttons.
inline constexpr int ID_VIEW_ATTRIBUTES = 40085;
inline constexpr int IDD_GENERAL_PAGE = 149;
inline constexpr int IDD_OTHERS_PAGE = 150;
inline constexpr int IDD_OUTLOOK_PAGE = 152;
inline constexpr int IDD_PDF_PAGE = 153;
inline constexpr int IDD_STATISTICS_PAGE = 154;
inline constexpr int IDD_SUMMARY_PAGE = 157;
inline constexpr int IDD_CUSTOM_PAGE = 160;
inline constexpr int IDD_MEDIA_PAGE = 183;
inline constexpr int IDC_PAGE_SELECT_ALL = 1272;
inline constexpr int IDC_PAGE_CLEAR_ALL = 1273;
inline constexpr int IDC_MEDIA_AVAILABLE = 1086;
inline constexpr int IDC_MEDIA_SELECTED = 1087;
inline constexpr int IDC_MEDIA_SELECT = 1082;
inline constexpr int IDC_MEDIA_SELECT_ALL = 1083;
inline constexpr int IDC_MEDIA_REMOVE = 1084;
inline constexpr int IDC_MEDIA_REMOVE_ALL = 1085;
inline constexpr int IDC_CUSTOM_AVAILABLE = 1475;
inline constexpr int IDC_CUSTOM_SELECTED = 1476;
inline constexpr int IDC_CUSTOM_SELECT = 1091;
inline constexpr int IDC_CUSTOM_SELECT_ALL = 1477;
inline constexpr int IDC_CUSTOM_REMOVE = 1093;
inline constexpr int IDC_CUSTOM_REMOVE_ALL = 1094;
inline constexpr int IDC_CUSTOM_ADD_ATTRIBUTE = 1487;

// Add Custom Attributes.
inline constexpr int IDD_CUSTOM_PROPERTY_ADD = 166;
inline constexpr int IDC_CUSTOM_NAME = 1032;
inline constexpr int IDC_CUSTOM_TYPE = 1033;
inline constexpr int IDC_CUSTOM_ADD_ROW = 1030;
inline constexpr int IDC_CUSTOM_REMOVE_ROW = 40129;
inline constexpr int IDC_CUSTOM_ROWS = 1034;

// Notice window ("... Please Wait").
inline constexpr int IDD_MSG_INFO = 186;
inline constexpr int IDC_MSG_INFO_TEXT = 1299;

// Progress box of the walks.
inline constexpr int IDD_INSPECTION_PROGRESS = 204;
inline constexpr int IDC_PROGRESS_FIRST_LINE = 1100;
inline constexpr int IDC_PROGRESS_SECOND_LINE = 1114;
inline constexpr int IDC_PROGRESS_STOP = 1298;

// Column Settings (the header's right click). It has no IDOK: "..." is the default button.
inline constexpr int IDD_COLUMN_SETTINGS = 213;
inline constexpr int IDC_COLUMN_MOVE_UP = 3;
inline constexpr int IDC_COLUMN_MOVE_DOWN = 4;
inline constexpr int IDC_COLUMN_SHOW = 5;
inline constexpr int IDC_COLUMN_HIDE = 6;
inline constexpr int IDC_COLUMN_LIST = 1619;
inline constexpr int IDC_COLUMN_WIDTH = 1151;
inline constexpr int IDC_COLUMN_APPLY_WIDTH = 1091;
inline constexpr int IDC_COLUMN_CATEGORY = 1466;
inline constexpr int IDC_COLUMN_SELECT = 1274;
inline constexpr int IDC_COLUMN_CLEAR = 1275;
inline constexpr int IDC_COLUMN_ADD_ATTRIBUTE = 1025;
inline constexpr int IDC_COLUMN_OK = 1221;
inline constexpr int IDC_COLUMN_CANCEL = 1296;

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
