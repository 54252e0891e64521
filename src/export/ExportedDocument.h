// What an export needs of the document it exports: its result, the kind it was opened with
// (1 file system, 2 Outlook, 3 and 4 imports) and its attribute catalogue.
#pragma once

#include <cstdint>

class AttributeTemplate;
class InspectionResult;

struct ExportedDocument {
    InspectionResult* result = nullptr;
    int32_t kind = 0;
    AttributeTemplate* catalogue = nullptr;
};
