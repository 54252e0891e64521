// The readable text of an HTML page, for a mail that has no text part.
#pragma once

#include <string>
#include <string_view>

namespace platform::mail {

// Tags dropped (with the content of script, style and head), block ends as line ends, the
// common entities and numeric references decoded, runs of blanks folded.
std::string HtmlToText(std::string_view html);

} // namespace platform::mail
