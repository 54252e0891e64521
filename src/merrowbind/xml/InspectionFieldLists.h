// The field lists of one "Inspection" of an exported document read back into the module state:
// the custom lists, the regular types and widths, and the XML names of its root folder's fields.
// The impose text files and the data views both read each inspection this way.
#pragma once

#include "platform/xml/XmlNode.h"

#include <vector>

namespace merrowbind::xml {

// Resets the per-Inspection lists to their spare entries (FieldXmlNames keeps entries 0 to 2),
// then reads the first seven recognised children of the element. `types` and `widths` receive the
// AttPropType and AttPropWidth attributes, which the reverse mapping looks up by key.
void ReadInspectionFieldLists(const platform::xml::XmlNode& inspection, std::vector<platform::xml::Attribute>& types,
                              std::vector<platform::xml::Attribute>& widths);

} // namespace merrowbind::xml
