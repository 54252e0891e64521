/*
 * Sets the outline's limits: three levels whole, then elements and attributes chosen by name in
 * upper case, so Folder and FOLDER both match.
 */
#include "merrowbind/xml/ExportedOutline.h"

#include "merrowbind/xml/ModuleConvention.h"

namespace merrowbind::xml {

platform::xml::OutlineShape ExportedOutlineShape()
{
    platform::xml::OutlineShape shape;
    shape.fullLevels = 3;
    shape.keepElement = [](std::string_view name) { return ToUpperAscii(name) == "FOLDER"; };
    shape.keepAttribute = [](std::string_view name) { return ToUpperAscii(name) == "LEVEL"; };
    return shape;
}

} // namespace merrowbind::xml
