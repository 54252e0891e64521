// Text as SpreadsheetML stores it: XML escaping, the "_xHHHH_" escape of characters XML cannot
// carry, and repair of text that is not UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform::office::package {

// Broken UTF-8 sequences become U+FFFD, so every text gives a file that opens.
std::string ValidUtf8(std::string_view text);

// Valid UTF-8 without the characters XML cannot hold (they become U+FFFD): for texts put into
// a part's document, such as a sheet name or a property.
std::string XmlSafe(std::string_view text);

// Escaped for an element's content or an attribute value: &, <, >, " and the C0 controls other
// than TAB, LF and CR (written "_xHHHH_", with a literal "_x" that looks like an escape
// protected as "_x005F_"); U+FFFE and U+FFFF, which XML lacks, are escaped the same way.
// An attribute that is no cell text (a relationship target) keeps "_x" as it is, and a control
// character there becomes U+FFFD.
void AppendEscaped(std::string& out, std::string_view text, bool cellText = true);
std::string Escaped(std::string_view text, bool cellText = true);

// The reverse of the "_xHHHH_" escape, for texts read from a file.
std::string Unescaped(std::string_view text);

} // namespace platform::office::package
