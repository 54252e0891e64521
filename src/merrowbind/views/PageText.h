// The text helpers of the page writers and the escapes every value gets when it is written into a
// page: each text is escaped once, for the place it lands in, at the moment it is written; stored
// values stay raw. Shared by the folder views and the data export views.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace merrowbind::views {

// Trimmed, with every "&" as "&amp;" (an existing "&amp;" too); empty for a blank text.
std::string fnReplaceAllSpChr(std::string& text);
// The text repeated count times; empty for a count of 0 or less.
std::string fnMultiString(std::string& text, int32_t count);

// Text of an HTML page or of an XSLT stylesheet's template: & < >.
std::string EscapeText(std::string_view text);
// A quoted attribute value of an HTML page: & < > and both quotes.
std::string EscapeAttribute(std::string_view text);
// An attribute value of a literal result element in a stylesheet: as EscapeAttribute, and "{" "}"
// doubled, since XSLT reads braces there as value templates.
std::string EscapeTemplateAttribute(std::string_view text);
// The body of a single- or double-quoted JavaScript string: backslash, both quotes and line ends
// escaped, and < > & written as \x3C \x3E \x26 so no markup can close the script around it.
std::string EscapeScriptString(std::string_view text);

// The companion folder name as pages refer to it: every "{" as "%7B" and "}" as "%7D".
std::string PageFolderName(std::string_view companionFolderName);

// The one-line footer text of every page and stylesheet.
inline constexpr std::string_view FooterText = "Published with Quiddex";

} // namespace merrowbind::views
