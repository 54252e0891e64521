// The ten string properties the Access export puts on the library's database class, in the order
// it puts them, with the values the Anchor's settings and the document give.
#pragma once

#include "export/frame/ExportDocument.h"
#include "export/xml/XmlExportPuts.h"

#include <vector>

class Anchor;

using LibraryPut = XmlPut;

std::vector<LibraryPut> AccessExportPuts(const ExportDocument& document, const Anchor& anchor);
