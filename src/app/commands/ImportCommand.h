// The command File > Import...: a workbook or an XML document chosen in a file dialog, read back
// by the Excel or the XML import. 0 when a new result is pending for a new document.
#pragma once

#include "operations/import/ImportedResult.h"

#include <string>
#include <string_view>

// 1 for an .xlsx workbook, 2 for an .xml document (any case), 0 for any other name.
int ImportFileKind(std::string_view path);

// "Select Excel/XML File to Import" in the Work folder: 0 when nothing is to be imported (Cancel,
// a path that does not exist (after its box) or another extension), else the kind with the path.
int ChooseImportFile(std::string& path);

int ImportCommand();

// What an import takes from the Anchor, read once when the command starts: the result is left as
// the Anchor's pending result.
ImportContext AnchorImportContext();
