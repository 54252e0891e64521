// The fields of a PDF's XMP metadata that mirror its document information entries (dc:title for
// Title, dc:creator for Author, dc:description for Subject, pdf:Keywords, xmp:CreatorTool for Creator,
// pdf:Producer, xmp:CreateDate and xmp:ModifyDate for the dates): most readers prefer XMP, so an
// entry written without its field would still show the old value there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::pdf {

// Whether the information key has a field in XMP.
bool IsMirroredInXmp(std::string_view infoKey);

// The packet with the fields of the entries (key, value as the Info dictionary holds it, dates in
// the PDF form "D:YYYYMMDDHHmmSS+HH'mm'") set, added where the packet lacks them. Every other
// field stays as it was. Throws PdfError for a packet that does not parse or a date that is none.
std::string XmpWithEntries(std::string_view packet, const std::vector<std::pair<std::string, std::string>>& entries);

// The field's value for the information key as the packet holds it (the x-default alternative, the
// items of a list joined by ", ", a date in the PDF form); none when the packet lacks it or does
// not parse.
std::optional<std::string> XmpValueOf(std::string_view packet, std::string_view infoKey);

} // namespace platform::pdf
