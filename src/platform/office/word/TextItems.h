// Text as story items: TAB becomes a tab, CR LF, LF or CR a paragraph mark, and characters that
// an XML 1.0 document cannot hold are dropped, so whatever comes in can be saved.
#pragma once

#include <string_view>

#include "platform/office/word/Story.h"

namespace platform::office::word {

// UTF-8; a broken sequence reads as U+FFFD.
StoryText TextToItems(std::string_view utf8, uint32_t format);

bool IsXmlCharacter(char32_t c);

} // namespace platform::office::word
