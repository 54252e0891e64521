// The paragraphs of one story as WordprocessingML: runs of one format, tabs, page breaks,
// PAGE and NUMPAGES fields, and (in the main text) the bookmarks at their positions.
#pragma once

#include <string>

#include "platform/office/word/Document.h"

namespace platform::office::word {

std::string StoryXml(const Document& document, StoryKind kind);

// Text escaped for an XML element or a double-quoted attribute.
void AppendEscaped(std::string& out, std::string_view text);

} // namespace platform::office::word
