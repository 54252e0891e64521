// The outline of an exported document that the append and the data export's stylesheet read: the
// document element, the Inspections, their field lists and root folders whole, and below them the
// folders with their levels only.
#pragma once

#include "platform/xml/XmlDocument.h"

namespace merrowbind::xml {

platform::xml::OutlineShape ExportedOutlineShape();

} // namespace merrowbind::xml
