// Dialog and control ids of the program's windows. Dialog classes, tests and the shell name
// widgets by these numbers (QObject::objectName is the decimal id), so a control keeps one
// identity from the dialog that builds it to the code that drives it.
#pragma once

// Buttons every dialog understands.
inline constexpr int IDOK = 1;
// These two numbers are the ones Windows gives to the names. No other constant in this header
// takes 1 or 2, and the buttons that belong to one dialog start at 3, so a lookup of "1" or "2"
// means OK or Cancel in whatever dialog it starts from.
inline constexpr int IDCANCEL = 2;

// Application icon, the small icon of every dialog.
inline constexpr int IDR_APP_ICON = 101;

// About box.
inline constexpr int IDC_ABOUT_OK = 1155;
inline constexpr int IDC_ABOUT_NOTICE = 1164;

// Tools > Options: Folder..., Export Settings..., Import Settings..., Folder Structure...,
// Volume Label...
inline constexpr int ID_OPTIONS_FOLDER = 40101;
// The commands of this menu are not consecutive: 40103 is followed by 40105 and then by 40108. A
// test for the range 40101 to 40108 would also take in three numbers that have no name here, so
// compare with the constants.
inline constexpr int ID_OPTIONS_EXPORT_SETTINGS = 40102;
inline constexpr int ID_OPTIONS_IMPORT_SETTINGS = 40103;
inline constexpr int ID_OPTIONS_FOLDER_STRUCTURE = 40105;
inline constexpr int ID_OPTIONS_VOLUME_LABEL = 40108;
// Folder Settings.
inline constexpr int IDD_FOLDER_SETTINGS = 126;
// Each of the three folders has a row of current value, edit and browse button. The browse button
// is the current value's number plus one (1111 and 1112, 1115 and 1116, 1113 and 1114), but the
// edit follows no such step (1121, 1006, 1005), so a loop over the rows needs the names.
inline constexpr int IDC_FOLDERS_ROOT_CURRENT = 1111, IDC_FOLDERS_ROOT_EDIT = 1121, IDC_FOLDERS_ROOT_BROWSE = 1112;
inline constexpr int IDC_FOLDERS_WORK_CURRENT = 1115, IDC_FOLDERS_WORK_EDIT = 1006, IDC_FOLDERS_WORK_BROWSE = 1116;
inline constexpr int IDC_FOLDERS_HOME_CURRENT = 1113, IDC_FOLDERS_HOME_EDIT = 1005, IDC_FOLDERS_HOME_BROWSE = 1114;
// 3 is the Apply button here, Move Up in Column Settings and the settings button of the Outlook
// browse dialog. A low number has a shared meaning for 1 and 2 alone.
inline constexpr int IDC_FOLDERS_RESET = 1019, IDC_FOLDERS_APPLY = 3;
// Folder Structure (the options of the folder-view pages).
inline constexpr int IDD_FOLDER_STRUCTURE_OPTIONS = 193;
// The folder-structure settings dialog (236) has the same set of options under numbers of its own:
// the folder name is 1314 here and IDC_FS_FOLDER_NAME, 1118, there. Code or a test written for one
// dialog finds nothing in the other by these ids.
inline constexpr int IDC_FSO_FOLDER_NAME = 1314, IDC_FSO_INSPECTION_TYPE = 1315, IDC_FSO_INSPECTION_DATE = 1312;
inline constexpr int IDC_FSO_FOLDER_COUNT = 1316, IDC_FSO_CUSTOM_HEADER = 1317, IDC_FSO_HEADER_TEXT = 1318;
inline constexpr int IDC_FSO_SAVE_BUTTON = 1009, IDC_FSO_PRINT_BUTTON = 1010;
// Volume Label / Comment.
inline constexpr int IDD_VOLUME_LABEL = 220;
// OK and Cancel have the same numbers as in Column Settings, 1221 and 1296, and are not IDOK and
// IDCANCEL. Code that presses them has to use the dialog's own names.
inline constexpr int IDC_VOLUME_LABEL_EDIT = 1514, IDC_VOLUME_LABEL_OK = 1221, IDC_VOLUME_LABEL_CANCEL = 1296;
// The settings sheet "Settings" of the older front end and its "Files && Folders" page.
inline constexpr int IDD_FILES_FOLDERS_PAGE = 178;
// The older front end's About box with its notice.
inline constexpr int IDD_FRONT_END_ABOUT = 100;
inline constexpr int IDC_FRONT_END_ABOUT_NOTICE = 1319;

