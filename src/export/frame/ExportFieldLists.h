// "ExportFieldList.txt": which columns the data rows carry. The comma form (Access) is one line of
// "KEY(width)" items; the TAB form (XML, dynamic folder view) one line per column of key, display
// name, type code and width, then an empty line. Keys and names of custom attributes come from
// inspected files, so they follow the quoting rule of the parameters file.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "settings/records/FolderSettings.h"

#include <string>

std::string CommaFieldListText(AttributeTemplate& catalogue);
std::string TabFieldListText(AttributeTemplate& catalogue, bool showFiles);

// Writes the text as the field list under Home/Export/; throws Exception naming the file when it
// can't be created or fully written.
void WriteFieldListFile(const FolderSettings& folders, const std::string& text);
