// An exported document of one data export turned into the import text files: the impose data
// file (one line per Folder and File element), the impose field list and the parameters file.
#pragma once

#include "merrowbind/xml/ImposeLines.h"
#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::fso {
class TextWriter;
}

namespace merrowbind::xml {

// How the lines are written: as the document is streamed (what the import runs), or by a walk
// over its whole loaded tree, the reference the streamed lines are held to.
enum class ImposeWalk { Streamed, LoadedTree };

int32_t fnPrepareText_For_Impose(ImposeWalk walk = ImposeWalk::Streamed);
// Streamed, the lines `made` while the outline was parsed are taken where they are as the walk's.
int32_t fnPrepareText_For_Impose_for_EachInspect(platform::fso::TextWriter& dataFile,
                                                 ImposeWalk walk = ImposeWalk::Streamed,
                                                 const ImposeLineRecorder* made = nullptr);
int32_t fnGetParameterForImpose(const platform::xml::XmlNode& inspection, std::string& parameterLine,
                                int32_t& inspectionId);
int32_t fnCreateFieldList_for_Impose(const std::string& parameterLine);
// `linkFolder` is the inspected folder relative links start from (empty when they are absolute).
// The walk over the loaded tree, which the streamed one (below) writes the same lines as.
int32_t fnGetChild_For_Impose(const platform::xml::XmlNode& element, int32_t inspectionId, std::string_view linkFolder,
                              platform::fso::TextWriter& dataFile);
// The lines of the elements below the document's Inspection number `inspection` (0 the first),
// written as the document at `path` is streamed.
int32_t fnStreamChild_For_Impose(std::string_view path, size_t inspection, const ImposeLineShape& shape,
                                 platform::fso::TextWriter& dataFile, const ImposeLineRecorder* made = nullptr);

// A value as one quoted impose field, by the quoting rule of the export text files: a double quote
// is doubled; every other byte stays, TABs and line ends (a mail body's lines) included.
std::string ImposeFieldText(std::string_view value);

// A field name of the unquoted impose field list, which a TAB ends: TAB, CR, LF and backspace
// become blanks.
std::string ImposeNameText(std::string_view name);

} // namespace merrowbind::xml