// Inspect A Folder (also the document template's resource).
inline constexpr int IDD_INSPECT_FOLDER = 139;
inline constexpr int IDC_INSPECT_FOLDER_EDIT = 1243;
inline constexpr int IDC_INSPECT_FOLDER_BROWSE = 1003;
// A control's number is unique within its dialog, not in the program: 1487 is also the Add
// Attribute button of the Custom page, the level-2 Modify button of the older filter and the first
// bucket button of Grouping. As the number is the object name, a QObject::findChild search should
// start at the dialog meant; from a common ancestor it can return another dialog's widget.
inline constexpr int IDC_INSPECT_FOLDER_SETTINGS = 1487;

// Two-button confirmation.
inline constexpr int IDD_CONFIRM = 141;
inline constexpr int IDC_CONFIRM_TEXT = 1179;
// The second button has the lower number, 1180 against 1181, so sorting the ids does not give the
// order of the buttons.
inline constexpr int IDC_CONFIRM_SECOND = 1180;
inline constexpr int IDC_CONFIRM_FIRST = 1181;

// Inspection Settings.
inline constexpr int IDD_INSPECTION_SETTINGS = 142;
inline constexpr int IDC_INCLUDE_SUBFOLDERS = 1281;
inline constexpr int IDC_INCLUDE_BLANK_FOLDERS = 1282;
inline constexpr int IDC_EXTRACT_MD5 = 1465;
inline constexpr int IDC_COMPUTE_CRC = 1474;
// 1004 and 1005 are OK and Cancel in this dialog only. In the Outlook dialogs the same numbers are
// the start-up text and the folder field, and 1005 is also the home folder's edit in Folder
// Settings.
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
// One pair of numbers serves all the check-box pages of the sheet. Looked up from the sheet,
// "1272" can match the button of a page other than the one wanted, so the search has to start at
// the page.
inline constexpr int IDC_PAGE_SELECT_ALL = 1272;
inline constexpr int IDC_PAGE_CLEAR_ALL = 1273;
inline constexpr int IDC_MEDIA_AVAILABLE = 1086;
inline constexpr int IDC_MEDIA_SELECTED = 1087;
inline constexpr int IDC_MEDIA_SELECT = 1082;
inline constexpr int IDC_MEDIA_SELECT_ALL = 1083;
inline constexpr int IDC_MEDIA_REMOVE = 1084;
inline constexpr int IDC_MEDIA_REMOVE_ALL = 1085;
// The Custom page mirrors the Media page, but not at a fixed distance: Media's four buttons run
// from 1082 to 1085, while these are 1091, 1477, 1093 and 1094. Code shared by the two pages needs
// both sets of ids passed in.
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
// This is a button of the dialog although its number lies among the menu commands of the 40000s.
// The size of a number does not tell a command from a control; the prefix of the name does, ID_
// for commands and IDC_ for controls.
inline constexpr int IDC_CUSTOM_REMOVE_ROW = 40129;
inline constexpr int IDC_CUSTOM_ROWS = 1034;

// Notice window ("... Please Wait").
inline constexpr int IDD_MSG_INFO = 186;
inline constexpr int IDC_MSG_INFO_TEXT = 1299;

// Progress box of the walks.
inline constexpr int IDD_INSPECTION_PROGRESS = 204;
inline constexpr int IDC_PROGRESS_FIRST_LINE = 1100;
// The two lines of text are not neighbours (1100 and 1114), so the second cannot be reached by
// adding one to the first. 1100 is also the text of the Warning dialog.
inline constexpr int IDC_PROGRESS_SECOND_LINE = 1114;
inline constexpr int IDC_PROGRESS_STOP = 1298;

// Column Settings (the header's right click). It has no IDOK: "..." is the default button.
inline constexpr int IDD_COLUMN_SETTINGS = 213;
// The numbers 3 to 6 mean something else in other dialogs: 4 moves a column down here, cancels in
// the export options and is the font button of the XML settings. A handler keyed on the number
// alone must first know its dialog.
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
// Because the three questions use the same two controls, the control ids cannot tell which one was
// answered. That has to come from the dialog: 209, 222 or 223.
inline constexpr int IDC_CONTINUE = 1521;

// Warning.
inline constexpr int IDD_WARNING = 252;
inline constexpr int IDI_WARNING_ICON = 254;
inline constexpr int IDC_WARNING_TEXT = 1100;
// This dialog's answers are 1162 and 1163, so code that waits for IDOK or IDCANCEL does not match
// these buttons.
inline constexpr int IDC_WARNING_OK = 1162;
inline constexpr int IDC_WARNING_CANCEL = 1163;

