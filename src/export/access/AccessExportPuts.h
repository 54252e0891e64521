// The ten string properties the Access export puts on the library's database class, in the order
// it puts them, with the values the export's settings and the document give.
#pragma once

#include "export/frame/ExportDocument.h"
#include "export/xml/XmlExportPuts.h"

#include <vector>

using LibraryPut = XmlPut;

// The inspection type is named only when the XML settings show it (ShowInspectionType).
std::vector<LibraryPut> AccessExportPuts(const ExportDocument& document, const AccessExportSettings& access,
                                         const XmlExportSettings& xml, const FolderSettings& folders);
