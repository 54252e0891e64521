// The display settings of each "Inspection" of a data export, read back so that every section of
// a page comes out as its own export asked, and the two style rules each section's cells use.
#pragma once

#include "merrowbind/views/PageWriter.h"

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace merrowbind::views {

// The five summary values of one Inspection, as the document holds them (raw: each writer escapes
// them for the place they land in).
struct SummaryTexts {
    std::string date, time, folder, folders, files;
};

// Reads the element's attributes into the module state (display flags, fonts, colours, link
// addresses, the cell ids) and the summary values present into `summary`. TopLevel is cut to the
// deepest level the element's Folder elements hold. 0, or the failure's number after its box; the
// settings stored before a bad value stay.
int32_t fnGetAttributeFromExport(const platform::xml::XmlNode& inspection, SummaryTexts& summary);

// The deepest "level" of the Folder elements below the node (0 when it holds none).
int32_t DeepestFolderLevel(const platform::xml::XmlNode& node);

// The two style rules ("#iT<n>" left, "#iS<n>" right) of every Inspection of the module state's
// document, in document order. 0, or the failure's number after its box.
int32_t fnGetForeColor(PageWriter& page);

// STYLE content is raw text to the browser, so a value from a document gets there only in a form
// that cannot end the rule or the element: else the default given.
// A colour: "#" with up to six letters or digits, or a word of letters.
std::string CssColour(std::string_view colour, std::string_view fallback);
// A size: a number (digits, at most one decimal point).
std::string CssFontSize(std::string_view size);
// A font: letters, digits, blanks, hyphens and commas.
std::string CssFontFamily(std::string_view font);

// The defaults of a data export's fonts and colours.
inline constexpr std::string_view DefaultFontStyle = "Times New Roman";
inline constexpr std::string_view DefaultFontSize = "12";
inline constexpr std::string_view DefaultForeColor = "BLACK";
inline constexpr std::string_view DefaultBackColorBody = "#E4F8D3";
inline constexpr std::string_view DefaultBackColorHeader = "#66cccc";

// The UnkID rule: the leading number of the trimmed text, in decimal (0 when it has none).
std::string UnkIdNumber(std::string_view value);

} // namespace merrowbind::views