// Outlook inspection: the command, start-up information, browse, security information, more info.
inline constexpr int ID_FILE_INSPECT_OUTLOOK = 40093;
// This command and the import below it are menu commands, not controls of the Outlook dialogs.
// With 9002 and 32807 beside 40093, and 14078 and 14079 further down, the commands fill no single
// range that a test could cover.
inline constexpr int ID_FILE_EXPORT_ACCESS = 9002;
inline constexpr int ID_FILE_IMPORT = 32807;
inline constexpr int IDD_OUTLOOK_STARTUP = 173;
inline constexpr int IDC_OUTLOOK_STARTUP_TEXT = 1004;
inline constexpr int IDC_OUTLOOK_STARTUP_HIDE = 1280;
inline constexpr int IDD_OUTLOOK_BROWSE = 174;
inline constexpr int IDC_OUTLOOK_FILE = 1068;
inline constexpr int IDC_OUTLOOK_FILE_BROWSE = 1069;
inline constexpr int IDC_OUTLOOK_FILE_CLEAR = 1070;
inline constexpr int IDC_OUTLOOK_FOLDER = 1005;
inline constexpr int IDC_OUTLOOK_FOLDER_PICK = 1071;
inline constexpr int IDC_OUTLOOK_SETTINGS = 3;
inline constexpr int IDD_OUTLOOK_SECURITY = 175;
inline constexpr int IDC_OUTLOOK_SECURITY_TEXT = 1303;
inline constexpr int IDC_OUTLOOK_SECURITY_HIDE = 1073;
inline constexpr int IDC_OUTLOOK_MORE_INFO = 1072;
inline constexpr int IDD_MORE_INFO = 251;
inline constexpr int IDC_MORE_INFO_TEXT = 1160;
inline constexpr int IDC_MORE_INFO_CLOSE = 1159;
// The mail folder picker (the namespace's PickFolder): its tree of stores and folders.
inline constexpr int IDD_MAIL_FOLDER_PICKER = 40094;
// The picker goes on from the inspection command's number: 40093 is the command, 40094 the dialog,
// 40095 its tree, and 40096 and 40097 the profile row of the scan settings. A new id in this run
// must step past all five.
inline constexpr int IDC_MAIL_FOLDER_TREE = 40095;
// Outlook scan settings (177); the mail profile row is this program's own.
inline constexpr int IDD_OUTLOOK_SCAN_SETTINGS = 177;
inline constexpr int IDC_SCAN_SUBFOLDERS = 1074;
inline constexpr int IDC_SCAN_ATTACHMENTS = 1075;
inline constexpr int IDC_SCAN_MD5 = 1095;
inline constexpr int IDC_SCAN_CRC = 1096;
inline constexpr int IDC_SCAN_SHOW_TIP = 1097;
inline constexpr int IDC_SCAN_SHOW_INFO = 1098;
inline constexpr int IDC_SCAN_DOWNLOAD = 1076;
inline constexpr int IDC_SCAN_SUBJECT_LENGTH = 1077;
inline constexpr int IDC_SCAN_SUBJECT_LENGTH_LABEL = 1307;
inline constexpr int IDC_SCAN_FORMAT_LABEL = 1308;
inline constexpr int IDC_SCAN_FORMAT = 1466;
inline constexpr int IDC_SCAN_MAX_PATH = 1080;
inline constexpr int IDC_SCAN_MULTIPLE_MAILS = 1081;
inline constexpr int IDC_SCAN_PROFILE_FOLDER = 40096;
inline constexpr int IDC_SCAN_PROFILE_BROWSE = 40097;
// The settings sheet's "Outlook Mails" page (179).
inline constexpr int IDD_OUTLOOK_MAILS_PAGE = 179;
inline constexpr int IDC_MAILS_SUBFOLDERS = 1283;
inline constexpr int IDC_MAILS_ATTACHMENTS = 1297;
inline constexpr int IDC_MAILS_DOWNLOAD = 1009;
inline constexpr int IDC_MAILS_SUBJECT_LENGTH = 1306;
// The mail format is two controls on this page, one for text and one for EML, but a single
// control, IDC_SCAN_FORMAT, in the scan settings. Code that carries the setting from one dialog to
// the other has to translate it, not just swap ids.
inline constexpr int IDC_MAILS_FORMAT_TEXT = 1015;
inline constexpr int IDC_MAILS_FORMAT_EML = 1016;
inline constexpr int IDC_MAILS_MAX_PATH = 1311;
inline constexpr int IDC_MAILS_MULTIPLE_MAILS = 1310;
// Export options (the dialog every export specializes).
inline constexpr int IDD_EXPORT_OPTIONS = 144;
inline constexpr int IDC_EXPORT_DESCRIPTION = 1015;
inline constexpr int IDC_EXPORT_FILE_LABEL = 1016;
inline constexpr int IDC_EXPORT_FILE = 1012;
inline constexpr int IDC_EXPORT_BROWSE = 1371;
inline constexpr int IDC_EXPORT_MODE_GROUP = 1347;
// Overwrite and append are 1368 and 1370 with a gap between them, and their group is 1347. The
// three link choices that follow are consecutive, 1009 to 1011.
inline constexpr int IDC_EXPORT_OVERWRITE = 1368;
inline constexpr int IDC_EXPORT_APPEND = 1370;
inline constexpr int IDC_EXPORT_LINK_NONE = 1009;
inline constexpr int IDC_EXPORT_LINK_ABSOLUTE = 1010;
inline constexpr int IDC_EXPORT_LINK_RELATIVE = 1011;
inline constexpr int IDC_EXPORT_VIEW = 1364;
inline constexpr int IDC_EXPORT_VOLUME_LABEL = 1484;
inline constexpr int IDC_EXPORT_VOLUME = 1013;
// The exports share this one More button, so what it opens depends on the export: the sheet choice
// (145) for Excel, the XML settings (207) for XML.
inline constexpr int IDC_EXPORT_MORE = 1014;
inline constexpr int IDC_EXPORT_EXPORT = 1219;
// Cancel is 4 in this dialog, not IDCANCEL, and every export that specializes the dialog takes
// over that number.
inline constexpr int IDC_EXPORT_CANCEL = 4;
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
// The two filter dialogs number the link between levels differently. Here 1019 is OR and 1020 is
// AND, while in the older front end AND is 1017, OR is 1018, and 1019 and 1020 are the level-2 Any
// and All. Ids of one dialog used on the other would still find a control, but the wrong one.
inline constexpr int IDC_FILTER_OR = 1019;
inline constexpr int IDC_FILTER_AND = 1020;
// Level 2 has the same controls as level 1 but at no constant distance: Any is 40 lower (1057 and
// 1017), the field 15 lower (1059 and 1044), the list 12 lower (1063 and 1051). Code that serves
// both levels needs a table of ids for each.
inline constexpr int IDC_FILTER2_ANY = 1017;
inline constexpr int IDC_FILTER2_ALL = 1018;
inline constexpr int IDC_FILTER2_FIELD = 1044;
inline constexpr int IDC_FILTER2_OPERATOR = 1045;
inline constexpr int IDC_FILTER2_LOW = 1046;
inline constexpr int IDC_FILTER2_HIGH = 1047;
inline constexpr int IDC_FILTER2_LIST = 1051;
inline constexpr int IDC_FILTER2_LOW_PICKER = 1052;
// At this level the high picker has the lower number, 1050 against 1052 for the low one. At level
// 1 the order is the other way round, 1064 for low and 1065 for high.
inline constexpr int IDC_FILTER2_HIGH_PICKER = 1050;
inline constexpr int IDC_FILTER2_ADD = 1048;
inline constexpr int IDC_FILTER2_DELETE = 1049;
inline constexpr int IDC_FILTER2_MODIFY = 1055;
inline constexpr int IDC_FILTER2_CLEAR_ALL = 1056;
inline constexpr int IDC_FILTER_REMOVE_EMPTY = 1102;
// Load, Save, OK and Cancel have the same numbers as in the older filter dialog: 1460, 1459, 1462
// and 1463. The rest of the two dialogs does not match in this way.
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
// The units run upwards without a gap, so the id less 1015 gives the unit's place: megabytes are
// 1017 - 1015 = 2, counting bytes as 0. Keep the four consecutive if any code relies on that.
inline constexpr int IDC_SIZE_BYTE = 1015;
inline constexpr int IDC_SIZE_KB = 1016;
inline constexpr int IDC_SIZE_MB = 1017;
inline constexpr int IDC_SIZE_GB = 1018;
inline constexpr int IDC_SIZE_EDIT = 1519;
inline constexpr int IDC_SIZE_OK = 1517;
inline constexpr int IDC_SIZE_CANCEL = 1518;

