// The 32 string properties the XML export puts on the library's class, in the order it puts them,
// with the values the export's settings and the document give.
#pragma once

#include "export/frame/ExportDocument.h"
#include "settings/records/AccessExportSettings.h"
#include "settings/records/FolderSettings.h"
#include "settings/records/XmlExportSettings.h"

#include <string>
#include <vector>

struct XmlPut {
    std::u16string property;
    std::string value;
};

// The append mode is the database export's (AccessRight), which the XML export shares.
std::vector<XmlPut> XmlExportPuts(const ExportDocument& document, const XmlExportSettings& xml,
                                  const AccessExportSettings& access, const FolderSettings& folders);

// A 0x00BBGGRR colour as the library reads it: lower-case hexadecimal without leading zeros.
std::string ColourPutText(uint32_t colour);
