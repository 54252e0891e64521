// An exported document of one data export turned into the import text files: the impose data
// file (one line per Folder and File element), the impose field list and the parameters file.
#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <string>

namespace platform::fso {
class TextWriter;
}

namespace merrowbind::xml {

int32_t fnPrepareText_For_Impose();
int32_t fnPrepareText_For_Impose_for_EachInspect(platform::fso::TextWriter& dataFile);
int32_t fnGetParameterForImpose(const platform::xml::XmlNode& inspection, std::string& parameterLine,
                                int32_t& inspectionId);
int32_t fnCreateFieldList_for_Impose(const std::string& parameterLine);
// `linkFolder` is the inspected folder relative links start from (empty when they are absolute).
int32_t fnGetChild_For_Impose(const platform::xml::XmlNode& element, int32_t inspectionId, std::string_view linkFolder,
                              platform::fso::TextWriter& dataFile);

// A value as one quoted impose field, by the quoting rule of the export text files: a double quote
// is doubled; every other byte stays, TABs and line ends (a mail body's lines) included.
std::string ImposeFieldText(std::string_view value);

// A field name of the unquoted impose field list, which a TAB ends: TAB, CR, LF and backspace
// become blanks.
std::string ImposeNameText(std::string_view name);

} // namespace merrowbind::xml