// The older front end's pre- and post-inspection filter (214), its save-changes prompt (217)
// and the filter options: extensions (111), names (162), dates (164), sizes (165).
inline constexpr int IDD_INSPECTION_FILTER = 214;
inline constexpr int IDC_IFILTER1_ANY = 1015, IDC_IFILTER1_ALL = 1016, IDC_IFILTER2_ANY = 1019, IDC_IFILTER2_ALL = 1020;
inline constexpr int IDC_IFILTER1_APPLY_TO = 1467, IDC_IFILTER2_APPLY_TO = 1466;
inline constexpr int IDC_IFILTER1_FIELD = 1436, IDC_IFILTER2_FIELD = 1452;
inline constexpr int IDC_IFILTER1_OPERATOR = 1437, IDC_IFILTER2_OPERATOR = 1453;
inline constexpr int IDC_IFILTER1_LOW = 1447, IDC_IFILTER2_LOW = 1457;
inline constexpr int IDC_IFILTER1_LOW_PICKER = 1499, IDC_IFILTER2_LOW_PICKER = 1493;
// On level 1 the high value has the lower number (1446, with low at 1447); on level 2 the low one
// has (1457 and 1458). Swapping them by assuming an order would exchange the bounds of a
// condition.
inline constexpr int IDC_IFILTER1_HIGH = 1446, IDC_IFILTER2_HIGH = 1458;
inline constexpr int IDC_IFILTER1_HIGH_PICKER = 1501, IDC_IFILTER2_HIGH_PICKER = 1497;
inline constexpr int IDC_IFILTER1_LIST = 1440, IDC_IFILTER2_LIST = 1454;
inline constexpr int IDC_IFILTER1_ADD = 1091, IDC_IFILTER2_ADD = 1092;
inline constexpr int IDC_IFILTER1_DELETE = 1442, IDC_IFILTER2_DELETE = 1456;
inline constexpr int IDC_IFILTER1_MODIFY = 1489, IDC_IFILTER2_MODIFY = 1487;
inline constexpr int IDC_IFILTER1_CLEAR_ALL = 1490, IDC_IFILTER2_CLEAR_ALL = 1488;
inline constexpr int IDC_IFILTER_NEXT_LEVEL = 1448, IDC_IFILTER_AND = 1017, IDC_IFILTER_OR = 1018;
inline constexpr int IDC_IFILTER_SAVE = 1459, IDC_IFILTER_LOAD = 1460, IDC_IFILTER_APPLY = 1461;
inline constexpr int IDC_IFILTER_OK = 1462, IDC_IFILTER_CANCEL = 1463;
inline constexpr int IDD_SAVE_FILTER = 217, IDC_SAVE_FILTER_SAVE = 1491, IDC_SAVE_FILTER_IGNORE = 1492;
// From here on, a declaration may hold a dialog's id together with those of its controls; only the
// IDD_ name is the dialog.
inline constexpr int IDD_FILE_EXTENSIONS = 111, IDC_EXT_KNOWN = 1049, IDC_EXT_CHOSEN = 1055,
                     IDC_EXT_CHOSEN_LABEL = 1105;
