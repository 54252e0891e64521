// The field tables: the field list, the installed field master and the parameters line read into
// the module state, and the mapping between keys, print names and XML names in both directions.
#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <vector>

namespace merrowbind::xml {

int32_t fnExportFieldName();
int32_t fnExportFieldNameWhole(uint8_t onlyMaster);
int32_t fnFillFieldListWithCustom(uint8_t skipCustom);
int32_t fnExportParameterName();
int32_t fnPrepareFieldName();
// The reverse mapping. `typesByKey` and `widthsByKey`, when given, are the document's
// AttPropType and AttPropWidth attributes: a field resolved through the master takes its type
// code and width from the attribute named by its key, whatever its position.
int32_t fnPrepareFieldNameFromXML(const std::vector<platform::xml::Attribute>* typesByKey = nullptr,
                                  const std::vector<platform::xml::Attribute>* widthsByKey = nullptr);

} // namespace merrowbind::xml
