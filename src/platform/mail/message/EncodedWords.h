// Runs of adjacent RFC 2047 encoded words, joined before a header is decoded.
#pragma once

#include <string>
#include <string_view>

namespace platform::mail {

// The header value with every run of encoded words of one charset that stand apart only by
// blanks or folds rewritten as one word holding their bytes in order. The blanks between
// encoded words are no text, and a character split across two words is whole again once
// their bytes are joined. Everything else is left as it stands.
std::string JoinAdjacentEncodedWords(std::string_view value);

} // namespace platform::mail