inline constexpr int IDC_EXT_INCLUDE = 1051, IDC_EXT_REMOVE = 1056, IDC_EXT_REMOVE_ALL = 1057, IDC_EXT_ALL_FILES = 1008;
inline constexpr int IDC_EXT_OK = 1126, IDC_EXT_CANCEL = 1127, IDC_EXT_APPLY = 1128, IDC_EXT_RESET = 1130;
inline constexpr int IDD_NAME_FILTER = 162, IDC_NAME_LIST = 1231, IDC_NAME_INCLUDE = 1015, IDC_NAME_EXCLUDE = 1016;
inline constexpr int IDC_NAME_EDIT = 1234, IDC_NAME_ADD = 1133, IDC_NAME_DELETE = 1232, IDC_NAME_DELETE_ALL = 1233;
inline constexpr int IDC_NAME_OK = 1126, IDC_NAME_CANCEL = 1127;
inline constexpr int IDD_DATE_FILTER = 164, IDC_DATE_CREATED = 1237, IDC_DATE_MODIFIED = 1238;
// In the four kinds of date condition the modification control is the creation control plus two:
// before is 1018 and 1020, after 1196 and 1198. The switches (1237, 1238) and the day edits (1260,
// 1261) are only one apart.
inline constexpr int IDC_DATE_CREATED_BEFORE = 1018, IDC_DATE_MODIFIED_BEFORE = 1020;
inline constexpr int IDC_DATE_CREATED_AFTER = 1196, IDC_DATE_MODIFIED_AFTER = 1198;
inline constexpr int IDC_DATE_CREATED_BETWEEN = 1017, IDC_DATE_MODIFIED_BETWEEN = 1019;
inline constexpr int IDC_DATE_CREATED_DAYS = 1197, IDC_DATE_MODIFIED_DAYS = 1199;
inline constexpr int IDC_DATE_CREATED_DAY_EDIT = 1260, IDC_DATE_MODIFIED_DAY_EDIT = 1261;
// The four date pickers the procedure adds (no template ids): creation low and high, modification low and high.
inline constexpr int IDC_DATE_CREATED_LOW = 2601, IDC_DATE_CREATED_HIGH = 2602;
inline constexpr int IDC_DATE_MODIFIED_LOW = 2603, IDC_DATE_MODIFIED_HIGH = 2604;
// The low bound's field and unit are 1251 and 1252, above those of the high bound at 1249 and
// 1250. Pair them by name, as the numeric order would join "at least" with the upper limit.
inline constexpr int IDD_SIZE_FILTER = 165, IDC_SIZE_AT_LEAST = 1247, IDC_SIZE_LOW = 1251, IDC_SIZE_LOW_KB = 1252;
inline constexpr int IDC_SIZE_AT_MOST = 1253, IDC_SIZE_HIGH = 1249, IDC_SIZE_HIGH_KB = 1250;

