// The data export view of an exported XML document for browsers of version 6 and above: the
// stylesheet with one section per "Inspection", in the table or the record layout each inspection
// was exported with.
#pragma once

#include "merrowbind/views/PageWriter.h"

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <string>

namespace merrowbind::views {

// What a section writer is handed besides the module state. Texts are raw: each is escaped for
// the place it lands in.
struct DataSection {
    int32_t InspectionNo = 0;    // ordinal among the root's "Inspection" children, from 1
    std::string FilesFolderName; // the companion folder as pages refer to it
    std::string InspectedFolder, InsDate, InsTime, FoldersInspected, FilesInspected;
    std::string LocationBase; // what relative locations are cut after
    int32_t LastField = 0;    // the section's own last field, before the tree-path rule
};

// Runs the export and writes the stylesheet (into the companion folder unless XSLTFileName holds
// a path); 0, or the export's status when it failed (the view is written all the same), or the
// failing step's status.
int32_t fnPrepareXSLT_For_Export();

// The section of one inspection in the table layout and in the record layout; 0 or the
// failure's number after its box.
int32_t fnPrepareXSLT_For_Export_For_Each_Node(PageWriter& OutStream, const DataSection& section);
int32_t fnPrepareXSLT_For_FlatExport_For_Each_Node(PageWriter& OutStream, const DataSection& section);

// The section's last field: the entry before its own "F_T_H" helper column, so an appended
// inspection with another field choice ends at its own fields; LastFieldIndex without one.
int32_t SectionLastField();

} // namespace merrowbind::views
