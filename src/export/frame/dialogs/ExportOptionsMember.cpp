/*
 * Holds the constant rows that turn the shared options dialog into its Excel, Access, Word and XML
 * forms. The initialisers go by position, so the values must follow the order of the struct's
 * fields; swapping two of the four neighbouring booleans would still compile and change the
 * behaviour. The last entries are functions that find a setting in the Anchor they are given, so
 * the rows hold no settings themselves.
 */
#include "export/frame/dialogs/ExportOptionsMember.h"

// The append mode goes to AccessRight in the Access record, which the Access and XML rows name
// too; the last of these exports to run decides its value.
const ExportOptionsMember ExcelExportMember{
    ExportKind::Excel,
    "Export To Excel",
    "Select an Excel File:",
    "From the options given below, use 'Browse' to select an Excel file to export to. If you select an existing "
    "file created earlier by Quiddex, you can append the inspection result to it. By default the file will be "
    "overwritten. Select the appropriate button to create hyperlinks. Check the 'View' box to View file in Excel "
    "after export. Select 'More' for additional options.",
    true,
    false,
    true,
    true,
    "Excel Files (*.xlsx)",
    "xlsx",
    "Select Excel File to Export",
    SettingOf<&Anchor::ExcelExport, &ExcelExportSettings::ExcelFile>,
    SettingOf<&Anchor::AccessExport, &AccessExportSettings::AccessRight>,
    SettingOf<&Anchor::ExcelExport, &ExcelExportSettings::ExcelHyperlink>,
};

// The last boolean is false, so the chosen link type is stored for every kind of inspection,
// though a relative link still needs the Root folder.
const ExportOptionsMember AccessExportMember{
    ExportKind::Access,
    "Export To Access",
    "Select an Access File:",
    "From the options given below, use 'Browse' to select an Access file to export to. If you select an existing "
    "file created earlier by Quiddex, you can append the inspection result to it. By default the file will be "
    "overwritten. Check the 'View' box to View file in Access after export.",
    false,
    false,
    true,
    false,
    "Access Files (*.db)",
    "db",
    "Select Access File to Export",
    SettingOf<&Anchor::AccessExport, &AccessExportSettings::AccessFile>,
    SettingOf<&Anchor::AccessExport, &AccessExportSettings::AccessRight>,
    SettingOf<&Anchor::AccessExport, &AccessExportSettings::AccessHyperlink>,
};

// Word keeps its append mode in its own record. It has no hyperlink setting, so callers must test
// that pointer before using it.
const ExportOptionsMember WordExportMember{
    ExportKind::Word,
    "Export To Word",
    "Select an Word File:",
    "From the options given below, use 'Browse' to select a Word file to export to. If you select an existing file "
    "created earlier by Quiddex, you can append the inspection result to it. By default the file will be "
    "overwritten. Check the 'View' box to view file in Word after export. Select 'More' for additional options.",
    true,
    true,
    false,
    true,
    "Word Files (*.docx)",
    "docx",
    "Select Word File to Export",
    SettingOf<&Anchor::WordExport, &WordExportSettings::WordFile>,
    SettingOf<&Anchor::WordExport, &WordExportSettings::WordAccessRight>,
    nullptr,
};

// The four booleans equal those of the Excel row; the file and the link type go to the XML record.
const ExportOptionsMember XmlExportMember{
    ExportKind::Xml,
    "Export To XML",
    "Select an XML File:",
    "From the options given below, use 'Browse' to select a XML file to export to. If you select an existing file "
    "created earlier by Quiddex, you can append the inspection result to it. By default the file will be "
    "overwritten. Check the 'View' box to view file in XML after export. Select 'More' for additional options.",
    true,
    false,
    true,
    true,
    "XML Files (*.xml)",
    "xml",
    "Select XML File to Export",
    SettingOf<&Anchor::XmlExport, &XmlExportSettings::XmlFile>,
    SettingOf<&Anchor::AccessExport, &AccessExportSettings::AccessRight>,
    SettingOf<&Anchor::XmlExport, &XmlExportSettings::XmlHyperlink>,
};