// The Excel export's sheet choice (More... of the Excel options dialog).
inline constexpr int IDD_EXCEL_SHEETS = 145;
inline constexpr int IDC_EXCEL_SHEETS_OK = 1017;
inline constexpr int IDC_EXCEL_SHEETS_CANCEL = 1018;
inline constexpr int IDC_EXCEL_PARAMETER_SHEET = 1019;
inline constexpr int IDC_EXCEL_NESTED_SHEET = 1020;
inline constexpr int IDC_EXCEL_RAW_SHEET = 1021;
// Export to Word settings.
inline constexpr int IDD_WORD_EXPORT_SETTINGS = 206;
inline constexpr int IDC_WORD_FONT_SETTINGS = 1383;
inline constexpr int IDC_WORD_PAGE_SETTINGS = 1384;
inline constexpr int IDC_WORD_OK = 1380;
inline constexpr int IDC_WORD_CANCEL = 1381;
inline constexpr int IDC_WORD_LOCATION_OMIT = 1385;
inline constexpr int IDC_WORD_LOCATION_RELATIVE = 1386;
inline constexpr int IDC_WORD_LOCATION_FULL = 1387;
inline constexpr int IDC_WORD_TYPE_YES = 1388;
inline constexpr int IDC_WORD_TYPE_NO = 1389;
inline constexpr int IDC_WORD_SETTINGS_TEXT = 1399;
// The Word and XML settings share 1416 for the file type group, but its buttons differ: 1388 and
// 1389 here, 1430 and 1431 there.
inline constexpr int IDC_WORD_TYPE_GROUP = 1416;

// XML export settings (More... of the XML export).
inline constexpr int IDD_XML_EXPORT_SETTINGS = 207;
inline constexpr int IDC_XML_HELP_LOCATION = 1397;
inline constexpr int IDC_XML_HELP_VIEW = 1398;
inline constexpr int IDC_XML_LOCATION_OMIT = 1392;
inline constexpr int IDC_XML_LOCATION_FROM_ROOT = 1393;
inline constexpr int IDC_XML_LOCATION_FULL = 1394;
inline constexpr int IDC_XML_FILE_TYPE_GROUP = 1416;
inline constexpr int IDC_XML_FILE_TYPE_YES = 1430;
inline constexpr int IDC_XML_FILE_TYPE_NO = 1431;
// The XML settings are reached from the export options, where 4 is Cancel and 1011 is the relative
// link; here they are the font button and the Show Files control. Search from this dialog itself,
// not from the one that opened it.
inline constexpr int IDC_XML_FONT = 4;
inline constexpr int IDC_XML_BACKGROUND_COLOUR = 5;
inline constexpr int IDC_XML_HEADER_COLOUR = 6;
inline constexpr int IDC_XML_TABLE_VIEW = 1390;
inline constexpr int IDC_XML_SHOW_FILES = 1011;
inline constexpr int IDC_XML_OK = 1395;
inline constexpr int IDC_XML_CANCEL = 1396;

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
// Each measure has a caption and a value with separate ids. The value is the caption plus one for
// the page width, the used width and the delimiters, but not for the page height (1209 and 1190)
// or the remaining width (1212 and 1168).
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
// These toolbar commands overlap with dialog ids: 144 is also the export options dialog and 145
// the Excel sheet choice. Commands and dialogs must therefore be looked up apart, never in one
// table keyed by number.
inline constexpr int ID_PREVIEW_PRINT = 144;
inline constexpr int ID_PREVIEW_HELP = 145;
inline constexpr int ID_PREVIEW_NEXT = 146;
inline constexpr int ID_PREVIEW_PREV = 147;
inline constexpr int ID_PREVIEW_CLOSE = 148;

