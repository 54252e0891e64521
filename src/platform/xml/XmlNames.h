// The checks the DOM makes itself before a name or a value enters a document.
#pragma once

#include <string>
#include <string_view>

namespace platform::xml {

// An XML 1.0 name without a colon (so it needs no namespace), given in UTF-8.
bool IsValidXmlName(std::string_view name);

// The text made a valid name: each character that can't stand in a name (or, first, start one)
// becomes "_"; an empty text gives "_".
std::string ToXmlName(std::string_view text);

// The text as an XML document can hold it: broken UTF-8 and characters XML 1.0 does not allow
// (control characters other than TAB, LF and CR, U+FFFE, U+FFFF) become U+FFFD.
std::string XmlSafeText(std::string_view text);
// Whether XmlSafeText would leave the text as it is.
bool IsXmlSafeText(std::string_view text);

} // namespace platform::xml
