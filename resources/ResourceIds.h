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


// Search.
inline constexpr int IDD_SEARCH = 169;
inline constexpr int IDC_SEARCH_FIELD = 1035;
inline constexpr int IDC_SEARCH_OPERATOR = 1036;
inline constexpr int IDC_SEARCH_LOW = 1037;
inline constexpr int IDC_SEARCH_HIGH = 1038;
inline constexpr int IDC_SEARCH_LOW_PICKER = 1039;
inline constexpr int IDC_SEARCH_HIGH_PICKER = 1040;
inline constexpr int IDC_SEARCH_ADD = 1041;
inline constexpr int IDC_SEARCH_DELETE = 1042;
inline constexpr int IDC_SEARCH_LIST = 1043;

// Filter (LEVEL-1, LEVEL-2 and the common controls).
inline constexpr int IDD_FILTER = 172;
inline constexpr int IDC_FILTER1_ANY = 1057;
inline constexpr int IDC_FILTER1_ALL = 1058;
inline constexpr int IDC_FILTER1_FIELD = 1059;
inline constexpr int IDC_FILTER1_OPERATOR = 1060;
inline constexpr int IDC_FILTER1_LOW = 1061;
inline constexpr int IDC_FILTER1_HIGH = 1062;
inline constexpr int IDC_FILTER1_LIST = 1063;
inline constexpr int IDC_FILTER1_LOW_PICKER = 1064;
inline constexpr int IDC_FILTER1_HIGH_PICKER = 1065;
inline constexpr int IDC_FILTER1_ADD = 1066;
inline constexpr int IDC_FILTER1_DELETE = 1067;
inline constexpr int IDC_FILTER1_MODIFY = 1053;
inline constexpr int IDC_FILTER1_CLEAR_ALL = 1054;
inline constexpr int IDC_FILTER_NEXT_LEVEL = 1449;
inline constexpr int IDC_FILTER_OR = 1019;
inline constexpr int IDC_FILTER_AND = 1020;
inline constexpr int IDC_FILTER2_ANY = 1017;
inline constexpr int IDC_FILTER2_ALL = 1018;
inline constexpr int IDC_FILTER2_FIELD = 1044;
inline constexpr int IDC_FILTER2_OPERATOR = 1045;
inline constexpr int IDC_FILTER2_LOW = 1046;
inline constexpr int IDC_FILTER2_HIGH = 1047;
inline constexpr int IDC_FILTER2_LIST = 1051;
inline constexpr int IDC_FILTER2_LOW_PICKER = 1052;
inline constexpr int IDC_FILTER2_HIGH_PICKER = 1050;
inline constexpr int IDC_FILTER2_ADD = 1048;
inline constexpr int IDC_FILTER2_DELETE = 1049;
inline constexpr int IDC_FILTER2_MODIFY = 1055;
inline constexpr int IDC_FILTER2_CLEAR_ALL = 1056;
inline constexpr int IDC_FILTER_REMOVE_EMPTY = 1102;
inline constexpr int IDC_FILTER_LOAD = 1460;
inline constexpr int IDC_FILTER_SAVE = 1459;
inline constexpr int IDC_FILTER_OK = 1462;
inline constexpr int IDC_FILTER_CANCEL = 1463;

// The pickers of condition values: Calender, Clock and Input Size.
inline constexpr int IDD_CALENDER = 218;
inline constexpr int IDC_CALENDER_OK = 1509;
inline constexpr int IDC_CALENDER_CANCEL = 1510;
inline constexpr int IDD_CLOCK = 219;
inline constexpr int IDC_CLOCK_OK = 1511;
inline constexpr int IDC_CLOCK_CANCEL = 1512;
inline constexpr int IDD_INPUT_SIZE = 221;
inline constexpr int IDC_SIZE_BYTE = 1015;
inline constexpr int IDC_SIZE_KB = 1016;
inline constexpr int IDC_SIZE_MB = 1017;
inline constexpr int IDC_SIZE_GB = 1018;
inline constexpr int IDC_SIZE_EDIT = 1519;
inline constexpr int IDC_SIZE_OK = 1517;
inline constexpr int IDC_SIZE_CANCEL = 1518;