// Publish > Folder Structure and Tools > Create Folder Structure.
inline constexpr int ID_PUBLISH_FOLDER_STRUCTURE = 32806;
inline constexpr int ID_TOOLS_CREATE_FOLDER_STRUCTURE = 14079;
inline constexpr int IDD_FOLDER_STRUCTURE = 210;
inline constexpr int IDC_FOLDER_STRUCTURE_STATIC = 1015;
inline constexpr int IDC_FOLDER_STRUCTURE_DYNAMIC = 1016;
inline constexpr int IDC_FOLDER_STRUCTURE_SETTINGS = 1127;
inline constexpr int IDD_FOLDER_STRUCTURE_SETTINGS = 236;
inline constexpr int IDC_FS_FOLDER_NAME = 1118;
inline constexpr int IDC_FS_INSPECTION_TYPE = 1119;
inline constexpr int IDC_FS_INSPECTION_DATE = 1120;
inline constexpr int IDC_FS_FOLDER_COUNT = 1094;
inline constexpr int IDC_FS_CUSTOM_HEADER = 1095;
inline constexpr int IDC_FS_HEADER_TEXT = 1122;
inline constexpr int IDC_FS_SAVE = 1123;
inline constexpr int IDC_FS_PRINT = 1124;
inline constexpr int IDC_FS_OK = 1125;
// 1126 cancels this dialog, but it is OK in the extension and name filters and the Print button of
// the print dialog.
inline constexpr int IDC_FS_CANCEL = 1126;
inline constexpr int IDD_STATIC_FOLDER_VIEW = 225;
inline constexpr int IDC_STATIC_VIEW_FILE = 1103;
inline constexpr int IDC_STATIC_VIEW_BROWSE = 1104;
inline constexpr int IDC_STATIC_VIEW_OK = 1105;
inline constexpr int IDC_STATIC_VIEW_CANCEL = 1106;
inline constexpr int IDD_DYNAMIC_FOLDER_VIEW = 216;
inline constexpr int IDC_DYNAMIC_VIEW_FILE = 1101;
inline constexpr int IDC_DYNAMIC_VIEW_BROWSE = 1097;
inline constexpr int IDC_DYNAMIC_VIEW_SHOW_FILES = 1100;
inline constexpr int IDC_DYNAMIC_VIEW_OK = 1098;
inline constexpr int IDC_DYNAMIC_VIEW_CANCEL = 1099;
inline constexpr int IDD_CREATE_FOLDER_STRUCTURE = 211;
inline constexpr int IDC_CFS_XML_LABEL = 1408;
inline constexpr int IDC_CFS_XML_BROWSE = 1411;
inline constexpr int IDC_CFS_DESTINATION_LABEL = 1410;
// The two rows are crossed: the XML file has 1408 and 1411, the destination 1410 and 1409. Taking
// label plus one as the button would pair the XML label with the destination's browse button.
inline constexpr int IDC_CFS_DESTINATION_BROWSE = 1409;
inline constexpr int IDC_CFS_OK = 1412;
inline constexpr int IDC_CFS_CANCEL = 1413;
// Grouping, its bucket dialogs and Re-Folder.
inline constexpr int ID_DATA_GROUP = 40121;
inline constexpr int ID_TOOLS_REFOLDER = 40120;
inline constexpr int IDD_GROUPING = 226;
// Box i is this number plus i, counting from 0, and the arrays below are indexed by the same i.
// The third box, i = 2, is 1468, with bucket button 1490, ascending 1539 and descending 1540. A
// further box needs a free number after 1470 and an entry in each array.
inline constexpr int IDC_GROUP_BY_FIRST = 1466; // 1466-1470, one per box
inline constexpr int IDC_GROUP_BUCKET_BUTTONS[] = {1487, 1489, 1490, 1491, 1492};
inline constexpr int IDC_GROUP_ASCENDING[] = {1532, 1536, 1539, 1542, 1545};
inline constexpr int IDC_GROUP_DESCENDING[] = {1533, 1537, 1540, 1543, 1546};
inline constexpr int IDC_GROUP_NAME = 1547;
inline constexpr int IDC_GROUP_LEFT_TRIM = 1551;
inline constexpr int IDC_GROUP_MIDDLE_TRIM = 1009;
inline constexpr int IDC_GROUP_RIGHT_TRIM = 1550;
inline constexpr int IDC_GROUP_OK = 1529;
inline constexpr int IDC_GROUP_CANCEL = 1530;
inline constexpr int IDD_BUCKET_CHOICE = 229;
inline constexpr int IDC_BUCKET_INTERVAL = 1559;
inline constexpr int IDC_BUCKET_ON = 1560;
inline constexpr int IDC_BUCKET_OK = 1557;
inline constexpr int IDC_BUCKET_CANCEL = 1558;
inline constexpr int IDD_DATE_BUCKET = 233;
// The level's control is this number plus its index, up to 1466 + 6 = 1472. The first five numbers
// are also the boxes of the Grouping dialog, so a search must start at this dialog.
inline constexpr int IDC_DATE_BUCKET_FIRST = 1466; // 1466-1472, one per level
inline constexpr int IDC_DATE_BUCKET_OK = 1587;
inline constexpr int IDC_DATE_BUCKET_CANCEL = 1588;
inline constexpr int IDD_STRING_BUCKET = 234;
inline constexpr int IDC_STRING_ALPHABET = 1611;
inline constexpr int IDC_STRING_RANGE = 1612;
// Entry i here and entry i of IDC_STRING_TO are the two ends of one range, so both arrays must
// keep ten entries in the same order. No single step links them: the first seven differ by 7 (1591
// and 1598), the last three by 1 (1605 and 1606).
inline constexpr int IDC_STRING_FROM[] = {1591, 1592, 1593, 1594, 1595, 1596, 1597, 1605, 1607, 1609};
inline constexpr int IDC_STRING_TO[] = {1598, 1599, 1600, 1601, 1602, 1603, 1604, 1606, 1608, 1610};
inline constexpr int IDC_STRING_OK = 1589;
inline constexpr int IDC_STRING_CANCEL = 1590;
inline constexpr int IDD_REFOLDER = 143;
inline constexpr int IDC_REFOLDER_TARGET = 1528;
inline constexpr int IDC_REFOLDER_BROWSE = 1091;
inline constexpr int IDC_REFOLDER_ROOT_NAME = 1529;
inline constexpr int IDC_REFOLDER_OVERWRITE = 1612;
inline constexpr int IDC_REFOLDER_APPEND = 1613;
// Move, copy and link are consecutive, but reverse link and clean continue at 1060 and 1061, so
// the actions cannot be tested as one range from 1006.
inline constexpr int IDC_REFOLDER_MOVE = 1006;
inline constexpr int IDC_REFOLDER_COPY = 1007;
inline constexpr int IDC_REFOLDER_LINK = 1008;
inline constexpr int IDC_REFOLDER_REVERSE_LINK = 1060;
inline constexpr int IDC_REFOLDER_CLEAN = 1061;
inline constexpr int IDC_REFOLDER_DESKTOP = 1552;
inline constexpr int IDC_REFOLDER_VIEW_AFTER = 1553;
inline constexpr int IDC_REFOLDER_OK = 1525;
inline constexpr int IDC_REFOLDER_CANCEL = 1526;
// Tools > Impose...: Impose Settings, and the older front end's Impose Attribute Selector.
inline constexpr int ID_TOOLS_IMPOSE = 14078;
inline constexpr int IDD_IMPOSE_SETTINGS = 184;
inline constexpr int IDC_IMPOSE_AVAILABLE = 1093;
inline constexpr int IDC_IMPOSE_CHOSEN = 1094;
inline constexpr int IDC_IMPOSE_SELECT = 1090;
inline constexpr int IDC_IMPOSE_SELECT_ALL = 1092;
inline constexpr int IDC_IMPOSE_REMOVE = 1091;
inline constexpr int IDC_IMPOSE_REMOVE_ALL = 1478;
inline constexpr int IDC_IMPOSE_KEEP_TIME = 1464;
inline constexpr int IDC_IMPOSE_RUN = 1088;
inline constexpr int IDC_IMPOSE_CANCEL = 1089;
inline constexpr int IDD_IMPOSE_SELECTOR = 180;
inline constexpr int IDC_IMPOSE_SELECTOR_AVAILABLE = 1284;
inline constexpr int IDC_IMPOSE_SELECTOR_CHOSEN = 1285;
// In this dialog 1091 selects an attribute; in Impose Settings the same number is
// IDC_IMPOSE_REMOVE, which does the opposite. The two dialogs do similar work, so take care not to
// mix their ids.
inline constexpr int IDC_IMPOSE_SELECTOR_SELECT = 1091;
inline constexpr int IDC_IMPOSE_SELECTOR_REMOVE = 1131;
inline constexpr int IDC_IMPOSE_SELECTOR_APPLY = 1286;
inline constexpr int IDC_IMPOSE_SELECTOR_CANCEL = 1287;
