// The 32 string properties the XML export puts on the library's class, in the order it puts them,
// with the values the Anchor's settings and the document give.
#pragma once

#include "export/frame/ExportDocument.h"

#include <string>
#include <vector>

class Anchor;

struct XmlPut {
    std::u16string property;
    std::string value;
};

std::vector<XmlPut> XmlExportPuts(const ExportDocument& document, const Anchor& anchor);

// A 0x00BBGGRR colour as the library reads it: lower-case hexadecimal without leading zeros.
std::string ColourPutText(uint32_t colour);
