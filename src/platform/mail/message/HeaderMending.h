// The text of a message mended where GMime would read it otherwise than the mail standards and
// the other major readers do, before GMime parses it. The message's own bytes stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace platform::mail {

// In every header block (the message's, each MIME part's, each attached message's):
// - runs of adjacent encoded words are joined (EncodedWords.h);
// - an alphabetic Date zone becomes its offset (DateZone.h);
// - a block whose headers run straight into the body gets the blank line that ends it, so
//   the body starts right after the last header.
std::string MendHeaderBlocks(std::string_view bytes);

} // namespace platform::mail
