// The rows of the export data file. Every row is INSPECTION_ID and INDEX_TAG, the selected
// attributes in the form's cell form, FILE_TYPE, FILE_LOCATION and TREE_PATH, and (XML only) the
// quoted kind number of the attribute object; the cells follow the quoting rule of
// shared/ExportQuoting.h. The caller sets the object's first-cell flag before asking for a row.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "model/kinds/FATFile.h"

#include <cstdio>

struct ExportRowForm {
    // The cell form of the selected attributes.
    void (FATFile::*SelectedCell)(int32_t id, std::FILE* file);
    // Show files off: only the folder-level attributes are selected.
    bool FolderLevelOnly = false;
    // An Exception in the selected part ends that part only, and the row goes on.
    bool ContinueAfterException = true;
    // The XML rows end with the attribute object's kind number.
    bool WithKindNumber = false;
};

// Access: one-line cells; a failing selected part never ends the export.
ExportRowForm AccessRowForm();
// Dynamic folder view: mail-body cells under the show-files rule.
ExportRowForm DynamicViewRowForm(bool showFiles);
// XML: as the dynamic view, then the kind number.
ExportRowForm XmlRowForm(bool showFiles);

// Writes one row of the form for the attribute object, with the catalogue's selected attributes.
void WriteExportRow(FATFile& attributes, AttributeTemplate& catalogue, const ExportRowForm& form, std::FILE* file);
